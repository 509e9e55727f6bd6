// Curve tools: a curve in space for a p-curve, an edge curve or a curve nothing downstream
// writes, and the NURBS fits that stand in where the modeler has no exact curve.
#include "QORPartCurveTools.h"

#include "QORCrvFittingToNurbsCrv.h"
#include "QOREdgeCurve.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeProperty.h"
#include "QORPNurbs.h"
#include "QORPSpline.h"
#include "QORPartCurveToolsSupport.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurface.h"
#include "QORUnicodeString.h"

using QORPartCurveToolsSupport::LengthOf;
using QORPartCurveToolsSupport::ScopedOperator;

namespace {

// Label passed with the line number when a caught error is thrown on. The public operations and
// the core share it, whichever of them caught the error.
constexpr const char* kRethrowFile = "QORPartCurveTools";
// The class the problem messages of the 3D-curve operations name.
constexpr const char* kExportedTools = "QORPartExportedTools";
// A p-curve not longer than the resolution is fitted within this share of it.
constexpr double kSmallCurveShare = 0.1;

// Gives 0 both for an object without the exchange property and for one whose GetId fails. The
// reset matters because a failed call may already have written into id.
int IdOf(QORBaseUnknown* object) {
  QORIExchangeProperty_var property(object);
  int id = 0;
  if (property && property->GetId(&id) != S_OK)
    id = 0;
  return id;
}

// Null when there is no sink or its level is below kErrors, so callers test one pointer and skip
// building message parameters nobody would get.
QORExchangeErr* ExportSink() {
  QORExchangeErr* sink = GetExchangeErr();
  return sink && sink->GetCurLevel() >= QORPartMessageLevel::kErrors ? sink : nullptr;
}

void SendProblem(const char* method, const char* className = kExportedTools) {
  if (QORExchangeErr* sink = ExportSink()) {
    const QORUnicodeString parameters[] = {QORUnicodeString(method), QORUnicodeString(className)};
    sink->PutMsgPars(2, parameters, "QORPartExpElement.Warning.PbInMethod",
                     QORPartCatalog::kExport);
  }
}

// A message about a curve with the parameters (identifier, class name, "(D)"[, extra]).
void SendAboutCurve(const char* key, QORCurve* curve, const QORUnicodeString* extra = nullptr) {
  QORExchangeErr* sink = ExportSink();
  if (!sink)
    return;
  // The array has four entries in every case. The count passed to PutMsgPars, 3 or 4, decides
  // whether the last one is read, so the empty string is just a filler.
  const QORUnicodeString parameters[] = {QORUnicodeString().BuildFromNum(IdOf(curve), "%d"),
                                         QORUnicodeString(curve->IsA()), QORUnicodeString("(D)"),
                                         extra ? *extra : QORUnicodeString()};
  sink->PutMsgPars(extra ? 4 : 3, parameters, key, QORPartCatalog::kExport);
}

// A null curve answers false, so GlobalCreate3DCurve treats "no result" and "a result that cannot
// be exchanged" alike and fits in both cases.
bool AnswersExchangeCurve(QORCurve* curve) {
  return curve && QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(curve));
}

QORSoftwareConfiguration_var FreshConfiguration() {
  return QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
}

void RemoveFromContainer(QORCurve* curve) {
  if (curve)
    if (QORGeoFactory* container = curve->GetContainer())
      container->Remove(curve);
}

} // namespace

// Runs the core first, then checks that its result answers QORIExchangeCurve. If not, the original
// input is fitted to a NURBS curve. The result can be the input itself, a new curve in the
// container, or null when the fit fails or the input is null, so a caller must compare pointers
// before removing anything.
QORCurve* QORPartCurveTools::GlobalCreate3DCurve(QORCurve* curve) {
  try {
    QORCurve* result = GlobalCreate3DCurveCore(curve);
    if (!AnswersExchangeCurve(result)) {
      PartTracePut(4, "GlobalCreate3DCurve: courbe non supportee: on la convertit en Nurbs\n");
      // A curve made on the way that no exported class writes would stay behind unused.
      if (result && result != curve)
        RemoveFromContainer(result);
      // The fit starts from the input and not from the core's result, which may have just been
      // removed from the container.
      result = GlobalCreate3DCurve_Fitted(curve);
    }
    return result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans GlobalCreate3DCurve\n");
    SendProblem("GlobalCreate3DCurve");
    error->Throw(kRethrowFile, __LINE__);
  }
}

// Three cases: a p-curve with a container gets a space curve from the modeler, or a fit if that
// gives nothing usable; an edge curve is converted through its components; any other curve is
// returned unchanged.
QORCurve* QORPartCurveTools::GlobalCreate3DCurveCore(QORCurve* curve) {
  if (!curve) {
    PartTracePut(2, "<E> GlobalCreate3DCurve -> 1. Problem : Curve is null.\n");
    return nullptr;
  }
  try {
    auto* pcurve = dynamic_cast<QORPCurve*>(curve);
    QORGeoFactory* container = pcurve ? pcurve->GetContainer() : nullptr;
    if (pcurve)
      PartTracePrint(2, "GlobalCreate3DCurve -> 2. Transform %s curve ( HRX method ).\n",
                     pcurve->IsA());
    if (pcurve && container) {
      const double resolution = container->GetResolution();
      // A chord of at least the resolution is enough to know the length is not below it.
      const bool longChord =
          pcurve->GetStartPoint().DistanceTo(pcurve->GetEndPoint()) >= resolution;
      // With a long chord the length is not measured; the resolution stands in for it, just enough
      // to fail the test below. For r = 0.001, a chord of 5 gives length 0.001, which is not below
      // r. A closed p-curve has a chord near 0 and is measured. A NaN from LengthOf also fails the
      // test, so the modeler is still asked.
      const double length = longChord ? resolution : LengthOf(pcurve);
      QORCurve* space = nullptr;
      if (length < resolution) {
        const QORUnicodeString lengthText = QORUnicodeString().BuildFromNum(length, "%g");
        SendAboutCurve("QORPartExportedTools.Warning.Create3DCurveSmall", pcurve, &lengthText);
        PartTracePrint(2, "GlobalCreate3DCurve: petite courbe de longueur %f\n", length);
      } else {
        // An exception here is reported but not passed on: space stays null and the fit below
        // takes over, so a failure in the modeler does not end the conversion.
        try {
          space = pcurve->CreateSpaceCurve(container);
        } catch (...) {
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
          PartTracePut(2, "<E> Exception capturee dans GlobalCreate3DCurve pour la solution HRX\n");
          SendProblem("GlobalCreate3DCurve method of creation HRX");
        }
        if (!space)
          SendAboutCurve("QORPartExportedTools.Info.Create3DCurve", pcurve);
      }
      if (!space) {
        PartTracePrint(2, "GlobalCreate3DCurve -> 2.1. Transform %s curve ( IGES method ).\n",
                       pcurve->IsA());
        return GlobalCreate3DCurve_Fitted(pcurve);
      }
      if (space->IsPCurve()) {
        PartTracePrint(2, "GlobalCreate3DCurve -> 2.2. Transform %s curve ( IGES method ).\n",
                       space->IsA());
        // The fit reads the intermediate curve, so that curve can be removed only afterwards.
        QORCurve* fitted = GlobalCreate3DCurve_Fitted(space);
        container->Remove(space);
        return fitted;
      }
      if (dynamic_cast<QOREdgeCurve*>(space)) {
        PartTracePrint(2, "GlobalCreate3DCurve -> 2.3. Recursivity on %s curve.\n", space->IsA());
        // Here the intermediate curve can go first, because the fit is made from the p-curve
        // itself.
        container->Remove(space);
        return GlobalCreate3DCurve_Fitted(pcurve);
      }
      PartTracePrint(2, "GlobalCreate3DCurve -> 2.4. End : This is a %s 3D curve.\n", space->IsA());
      return space;
    }

    auto* edge = dynamic_cast<QOREdgeCurve*>(curve);
    if (!edge) {
      PartTracePrint(2, "GlobalCreate3DCurve -> 4. End : This is a %s 3D curve.\n", curve->IsA());
      return curve;
    }
    PartTracePrint(2, "GlobalCreate3DCurve -> 3. Transform %s curve ( recursivity ).\n",
                   edge->IsA());
    QORGeoFactory* edgeContainer = edge->GetContainer();
    QORCurve* result = nullptr;
    // Stops at the first component that gives a curve. Components with an empty mapped range, or
    // that cannot be copied, are passed over.
    for (int i = 1; i <= edge->GetNumberOfComponents() && !result; ++i) {
      const QORCrvLimits covered = edge->MapLimitsOnComponent(i, 1);
      QORCurve* component = edge->GetComponent(i);
      if (covered.IsEmpty() || !component)
        continue;
      // The edge curve's own component is never limited: a read leaves the model as it was.
      QORCurve* copy =
          CloneCurve(component, edgeContainer ? edgeContainer : component->GetContainer());
      if (!copy)
        continue;
      // The copy is cut to the range the edge curve uses before it is converted, so the result
      // covers that part only. Going through GlobalCreate3DCurve again handles a component that is
      // itself a p-curve or an edge curve.
      if (copy->SetLimits(covered))
        result = GlobalCreate3DCurve(copy);
      // The copy stays in the container only if it is the result itself. If it was converted into
      // another curve, or gave nothing, it is removed.
      if (result != copy)
        RemoveFromContainer(copy);
    }
    // With no usable component the edge curve itself goes back, and GlobalCreate3DCurve then
    // decides whether it needs a fit.
    if (!result)
      result = edge;
    PartTracePrint(2, "GlobalCreate3DCurve -> 3.2. End : This is a %s 3D curve.\n", result->IsA());
    return result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans GlobalCreate3DCurve\n");
    SendProblem("GlobalCreate3DCurve");
    error->Throw(kRethrowFile, __LINE__);
  }
}

// Approximates the curve over its full limits by a cubic C2 NURBS that keeps the parameter range.
// Returns null without a container or when the fit fails; the input is left in place, so removing
// it is up to the caller.
QORCurve* QORPartCurveTools::GlobalCreate3DCurve_Fitted(QORCurve* curve) {
  QORGeoFactory* container = curve ? curve->GetContainer() : nullptr;
  if (!container)
    return nullptr;
  try {
    double tolerance = container->GetResolution();
    const QORCrvLimits limits = curve->GetLimits();
    if (auto* pcurve = dynamic_cast<QORPCurve*>(curve)) {
      const QORSurface* support = pcurve->GetSupport();
      PartTracePrint(2, "Create 3D curve from %s on %s:\n", pcurve->IsA(),
                     support ? support->IsA() : "");
      if (pcurve->IsPersistent())
        PartTracePrint(4, "Tag de la PCurve: %ld", static_cast<long>(pcurve->GetPersistentTag()));
      // The chord bounds the length from below: only a short chord needs the length measured.
      const double resolution = container->GetResolution();
      // The tolerance drops only if both chord and length are within the resolution. For r =
      // 0.001, chord 0.0004 and length 0.0009 give 0.0001, while chord 0.0004 and length 0.02 keep
      // 0.001. The negated tests put a NaN length on the short side.
      if (!(pcurve->GetStartPoint().DistanceTo(pcurve->GetEndPoint()) > resolution) &&
          !(LengthOf(pcurve) > resolution))
        tolerance = resolution * kSmallCurveShare;
    }
    QORCrvFittingToNurbsCrv* made =
        QORPGMCreateCrvFittingToNurbsCrv(container, FreshConfiguration().Ptr(), curve, limits,
                                         tolerance, QORCrvFittingExactWherePossible, 1);
    ScopedOperator<QORCrvFittingToNurbsCrv> op(made);
    QORCurve* result = nullptr;
    if (op) {
      // These settings shape the fit, so they must precede Run.
      op->SetContinuityC2();
      op->SetCubic();
      op->SetKeepRange();
      try {
        if (op->Run() == QORRunOk)
          result = op->GetResult();
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        PartTracePut(2,
                     "<E> Exception capturee dans GlobalCreate3DCurve_Fitted ( CrvFitting->Run() ) "
                     "\n");
        // A failed run becomes an ordinary null result, which callers already handle; only errors
        // outside the run are thrown on.
        result = nullptr;
      }
    }
    if (!result) {
      PartTracePut(2, "<E> Pas de solution trouvee par fitting!!!\n");
      if (QORExchangeErr* sink = ExportSink())
        sink->PutMsgPard(QORIExchangeProperty_var(static_cast<QORBaseUnknown*>(curve)).Ptr(),
                         "QORPartExpElement.Warning.EchecFittingCurve", QORPartCatalog::kExport,
                         QORPartMessageLevel::kErrors, IdOf(curve));
    } else {
      PartTracePrint(2, "GlobalCreate3DCurve_Fitted -> End : This is a %s 3D curve.\n",
                     result->IsA());
    }
    return result; // the container holds it after the operator goes
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans GlobalCreate3DCurve_Fitted\n");
    SendProblem("GlobalCreate3DCurve_Fitted");
    error->Throw(kRethrowFile, __LINE__);
  }
}

// On success the p-spline is removed from its container, so the caller must not use that pointer
// afterwards. In the other cases nurbs stays null and the p-spline is kept.
void QORPartCurveTools::ConvertPSplineToNurbs(QOR_var<QORPNurbs>& nurbs, QORPSpline* pspline) {
  nurbs = nullptr;
  if (!pspline)
    return;
  SendAboutCurve("QORPartExpElement.Info.ConvertPSplineToNurbs", pspline);
  QORGeoFactory* container = pspline->GetContainer();
  if (!container)
    return;
  try {
    const double resolution = container->GetResolution();
    ScopedOperator<QORCrvFittingToNurbsCrv> op(QORPGMCreateCrvFittingToNurbsCrv(
        container, FreshConfiguration().Ptr(), pspline, pspline->GetLimits(), resolution,
        QORCrvFittingExactWherePossible, 1));
    if (!op)
      return;
    op->SetContinuityC2();
    op->SetKeepRange();
    op->SetTolerance(resolution);
    if (op->Run() == QORRunOk)
      if (QORPNurbs* made = op->GetPNurbs()) {
        // The handle takes the new curve before the p-spline goes, so the input is given up only
        // once a replacement exists.
        nurbs = made;
        container->Remove(pspline);
      }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendProblem("CreateConvertPSplineCrvToNurbsCrv", "QORPartCurveTools");
    error->Throw(kRethrowFile, __LINE__);
  }
}
