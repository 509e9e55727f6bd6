// Importer of an exchange B-spline p-curve as modeler p-curves on the C2 patches of its support.
#include "QORPartImportedBSplinePCurve.h"

#include "QORBreakPCurveImport.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsServices.h"
#include "QORHRXDebug.h"
#include "QORIExchangeBSplinePCurve.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeProperty.h"
#include "QORKnotVector.h"
#include "QOROptimiseContinuity.h"
#include "QORPCurve.h"
#include "QORPNurbs.h"
#include "QORPartError.h"
#include "QORPartImportedPLine.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurface.h"
#include "QORPartImportedWorkingSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTolerance.h"
#include "QORXGMElementsManager.h"
#include "QORXGMPNurbsCurve.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Turns one exchange spline into geometry along two separate paths. The modelling path starts in
// CreateInBrastin: it reads and checks the data, trims and orients the curve, splits it by patch,
// then passes the pieces through ComputeC2Optimisation, CutCnNew and CreatePCurvesOnSurface.
// GetXGMElement is the other path and copies the unsplit data into an element of the XGM store.
// The modelling path fills _KOList and _KOCodes in step, and RetrieveGeometry reads them
// afterwards, so it has work to do only once CreateInBrastin has run. Failures on the modelling
// path end in a null or empty list, and a partly made chain is discarded.
QOR_IMPLEMENT_CLASS(QORPartImportedBSplinePCurve, QORClassPlain, QORPartImportedPCurve,
                    QORNullLateType, "Dravonel")

namespace {

constexpr const char* kSourceFile = "QORPartImportedBSplinePCurve";
// Fixed lines of the errors this importer raises.
constexpr int kLineNoContainer = 1262;
constexpr int kLineInner = 1290;
constexpr int kLineRelimit = 1302;
constexpr int kLineReparametrise = 1275;

constexpr const char* kKeyPrefix = "QORPartImportedBSplinePCurve.";
constexpr const char* kKeyBsplPCrv = "QORPartImportedBSplinePCurve.Error.BsplPCrv";
constexpr const char* kKeyExc = "QORPartImportedBSplinePCurve.Error.BSplinePCrvExc";

/// Statistics: the optimisation event, timer and memory counter; the XGM creation and fill.
constexpr int kEventOptimise = 13;
constexpr int kTimerOptimise = 8;
constexpr int kMemoryOptimise = 9;
constexpr int kTimerXGMCreate = 30;
constexpr int kTimerXGMFill = 31;

/// The optimisation options of edge p-curves.
constexpr int kEdgePCurves = 1;
/// The new optimiser's level.
constexpr int kOptimiserLevel = 5;
/// Above this many p-curves for one input, the loop statistics are told.
constexpr int kManyPCurves = 50;

// A null sink counts as a level not reached, so one test covers both the pointer and the
// verbosity.
bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

// Uses the sink without testing it, so callers go through LevelReached first.
void SendText(QORExchangeErr* sink, const std::string& text) {
  sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                          QORExchangeErr::kDetailTextKind);
}

// The format must consume no more than the two doubles passed in. A text longer than the buffer is
// cut at 255 characters by snprintf and stays terminated.
std::string Format(const char* format, double a, double b) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// Read once, on first use.
bool NoNewOptimiser() {
  // The presence of the variable is what counts, not its value: setting it to 0 also turns the new
  // optimiser off.
  static const bool set = std::getenv("QORDXNoNewNewOptimizeContinuity") != nullptr;
  return set;
}
bool DontSetParamExtents() {
  static const bool set = std::getenv("QORDXDontSetPCurveParamExtents") != nullptr;
  return set;
}

// A reference into the shared settings, not a copy: what CutCnNew writes through it is seen by
// later imports.
QORPartSettings::ImportedBSplinePCurve& Settings() {
  return QORPartSettings::Mutable()._ImportedBSplinePCurve;
}

// The p-curves of list leave the container and the list is deleted.
void Discard(QORListValQORBaseUnknown_var*& list, QORGeoFactory* container) {
  if (!list)
    return;
  if (container)
    for (int i = 1; i <= list->Size(); ++i)
      container->Remove(dynamic_cast<QORIHRXObject*>((*list)[i].Ptr()));
  QORPartImportedElement::RemoveList(list);
  list = nullptr;
}

// Frees the pieces of a break or a cut and their arrays.
void FreePieces(QORFrFNurbsMultiForm**& pieces, int count) {
  if (!pieces)
    return;
  for (int k = 0; k < count; ++k)
    delete pieces[k];
  delete[] pieces;
  pieces = nullptr;
}

} // namespace

QORPartImportedBSplinePCurve::QORPartImportedBSplinePCurve() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedBSplinePCurve");
}

// _KOList is made on demand, so it is still null when no modelling call got far enough to record
// anything.
QORPartImportedBSplinePCurve::~QORPartImportedBSplinePCurve() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedBSplinePCurve");
  if (_KOList) {
    _KOList->RemoveAll();
    delete _KOList;
    _KOList = nullptr;
  }
  _KOCodes.RemoveAll();
}

void QORPartImportedBSplinePCurve::Send(const QORIExchangeProperty_var& property, const char* key,
                                        int level) const {
  if (LevelReached(_ExchangeErr, level))
    _ExchangeErr->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, level);
}

// Returns a list that this object does not keep, or null. Null covers a lack of support or engine,
// an input that is not a B-spline p-curve, refused data and a dropped chain; an empty list means
// that the pieces gave no p-curve. Errors thrown inside the main block are caught at its end and
// turned into a message and one of these answers.
QORListValQORBaseUnknown_var*
QORPartImportedBSplinePCurve::CreateInBrastin(QORBaseUnknown_var& input,
                                              QORPartInterface* documentEngine) {
  QORIExchangeProperty_var property(input);
  if (!_SupportSurface) {
    if (_ExchangeErr)
      _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedBSplinePCurve.NoSurfaceSupport",
                               QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
    PutResult(input.Ptr(), documentEngine, QORPartStatus::kInvalid);
    return nullptr;
  }
  if (!documentEngine)
    return nullptr;

  // Declared outside the try block so that the last handler can still take half-made p-curves out
  // of the container.
  QORListValQORBaseUnknown_var* list = nullptr;
  QORGeoFactory_var container;
  try {
    PartTracePut(2, "Create BSplinePCurve in Part : \n");
    QORIExchangeBSplinePCurve_var bspline(input);
    if (!bspline)
      return nullptr;
    int degree = 0;
    int poleCount = 0;
    int knotCount = 0;
    short rational = 0;
    short closed = 0;
    short periodic = 0;
    bspline->GetBSplineInfo(&degree, &poleCount, &knotCount, &rational, &closed, &periodic);
    PartTracePrint(6, "Nb Poles = %d, Nb Knots = %d \n", poleCount, knotCount);

    // Two poles: a p-line, when the options ask for that reading.
    constexpr int kTwoPoles = 2;
    QORDXImportGeomOptions* geomOptions = QORDXImportGeomOptions::GetInstance();
    if (poleCount == kTwoPoles && geomOptions && geomOptions->GetPLineDetection()) {
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts))
        SendText(_ExchangeErr, "[7546] -- BSpline PCurve -- Only 2 points ==> Processing this "
                               "PCurve as a PLine  ");
      QOR_var<QORPartImportedPLine> pline =
          QOR_var<QORPartImportedPLine>::Adopt(new QORPartImportedPLine);
      pline->SetSurfaceSupport(_SupportSurface);
      // When the line reading gives nothing, the code goes on with the general reading. The list
      // may then be null or empty, which is why the exits below pass it to RemoveList.
      list = pline->CreateInBrastinFromPBSpline(input, documentEngine);
      if (list && list->Size() > 0)
        return list;
    }

    if (rational)
      Send(property, "QORPartImportedBSplinePCurve.Info.BSplinePCrvIsRational",
           QORPartMessageLevel::kDetails);
    // Tested ahead of the general count check so that a missing pole or knot array gets its own
    // message. Both messages are sent when both counts are zero.
    if (poleCount == 0 || knotCount == 0) {
      if (poleCount == 0)
        Send(property, "QORPartImportedBSplinePCurve.Error.NoPole", QORPartMessageLevel::kErrors);
      if (knotCount == 0)
        Send(property, "QORPartImportedBSplinePCurve.Error.NoKnot", QORPartMessageLevel::kErrors);
      Send(property, kKeyBsplPCrv, QORPartMessageLevel::kErrors);
      RemoveList(list);
      return nullptr;
    }
    // Foreign counts: arrays are filled and the maker called only for counts that describe a
    // B-spline (written out with its repeats, or one period of a periodic one).
    const bool countsFit =
        poleCount > 0 && knotCount > 0 && degree >= 1 &&
        poleCount <= std::numeric_limits<int>::max() / 2 &&
        degree < std::numeric_limits<int>::max() - poleCount - 1 &&
        (knotCount == poleCount + degree + 1 || (periodic && knotCount == poleCount + 1));
    // With degree 3 and 8 poles, 8 + 3 + 1 = 12 knots are accepted, or 9 when the curve is
    // periodic. The bound of half the int range keeps 2 * poleCount from overflowing, and the
    // bound on the degree does the same for the sum; both are evaluated before the sums they
    // protect.
    if (!countsFit) {
      Send(property, kKeyBsplPCrv, QORPartMessageLevel::kErrors);
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      RemoveList(list);
      return nullptr;
    }

    // Two coordinates per pole, hence the doubled size.
    std::vector<double> poles(static_cast<std::size_t>(2 * poleCount), 0.0);
    std::vector<double> knots(static_cast<std::size_t>(knotCount), 0.0);
    // Weights start at 1, the neutral value, so entries that the reader leaves alone do not change
    // the curve.
    std::vector<double> weights(static_cast<std::size_t>(poleCount), 1.0);
    if (bspline->GetBSplineData(poleCount, knotCount, poleCount, poles.data(), knots.data(),
                                weights.data()) != S_OK) {
      Send(property, kKeyBsplPCrv, QORPartMessageLevel::kErrors);
      RemoveList(list);
      return nullptr;
    }
    // Every control point is taken into the parameters of the C2 patches.
    _SupportSurface->GetNewParams(poleCount, poles.data(), poles.data());

    // A missing container raises an error that the last handler of this method catches, so the
    // caller gets a message and a null or empty list, not an exception.
    container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (_ExchangeErr)
        _ExchangeErr->PutMsg("QORPartImported.Error.GeomFact", QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }

    // The knots are written out with their repeats: each with multiplicity 1, the maker merges
    // values closer than the knot tolerance.
    const std::vector<int> multiplicities(static_cast<std::size_t>(knotCount), 1);
    // The smart pointer frees the form on the early returns below; the helpers receive a reference
    // or a plain pointer and do not take it over.
    std::unique_ptr<QORFrFNurbsMultiForm> form;
    try {
      // The maker expects the order, which is the degree plus one: a cubic is passed as 4.
      form.reset(QORFrFNurbsServices::MakeNurbsCurveClamped(
          degree + 1, knotCount, knots.data(), multiplicities.data(), 2, rational != 0,
          periodic != 0, 1, poleCount, poles.data(), weights.data(), *container->GetTolerance()));
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(4, " Exception dans MakeNurbsCurveClamped\n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
      Send(property, kKeyExc, QORPartMessageLevel::kErrors);
      RemoveList(list);
      return nullptr;
    }
    if (!form || !form->IsValid() || !form->GetKnotVector().IsValid()) {
      RemoveList(list);
      return nullptr;
    }

    const QORKnotVector vector = form->GetKnotVector();
    const int minimumDegree = QORPartSettings::Loaded()._ImportedBSplinePCurve.minimumDegree;
    // The degree is raised only when it is under the configured minimum and the curve is not
    // already C2 over its arcs. With a minimum of 5, a cubic that has a C1 knot is raised by 2,
    // while a cubic that is C2 throughout keeps its degree.
    if (vector.GetDegree() < minimumDegree &&
        !vector.IsContinuousOnDomain(2, 1, vector.GetNumberOfArcs()))
      form->IncreaseDegree(minimumDegree - vector.GetDegree());

    if (_SupportSurface->GetOneOfWorkingSurface(0)) {
      // Trimming comes before the inversion because the limits are read from the input and refer
      // to its own direction.
      if (!Relimit(*form, input, closed, periodic, container->GetResolution())) {
        RemoveList(list);
        return nullptr;
      }
      if (IsOpposedToGeometry()) {
        form->Invert();
        PartTracePut(6, "Nurbs has been inverted\n");
      }
    }

    // These raw pointers live outside the inner try so that its handler can release whatever the
    // breaker had delivered when an error struck.
    QORBreakPCurveImport* breaker = nullptr;
    int pieceCount = 0;
    QORFrFNurbsMultiForm** pieces = nullptr;
    int* indices = nullptr;
    try {
      double tolerance = -1.0;
      int mode = 0;
      // Here the answer just selects the first reparametrisation flag; ComputeC2Optimisation asks
      // again for the tolerance and mode it works with.
      const bool optimise = geomOptions && geomOptions->GetOptimizeC2ModeForEdgeCurves(
                                               rational, tolerance, mode, kEdgePCurves) == S_OK;
      int flag = optimise ? 0 : 1;
      PartTracePut(4, "Reparametrisation de la MultiForm en curviligne \n");
      try {
        form->NormalReparametrisationForC1(flag);
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        Send(property, "QORPartImportedBSplinePCurve.Warning.NURBSPCrvParamExceptionRattrap",
             QORPartMessageLevel::kErrors);
        // The second try uses the opposite flag: 0 becomes 1 and 1 becomes 0. If it fails as well,
        // the error goes to the inner handler below, which records the input as degenerate.
        flag = 1 - flag;
        try {
          form->NormalReparametrisationForC1(flag);
        } catch (...) {
          ThrowSmartPtr<QORError> retry = QORCatchPlatformError();
          PartTracePut(6, "<E> Exception capturee dans QORPartImportedBSplinePCurve::"
                          "CreateInBrastin\n");
          Send(property, "QORPartImportedBSplinePCurve.Error.NURBSPCrvParamException",
               QORPartMessageLevel::kErrors);
          retry->Throw(kSourceFile, kLineReparametrise);
        }
      }

      int countU = 0;
      int countV = 0;
      double* knotsU = nullptr;
      double* knotsV = nullptr;
      // Directions 1 and 2 give the U and V knots at which the breaker is to split the curve. The
      // poles were already moved to the patches' parameters, so curve and knots are expressed in
      // the same space.
      _SupportSurface->GetBreakingKnots(1, countU, knotsU);
      _SupportSurface->GetBreakingKnots(2, countV, knotsV);
      QOR_var<QORSoftwareConfiguration> configuration =
          QOR_var<QORSoftwareConfiguration>::Adopt(new QORSoftwareConfiguration);
      breaker = QORCreateBreakPCurveImport(configuration.Ptr(), form.get(), countU, knotsU, countV,
                                           knotsV, QORGetDefaultTolerance());
      // The order of the tests matters: the result is asked for only after a run that succeeded.
      // On failure the list goes back as it stands, null or the empty one left by the line
      // reading.
      if (!breaker || breaker->Run() != QORRunOk ||
          breaker->GetResult(pieceCount, pieces, indices) != S_OK || pieceCount < 1) {
        if (breaker)
          breaker->Remove();
        return list;
      }

      // Pieces that give no p-curve leave an empty list, not null.
      if (!list)
        list = new QORListValQORBaseUnknown_var;
      // A chain is kept whole or not at all: when a stage fails for one piece, the p-curves
      // already made for earlier pieces are discarded too and the loop stops. The null list left
      // by Discard then makes the method return null after the clean-up.
      for (int k = 0; k < pieceCount; ++k) {
        double deviation = -1.0;
        int index = indices[k];
        // The piece is passed by reference because the optimiser may delete it and put another in
        // its slot. FreePieces later frees whatever the slot holds by then.
        if (ComputeC2Optimisation(property, rational, pieces[k], deviation, index) != 0) {
          Discard(list, container.Ptr());
          break;
        }
        int count = 0;
        int notC2 = 0;
        int c2 = 0;
        QORFrFNurbsMultiForm** cut = nullptr;
        // The cut fills a new array and leaves pieces[k] in place, so the two arrays are freed
        // separately.
        const int cutAnswer =
            CutCnNew(pieces[k], Settings().QORDXCnCutter, container.Ptr(), cut, count, notC2, c2);
        if (cutAnswer != 0 || count < 1) {
          FreePieces(cut, count);
          Discard(list, container.Ptr());
          break;
        }
        // On success the callee has already deleted the cut pieces and their array, so freeing
        // them here would be a double delete. It fails only before touching them, which is why the
        // failure branch does free them.
        if (CreatePCurvesOnSurface(index, count, cut, container.Ptr(), property, list) != 0) {
          FreePieces(cut, count);
          Discard(list, container.Ptr());
          break;
        }
      }
      // Also reached after a break out of the loop. The pointers are nulled once released so that
      // the handler below cannot release them twice.
      breaker->Remove();
      breaker = nullptr;
      FreePieces(pieces, pieceCount);
      delete[] indices;
      indices = nullptr;
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
      Send(property, "QORPartImportedBSplinePCurve.Warning.BSplinePCrvParamExc",
           QORPartMessageLevel::kErrors);
      Send(property, kKeyBsplPCrv, QORPartMessageLevel::kErrors);
      Send(property, "QORPartImportedBSplinePCurve.Info.PCrvNull", QORPartMessageLevel::kErrors);
      if (breaker)
        breaker->Remove();
      FreePieces(pieces, pieceCount);
      delete[] indices;
      // Thrown on to the last handler of this method, which drops any p-curves already in the
      // list.
      error->Throw(kSourceFile, kLineInner);
    }
    if (!list)
      return nullptr;

    const int made = list->Size();
    if (made > 0 && !_KOList)
      _KOList = new QORListPtrQORBaseUnknown;
    // The two lists are parallel, with entry i of _KOCodes telling what entry i of _KOList is, so
    // both grow together or not at all. For one input the support surfaces were appended during
    // creation, and the p-curves follow them here.
    for (int i = 1; i <= made; ++i)
      if ((*list)[i]) {
        _KOList->Append((*list)[i].Ptr());
        _KOCodes.Append(kKOPCurve);
      }
    if (made == 1 && LevelReached(_ExchangeErr, QORPartMessageLevel::kDetails))
      _ExchangeErr->PutMsgPard(property.Ptr(),
                               "QORPartImportedBSplinePCurve.Info.BSplinePCrvNotCut",
                               QORPartCatalog::kImport, QORPartMessageLevel::kDetails, 1);
    if (made > 1 && LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
      _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedBSplinePCurve.Info.BSplinePCrvNbCut",
                               QORPartCatalog::kImport, QORPartMessageLevel::kInfo, made);
    double maxDeviation = 0.0;
    double factor = 0.0;
    // The test is strict: 50 p-curves send nothing, 51 do, provided that curve cleaning and
    // topology reduction are both on.
    if (made > kManyPCurves && geomOptions && _ExchangeErr &&
        geomOptions->GetCleanCurveMode(maxDeviation, factor) != 0 &&
        geomOptions->GetTopoReductionMode() != 0)
      _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedLoop.Info.StatsNbCrv",
                               QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    Send(property, kKeyExc, QORPartMessageLevel::kErrors);
    // A chain broken after some pieces were made is not a p-curve of the input: none of it is
    // kept (the status recorded on the way stays).
    if (list && list->Size() > 0) {
      // This also covers an error raised after the loop, when the chain was complete. An empty or
      // null list has nothing in the container and is returned as it is.
      Discard(list, container.Ptr());
      return nullptr;
    }
    return list;
  }
}

// Trims the form to the extents stated by the exchange curve, after ordering them, snapping them
// and bringing them into the knot range. Returns false only when the knot vector is invalid or has
// fewer than two knots. A failing trim is reported and thrown on, to be caught by the last handler
// of CreateInBrastin.
bool QORPartImportedBSplinePCurve::Relimit(QORFrFNurbsMultiForm& form,
                                           const QORBaseUnknown_var& input, short closed,
                                           short periodic, double resolution) {
  const QORKnotVector vector = form.GetKnotVector();
  if (!vector.IsValid() || vector.GetNumberOfKnots() < 2)
    return false;
  // Knot values are numbered from 1, so the last one sits at the number of knots.
  const double first = vector.GetKnotValue(1);
  const double last = vector.GetKnotValue(vector.GetNumberOfKnots());
  PartTracePrint(4, "AVANT : %g,%g\n", first, last);
  QORIExchangeProperty_var property(input);
  QORIExchangePCurve_var pcurve(input);
  double lo = first;
  double hi = last;
  const bool read = pcurve && pcurve->GetPParamExtents(&lo, &hi) == S_OK;
  // A failed read may have written one of the values, so both go back to the knot range, which
  // means no trimming.
  if (!read) {
    lo = first;
    hi = last;
  } else if (hi < lo) {
    std::swap(lo, hi);
    Send(property, "QORPartImportedBSplinePCurve.Info.PermuteLimitsKnots",
         QORPartMessageLevel::kErrors);
  }
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
    SendText(_ExchangeErr,
             Format("[7540] -- BSpline PCurve -- PCurve Limits :  %g --> %g", first, last));
    SendText(_ExchangeErr,
             read ? Format("[7541] -- BSpline PCurve -- PCurve Relimitation :  %g --> %g", lo, hi)
                  : std::string("[7542] -- BSpline PCurve -- No PCurve Relimitation "));
    SendText(_ExchangeErr, "[7543] -- BSpline PCurve -- Closed =  " + std::to_string(closed) +
                               " ; Periodic = " + std::to_string(periodic));
    double start[2] = {0.0, 0.0};
    double end[2] = {0.0, 0.0};
    // The end points serve the trace alone; they stay at zero when there is no p-curve interface.
    if (pcurve)
      pcurve->GetEndPoints(start, end);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "[7545] -- BSpline PCurve -- PCurve Initial Params : U = %g --> %g; V = %g --> "
                  "%g",
                  start[0], end[0], start[1], end[1]);
    SendText(_ExchangeErr, buffer);
  }
  // Ends within the resolution of the knot range snap onto it.
  bool adjusted = false;
  // Snapping assigns the knot value itself, so the exact comparisons further down hold. With a
  // range from 0 to 10 and a resolution of 0.001, a start of 0.0004 becomes 0 and neither counts
  // as adjusted nor causes a trim.
  if (std::fabs(first - lo) <= resolution)
    lo = first;
  adjusted = adjusted || first > lo || lo > last;
  if (std::fabs(hi - last) <= resolution)
    hi = last;
  adjusted = adjusted || first > hi || hi > last;
  // For a range from 0 to 10, extents of 2 and 12 become 2 and 10 and the curve is trimmed.
  // Extents of 12 and 15 both become 10, so there is no interval left to trim to.
  if (adjusted) {
    // An end outside the curve is brought back onto it: the curve has no point there.
    lo = std::min(std::max(lo, first), last);
    hi = std::min(std::max(hi, first), last);
    Send(property, "QORPartImportedBSplinePCurve.Info.AdjustedLimitsKnots",
         QORPartMessageLevel::kErrors);
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts))
      SendText(_ExchangeErr,
               Format("[7544] -- BSpline PCurve -- New PCurve Limits :  %g --> %g", lo, hi));
  }
  // Full extents skip the trim, so the form keeps its knots untouched.
  if (lo == first && hi == last)
    return true;
  try {
    // Ends that meet after being brought back leave the curve whole.
    if (lo < hi)
      form.Relimit(lo, hi, 0.0);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
      const QORUnicodeString parameters[2] = {QORUnicodeString("CreateInBrastin/ActiveSplit"),
                                              QORUnicodeString(kSourceFile)};
      _ExchangeErr->PutMsgPars(2, parameters, "QORPartExpElement.Warning.PbInMethod",
                               QORPartCatalog::kExport);
    }
    error->Throw(kSourceFile, kLineRelimit);
  }
  return true;
}

// Smooths one piece within the configured tolerance, with the new optimiser first and the old one
// as fallback. Returns 1 only for a null form; when the options are absent or turn optimisation
// off, the form is left alone and the answer is still 0. A deviation of -1 means that none was
// measured.
int QORPartImportedBSplinePCurve::ComputeC2Optimisation(QORIExchangeProperty_var property,
                                                        int rational, QORFrFNurbsMultiForm*& form,
                                                        double& deviation, int& surfaceIndex) {
  deviation = -1.0;
  if (!form)
    return 1;
  double tolerance = -1.0;
  int mode = 0;
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
  if (!options)
    PartTracePut(6, "Probleme sur GetDxOptions BSplineCurves, on n'optimise pas");
  if (options &&
      options->GetOptimizeC2ModeForEdgeCurves(rational, tolerance, mode, kEdgePCurves) == S_OK) {
    // The statistics object is optional, so each use is guarded; the timer and memory counter
    // started here are closed at the end of this block.
    QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
    if (stats) {
      stats->Add(kEventOptimise, 1.0);
      stats->StartTimer(kTimerOptimise);
      stats->StartMemoryUsed(kMemoryOptimise);
    }
    bool done = false;
    if (!NoNewOptimiser()) {
      // Declared outside the try so that Remove below is reached after an exception as well.
      QOROptimiseContinuity* optimiser = nullptr;
      try {
        optimiser = CreateGlobalMultiFormOptimiseContinuity(form, tolerance, kOptimiserLevel);
        QORPartImportedWorkingSurface* working =
            _SupportSurface ? _SupportSurface->GetOneOfWorkingSurface(surfaceIndex) : nullptr;
        QORSurface_var surface = working ? working->GetSurface() : QORSurface_var();
        // The deviation is measured in space, on the piece's patch: without one the run fails.
        if (optimiser && surface) {
          optimiser->Configure(QOROptimiseContinuity::kRemovalThenRefit);
          optimiser->SetSupportSurface(surface.Ptr());
          if (optimiser->Run() == QORRunOk) {
            if (QORFrFNurbsMultiForm* result = optimiser->GetResult()) {
              // The old form is deleted only once a replacement is in hand, so the caller's
              // pointer stays usable when the run gives no result.
              delete form;
              form = result;
              deviation = optimiser->GetDeviation();
              done = true;
            }
          }
        }
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        done = false;
      }
      // The optimiser goes after its result has been taken over by form and its deviation read.
      if (optimiser)
        optimiser->Remove();
      if (done) {
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
          _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedBSplinePCurve.Info.OptimizeNew",
                                   QORPartCatalog::kImport, QORPartMessageLevel::kTexts);
          SendText(_ExchangeErr, "[7255] -- BSpline PCurve -- (QORDXNewNewOptimizeContinuity) "
                                 "Optimization with New New mode... ");
          char buffer[160];
          std::snprintf(buffer, sizeof buffer,
                        "[7258] -- BSpline PCurve -- (QORDXNewNewOptimizeContinuity) The "
                        "deviation due to Optimize is %g",
                        deviation);
          SendText(_ExchangeErr, buffer);
        }
      } else if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
        _ExchangeErr->PutMsgPard(property.Ptr(),
                                 "QORPartImportedBSplinePCurve.Warning.OptimizeNewFailed",
                                 QORPartCatalog::kImport, QORPartMessageLevel::kTexts);
        SendText(_ExchangeErr, "[7259] -- BSpline PCurve -- Variable "
                               "QORDXNewNewOptimizeContinuity is enabled --> no try with Old "
                               "Mode!!! ");
      }
    }
    // Entered when the new optimiser is switched off by the environment, and also when it was
    // tried and gave nothing.
    if (!done) {
      // The old optimiser, in place; its answer is relative to the tolerance.
      const bool freeMode = mode == 0;
      // Mode 0 starts with segmentation 2 and measure 0; other modes start with 0 and 1.
      const int segmentation = freeMode ? 2 : 0;
      const int measure = freeMode ? 0 : 1;
      Send(property,
           freeMode ? "QORPartImportedBSplinePCurve.Info.OptimizeOld"
                    : "QORPartImportedBSplinePCurve.Info.OptimizeNew",
           freeMode ? QORPartMessageLevel::kErrors : QORPartMessageLevel::kTexts);
      double answer = -1.0;
      try {
        answer = form->OptimiseContinuities(tolerance, segmentation, 0, nullptr, measure);
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        Send(property,
             freeMode ? "QORPartImportedBSplinePCurve.Warning.OptimizeOldFailed"
                      : "QORPartImportedBSplinePCurve.Warning.OptimizeNewFailed",
             QORPartMessageLevel::kErrors);
        Send(property,
             freeMode ? "QORPartImportedBSplinePCurve.Info.OptimizeNew"
                      : "QORPartImportedBSplinePCurve.Info.OptimizeOld",
             QORPartMessageLevel::kErrors);
        // The retry drops the segmentation and uses the other measure: mode 0 goes from (2, 0) to
        // (0, 1), and other modes from (0, 1) to (0, 0). An error here is not caught in this
        // method; the inner handler of CreateInBrastin takes it.
        answer = form->OptimiseContinuities(tolerance, 0, 0, nullptr, freeMode ? 1 : 0);
      }
      // An unmeasured run (-1) stays unmeasured.
      if (answer >= 0.0)
        deviation = answer * tolerance;
    }
    if (stats) {
      stats->EndTimer(kTimerOptimise);
      stats->EndMemoryUsed(kMemoryOptimise);
    }
  }
  // Sent whether or not an optimisation took place, so the reported value can be -1.
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
    _ExchangeErr->PutMsgPard(property.Ptr(),
                             "QORPartImportedBSplinePCurve.Info.BSplinePCrvDeviationOptimize",
                             QORPartCatalog::kImport, QORPartMessageLevel::kErrors, deviation);
  return 0;
}

// Cuts one form into pieces of the requested continuity and counts how many of them are C2. The
// form stays with the caller, and so do the pieces, even when the answer is not 0.
int QORPartImportedBSplinePCurve::CutCnNew(QORFrFNurbsMultiForm* form, int continuity,
                                           QORGeoFactory* container, QORFrFNurbsMultiForm**& pieces,
                                           int& count, int& notC2, int& c2) {
  // The outputs are cleared before anything can fail, so the caller can hand them to FreePieces
  // after an early return.
  pieces = nullptr;
  count = 0;
  notC2 = 0;
  c2 = 0;
  if (!form)
    return 1;
  int mode = Settings().isNearlyC2;
  // With a geometric checker (or no debug object) the cut goes down to C1 from now on, for every
  // later p-curve of the process too.
  const QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();
  if (!debug || debug->CheckLevel(container, 1)) {
    Settings().QORDXCnCutter = 1;
    Settings().isNearlyC2 = 1;
    // The caller read its continuity argument from the settings before this call, so the local
    // values must be changed as well for the present curve to follow the new ones.
    continuity = 1;
    mode = 1;
  }
  // A single result asked for in two is split at its middle by the cut itself.
  constexpr int kSplitSingle = 10;
  // Added after the block above, which overwrites mode: a nearly-C2 mode of 1 is passed on as 11,
  // and 0 as 10.
  if (_SplitIfClosed)
    mode += kSplitSingle;
  const int answer =
      form->ConvertToContinuousNurbsMultiFormes(continuity, count, pieces, nullptr, mode);
  if (answer != 0)
    return answer;
  // A null piece makes the whole cut fail. A piece with an invalid knot vector is skipped without
  // being counted, so c2 + notC2 can be less than count.
  for (int k = 0; k < count; ++k) {
    if (!pieces[k])
      return 1;
    const QORKnotVector vector = pieces[k]->GetKnotVector();
    if (!vector.IsValid())
      continue;
    if (vector.IsContinuousOnDomain(2, 1, vector.GetNumberOfArcs()))
      ++c2;
    else
      ++notC2;
  }
  return 0;
}

// Makes one p-curve per piece on the patch numbered surfaceIndex and appends it to list. Past the
// first test it owns the pieces and their array and deletes both; if that test fails it returns 1
// and the caller still owns them.
int QORPartImportedBSplinePCurve::CreatePCurvesOnSurface(int surfaceIndex, int count,
                                                         QORFrFNurbsMultiForm** pieces,
                                                         QORGeoFactory* container,
                                                         QORIExchangeProperty_var property,
                                                         QORListValQORBaseUnknown_var*& list) {
  if (!list || !_SupportSurface || !pieces)
    return 1;
  if (!_KOList)
    _KOList = new QORListPtrQORBaseUnknown;
  for (int j = 0; j < count; ++j) {
    QORFrFNurbsMultiForm* piece = pieces[j];
    // A null piece is reported and skipped, and does not fail the chain.
    if (!piece) {
      PartTracePrint(6, "ERROR :  Explode a renvoye la %d ieme nurbs curve NULL !!!\n", j + 1);
      Send(property, "QORPartImportedBSplinePCurve.Warning.OnePCrvNull",
           QORPartMessageLevel::kErrors);
      continue;
    }
    QORPartImportedWorkingSurface* working = _SupportSurface->GetOneOfWorkingSurface(surfaceIndex);
    QORSurface_var surface = working ? working->GetSurface() : QORSurface_var();
    // The surface is recorded once per piece, so the same one can appear several times. A null
    // surface is appended too, together with its code, which keeps the two lists the same length.
    _KOList->Append(surface.Ptr());
    _KOCodes.Append(kKOSurface);
    // Without a patch, or when the creation returns null, nothing is appended: the list can end up
    // shorter than the number of pieces and the method still answers 0.
    if (surface)
      if (QORPNurbs* pcurve = piece->CreatePNurbs(container, surface.Ptr()))
        list->Append(QORBaseUnknown_var(pcurve));
    // The piece is deleted whether or not a p-curve came of it, and its slot is nulled so that the
    // array holds no dangling pointer.
    delete piece;
    pieces[j] = nullptr;
  }
  delete[] pieces;
  return 0;
}

// The base class runs first, whatever was recorded here. The bodies are then built from the
// surfaces and p-curves gathered by CreateInBrastin; when nothing was recorded, _KOList is null
// and the method stops.
void QORPartImportedBSplinePCurve::RetrieveGeometry(QORPartInterface* documentEngine,
                                                    QORBaseUnknown_var& input) {
  QORPartImportedPCurve::RetrieveGeometry(documentEngine, input);
  if (!_KOList || !documentEngine)
    return;
  QORPartImportedRetrieveKOBodies builder(documentEngine, input, _ExchangeErr);
  builder.Run(*_KOList, &_KOCodes);
}

// Gets the element that the XGM store holds under the input's identifier and fills it unless an
// earlier call did. The early failures return before out is written.
HRESULT QORPartImportedBSplinePCurve::GetXGMElement(const QORBaseUnknown_var& input,
                                                    QORPartInterface*& documentEngine,
                                                    QORXGMElement_var& out) {
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    const QORUnicodeString parameters[2] = {QORUnicodeString("GetXGMElement"),
                                            QORUnicodeString(kSourceFile)};
    _ExchangeErr->PutMsgPars(2, parameters, "QORPartImportedSurface.Msg.Create",
                             QORPartCatalog::kImport);
  }
  QORIExchangeBSplinePCurve_var bspline(input);
  if (!bspline)
    return E_FAIL;
  QORIExchangeProperty_var property(input);
  int id = 0;
  HRESULT result = property ? property->GetId(&id) : E_FAIL;
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  // A failing identifier keeps its own code; a missing store is reported as E_FAIL.
  if (result != S_OK || !store)
    return result == S_OK ? E_FAIL : result;
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  QORXGMElement_var element;
  if (stats)
    stats->StartTimer(kTimerXGMCreate);
  result = store->CreateOneXGMPNurbsCurve(static_cast<QORULONG32>(id), element);
  if (stats)
    stats->EndTimer(kTimerXGMCreate);

  QORBaseUnknown_var linked;
  // An element already linked to an exchange object was completely filled before, since the link
  // is set as the last step. It is returned without being written again.
  const bool filledBefore = element && element->GetExchangeElement(linked) == S_OK && linked;
  // An element of another type gives null here; the fill is skipped and the element is handed out
  // as it is.
  auto* xgm = dynamic_cast<QORXGMPNurbsCurve*>(element.Ptr());
  if (SUCCEEDED(result) && !filledBefore && xgm) {
    int degree = 0;
    int poleCount = 0;
    int knotCount = 0;
    short rational = 0;
    short closed = 0;
    short periodic = 0;
    bspline->GetBSplineInfo(&degree, &poleCount, &knotCount, &rational, &closed, &periodic);
    if (periodic)
      Send(property, "QORPartImportedBSplinePCurve.Info.BSplinePCrvIsPeriodic",
           QORPartMessageLevel::kInfo);
    // This guards the array sizes, and having at least one knot makes the front and back reads
    // below valid. Unlike CreateInBrastin, it does not compare the knot count with the degree.
    const bool countsFit =
        poleCount > 0 && knotCount > 0 && poleCount <= std::numeric_limits<int>::max() / 2;
    // The three outcomes start as failures, so refused counts lead to the error branch at the end
    // without a test of their own.
    HRESULT read = E_FAIL;
    HRESULT initialized = E_FAIL;
    HRESULT filled = E_FAIL;
    if (!countsFit) {
      if (poleCount == 0)
        Send(property, "QORPartImportedBSplinePCurve.Error.NoPole", QORPartMessageLevel::kErrors);
      if (knotCount == 0)
        Send(property, "QORPartImportedBSplinePCurve.Error.NoKnot", QORPartMessageLevel::kErrors);
      Send(property, kKeyBsplPCrv, QORPartMessageLevel::kErrors);
    } else {
      std::vector<double> poles(static_cast<std::size_t>(2 * poleCount), 0.0);
      std::vector<double> knots(static_cast<std::size_t>(knotCount), 0.0);
      std::vector<double> weights(static_cast<std::size_t>(poleCount), 1.0);
      // The outcome is kept and weighed at the end together with the other two.
      read = bspline->GetBSplineData(poleCount, knotCount, poleCount, poles.data(), knots.data(),
                                     weights.data());
      QORXGMPCurve_var asPCurve(xgm);
      initialized = InitializeXGMPCurve(input, documentEngine, asPCurve);
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
        SendText(_ExchangeErr, Format("[7340] -- XGM BSpline PCurve -- PCurve Limits :  %g --> %g",
                                      knots.front(), knots.back()));
        SendText(_ExchangeErr,
                 "[7343] -- XGM BSpline PCurve -- NbOfKnots = " + std::to_string(knotCount) +
                     "; NbOfPoles = " + std::to_string(poleCount));
      }
      if (stats)
        stats->StartTimer(kTimerXGMFill);
      // The poles go in as read, in the input's own parameters: this path does not call
      // GetNewParams, and it neither trims nor splits the curve.
      filled = xgm->SetNurbsData(degree + 1, knotCount, knots.data(), poleCount, poles.data(),
                                 weights.data(), rational != 0, periodic != 0);
      if (stats)
        stats->EndTimer(kTimerXGMFill);
      result = filled;
      QORIExchangePCurve_var pcurve(input);
      double t0 = 0.0;
      double t1 = 0.0;
      // The extents are stored as stated by the input, without the ordering, snapping and clamping
      // that Relimit applies. The environment variable turns this step off, and the trace then
      // says that there is no relimitation.
      if (pcurve && pcurve->GetPParamExtents(&t0, &t1) == S_OK && !DontSetParamExtents()) {
        if (stats)
          stats->StartTimer(kTimerXGMFill);
        xgm->SetParamExtents(t0, t1);
        if (stats)
          stats->EndTimer(kTimerXGMFill);
        if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts))
          SendText(
              _ExchangeErr,
              Format("[7341] -- XGM BSpline PCurve -- PCurve Relimitation :  %g --> %g", t0, t1));
      } else if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
        SendText(_ExchangeErr, "[7342] -- XGM BSpline PCurve -- No PCurve Relimitation ");
      }
    }
    if (read == S_OK && initialized == S_OK && filled == S_OK) {
      // The link marks the element as filled for later calls, so it is set only when reading,
      // initialising and filling all succeeded. Otherwise the next call for the same identifier
      // tries again.
      element->SetExchangeElement(input);
    } else {
      Send(property, "QORPartImportedElement.Error.XGMinitKO", QORPartMessageLevel::kErrors);
      // A failure code from the fill is kept. If the fill succeeded, the code of a failed
      // initialisation is used, and when only the reading failed the answer is E_FAIL.
      if (result == S_OK)
        result = FAILED(initialized) ? initialized : E_FAIL;
    }
  }
  // The element is handed out even when filling it failed, so callers have to look at the returned
  // code.
  out = element;
  return result;
}
