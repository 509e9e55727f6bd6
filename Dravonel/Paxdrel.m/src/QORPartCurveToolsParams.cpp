// Curve tools: inversion of curves and p-curves, the parameter of a point on a curve, NURBS
// pieces between two parameters, and the intersection classes of revolution profiles and ruled
// generatrices.
#include "QORPartCurveTools.h"

#include "QORCartesianPoint.h"
#include "QORConvertCrvToNurbsCrv.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORIExchangeProperty.h"
#include "QORInclusionPtCrv.h"
#include "QORIntersectionCrvCrv.h"
#include "QORLine.h"
#include "QORNurbsCurve.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPartCurveToolsSupport.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORProjectionPtCrv.h"
#include "QORSoftwareConfiguration.h"
#include "QORUnicodeString.h"

#include <algorithm>
#include <cmath>

using QORPartCurveToolsSupport::ScopedOperator;
using QORPartCurveToolsSupport::ToleranceOf;

namespace {

// The file name the fixed rethrows of the curve tools give.
constexpr const char* kRethrowFile = "QORPartCurveTools";
// SplitNurbs snaps the bounds onto knots within this many container tolerances.
constexpr double kSnapFactor = 5.0;
// The curve-curve test tells an end from an inside point at this many resolutions.
constexpr double kCurveEndFactor = 2.0;

// The identifier of an element's exchange property; 0 without one.
int IdOf(QORBaseUnknown* object) {
  QORIExchangeProperty_var property(object);
  int id = 0;
  // A failed GetId must not let a half-written value reach a message, so the identifier goes back
  // to 0.
  if (property && property->GetId(&id) != S_OK)
    id = 0;
  return id;
}

// The export messages of these operations go from sink level 2 up.
QORExchangeErr* ExportSink() {
  QORExchangeErr* sink = GetExchangeErr();
  return sink && sink->GetCurLevel() >= QORPartMessageLevel::kErrors ? sink : nullptr;
}

void SendWithId(const char* key, QORBaseUnknown* object) {
  if (QORExchangeErr* sink = ExportSink())
    sink->PutMsgPard(QORIExchangeProperty_var(object).Ptr(), key, QORPartCatalog::kExport,
                     QORPartMessageLevel::kErrors, IdOf(object));
}

// The parameters go in the order method, then file name; the first argument of PutMsgPars must
// match the size of the array.
void SendProblemInMethod(const char* method) {
  if (QORExchangeErr* sink = ExportSink()) {
    const QORUnicodeString parameters[] = {QORUnicodeString(method),
                                           QORUnicodeString(kRethrowFile)};
    sink->PutMsgPars(2, parameters, "QORPartExpElement.Warning.PbInMethod",
                     QORPartCatalog::kExport);
  }
}

QORSoftwareConfiguration_var FreshConfiguration() {
  return QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
}

// One try of the parameter ladder: which operator, the tolerance it is given (none: the
// projection's own), the bound the nearest solution must stay below, and its trace.
struct LadderTry {
  bool inclusion;
  double toleranceFactor; // x f; 0 leaves the projection at the modeler's tolerance
  double boundFactor;     // x f
  const char* trace;
};

const LadderTry kLadder[] = {
    {false, 0.0, 1.0, "Projection du point: essai a la tolerance modeleur\n"},
    {false, 1.0, 1.0, "Projection du point: essai a la tolerance fichier\n"},
    {true, 10.0, 10.0, "Inclusion du point a 10 fois la tolerance fichier\n"},
    {false, 50.0, 50.0, "Projection du point: essai a la tolerance fichier\n"},
    {true, 100.0, 100.0, "Inclusion du point a 100 fois la tolerance fichier\n"},
};

// Runs one try; true with the nearest solution's parameter when it lies below the try's bound.
// Solutions are read as values: no solution point is made in the container.
template <class Operator>
bool NearestBelow(Operator& op, const char* countTrace, double bound, double& param, int& count) {
  op.Run();
  count = op.GetNumberOfSolutions();
  PartTracePrint(6, countTrace, count);
  int nearest = 0;
  // Solutions are numbered from 1, and 0 means none so far. The strict comparison keeps the first
  // of equally near solutions: distances 0.3, 0.1 and 0.1 select number 2.
  for (int i = 1; i <= count; ++i)
    if (nearest == 0 || op.GetDistance(i) < op.GetDistance(nearest))
      nearest = i;
  // The bound itself is refused: with a bound of 0.01, a solution at exactly 0.01 fails. param is
  // untouched on this path.
  if (nearest == 0 || !(op.GetDistance(nearest) < bound))
    return false;
  param = op.GetParam(nearest).GetParam();
  return true;
}

} // namespace

// --- Inversion -----------------------------------------------------------------------------------

int QORPartCurveTools::Invert(QORCurve*& curve, QORGeoFactory* container) {
  // Returns 0 with curve pointing to the new inverted curve, or 1 with the caller's curve kept. An
  // exception is reported and then thrown on, so callers must expect both ways of failing.
  if (!container || !curve)
    return 1;
  // The limits are read before the conversion because the NURBS form may be parametrized
  // otherwise; they are imposed on the form below.
  const QORCrvLimits limits = curve->GetLimits();
  const double p0 = limits.GetStart(), p1 = limits.GetEnd();
  ScopedOperator<QORConvertCrvToNurbsCrv> converter(CreateConvertCrvToNurbsCrv(curve, 0));
  if (!converter || converter->Run() != QORRunOk) {
    SendWithId("QORPartExpElement.Warning.EchecConvertCrvToNurbsCrv", curve);
    return 1;
  }
  try {
    QORNurbsCurve* nurbs = converter->GetNurbsCurve();
    QORFrFNurbsMultiForm form(FreshConfiguration().Ptr(), nurbs, nullptr,
                              *container->GetTolerance());
    // The conversion is only the way to the multi-form: it goes at once.
    container->Remove(nurbs);
    if (!form.IsValid())
      return 1;
    // The range is set before the inversion so that the reversed curve runs over the same interval
    // as the original, and parameters kept elsewhere stay within its limits.
    form.SetParameterRange(p0, p1);
    form.Invert();
    QORNurbsCurve* inverted = form.CreateNurbsCurve(container);
    if (!inverted)
      return 1;
    const QORCrvLimits made = inverted->GetLimits();
    // The larger drift of the two ends is compared with the container tolerance: limits 0 to 10
    // that come back as 0 to 10.002 give 0.002. A larger drift only sends a warning; the inverted
    // curve is still used.
    const double shift = std::max(std::fabs(made.GetStart() - p0), std::fabs(made.GetEnd() - p1));
    if (!(shift <= ToleranceOf(container)))
      SendWithId("QORPartExpElement.Warning.EchecParametrizationOfMultiform", inverted);
    // The original goes only when its replacement exists, and the caller's pointer is then moved
    // to the new curve. Other pointers to the old curve are no longer valid.
    container->Remove(curve);
    curve = inverted;
    return 0;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // The converter is declared outside the try block and is still held here, so it is released
    // before the error is thrown on.
    converter.Reset();
    SendProblemInMethod("Invert");
    // No return follows, so the function relies on Throw not coming back.
    error->Throw(kRethrowFile, __LINE__);
  }
}

// Follows the same contract as the curve version, with one difference: a p-line keeps its object,
// while another p-curve is removed and replaced by a new one.
int QORPartCurveTools::Invert(QORPCurve*& pcurve, QORGeoFactory* container) {
  if (!pcurve || !container)
    return 1;
  try {
    // A p-line is reversed in place.
    if (auto* pline = dynamic_cast<QORPLine*>(pcurve)) {
      // Swapping the end points reverses the line without any NURBS form, and the caller's pointer
      // stays the same.
      QORSurParam start, end;
      pline->GetPoints(start, end);
      return pline->SetPoints(end, start) ? 0 : 1;
    }
    const QORCrvLimits limits = pcurve->GetLimits();
    QORFrFNurbsMultiForm form(FreshConfiguration().Ptr(), static_cast<const QORPCurve*>(pcurve),
                              nullptr, *container->GetTolerance());
    if (!form.IsValid())
      return 1;
    form.SetParameterRange(limits.GetStart(), limits.GetEnd());
    form.Invert();
    // The inverted p-curve is built on the support of the old one, which is why it must be made
    // before the old one is removed.
    QORPNurbs* inverted = form.CreatePNurbs(container, pcurve->GetSupport());
    if (!inverted)
      return 1;
    container->Remove(pcurve);
    pcurve = inverted;
    return 0;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "Problem in method Invert of class object QORPartCurveTools");
    SendWithId("QORPartExpElement.Warning.EchecParametrizationOfMultiform", pcurve);
    SendProblemInMethod("Invert (PCurve)");
    error->Throw(kRethrowFile, __LINE__);
  }
}

// --- The parameter of a point --------------------------------------------------------------------

int QORPartCurveTools::GetCrvParam(QORCurve* curve, const double* point, double fileTolerance,
                                   double& param) {
  // Tries the ladder from the strictest step to the loosest and stops at the first accepted
  // solution. param is written only on success, with return 0. Exceptions are not passed on: they
  // end in return 1.
  if (!curve || !curve->GetContainer())
    return 1;
  QORGeoFactory* container = curve->GetContainer();
  QOR_var<QORCartesianPoint> made;
  // The point made here is the only object the ladder adds to the container.
  auto removeMade = [&] {
    if (made)
      container->Remove(made.Ptr());
  };
  try {
    // A null point is taken as the origin.
    made = container->CreateCartesianPoint(point ? point[0] : 0.0, point ? point[1] : 0.0,
                                           point ? point[2] : 0.0);
    if (!made)
      return 1;
    QORSoftwareConfiguration_var configuration = FreshConfiguration();
    // One projection serves the three projection tries, and its tolerance is changed between them.
    // If it cannot be created, only the inclusion tries are left.
    ScopedOperator<QORProjectionPtCrv> projection(
        QORCreateProjection(container, configuration.Ptr(), made.Ptr(), curve, nullptr, 1));
    const int last = static_cast<int>(sizeof(kLadder) / sizeof(kLadder[0])) - 1;
    for (int index = 0; index <= last; ++index) {
      const LadderTry& step = kLadder[index];
      PartTracePut(6, step.trace);
      double found = 0.0;
      int count = 0;
      bool accepted = false;
      if (step.inclusion) {
        // The inclusion receives its tolerance at creation, so each inclusion try needs an
        // operator of its own.
        ScopedOperator<QORInclusionPtCrv> inclusion(
            QORCreateInclusion(container, configuration.Ptr(), made.Ptr(), curve,
                               step.toleranceFactor * fileTolerance, 1));
        if (inclusion)
          accepted = NearestBelow(*inclusion.Get(), "Nb inclusions du point = %d\n",
                                  step.boundFactor * fileTolerance, found, count);
      } else if (projection) {
        if (step.toleranceFactor > 0.0)
          projection->SetTolerance(step.toleranceFactor * fileTolerance);
        accepted = NearestBelow(*projection.Get(), "Nb projections du point = %d\n",
                                step.boundFactor * fileTolerance, found, count);
      }
      // With a file tolerance of 0.01, a nearest solution at distance 0.03 is refused by the first
      // two tries and can be accepted by the third, whose bound is 0.1.
      if (accepted) {
        param = found;
        removeMade();
        return 0;
      }
      // count belongs to the last try alone. If that try found solutions that were all too far,
      // the function still returns 1 but leaves no trace here.
      if (index == last && count == 0)
        PartTracePut(4, "<E> Unable to determine start parameter of BSpline.\n");
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Problem in method QORPartCurveTools::GetCrvParam");
  }
  // Failed ladders and caught exceptions both come through here, so the temporary point is removed
  // on these paths too.
  removeMade();
  return 1;
}

// --- NURBS pieces --------------------------------------------------------------------------------

void QORPartCurveTools::GetNearestKnot(const QORFrFNurbsMultiForm* holder, double parameter,
                                       double& knot, double& offset, double& absOffset) const {
  // On every early return the outputs keep the caller's values, so the caller must initialize them
  // to something that means no knot.
  if (!holder)
    return;
  const QORKnotVector knots = holder->GetKnotVector();
  const int arc = knots.SearchArcFromParameter(parameter);
  if (!knots.IsValid() || arc < 1)
    return;
  // Arc n lies between knots n and n + 1, counted from 1. With knots 0, 1 and 3, parameter 2 is in
  // arc 2, halfway between 1 and 3; the tie gives knot 3, offset -1 and absOffset 1.
  const double lower = knots.GetKnotValue(arc), upper = knots.GetKnotValue(arc + 1);
  // The upper end of the arc wins a tie.
  knot = std::fabs(parameter - lower) < std::fabs(upper - parameter) ? lower : upper;
  offset = parameter - knot;
  absOffset = std::fabs(offset);
}

int QORPartCurveTools::SplitNurbs(QORNurbsCurve* curve, double t0, double t1, int closedAllowed,
                                  QORNurbsCurve*& piece) {
  // Cleared first so that each failure return leaves the caller with a null piece.
  piece = nullptr;
  if (!curve || !curve->GetContainer())
    return 1;
  QORGeoFactory* container = curve->GetContainer();
  try {
    QORFrFNurbsMultiForm form(FreshConfiguration().Ptr(), curve, nullptr,
                              *container->GetTolerance());
    if (!form.IsValid())
      return 1;
    // The same distance decides whether the curve counts as closed and whether a bound is moved: a
    // tolerance of 0.001 gives 0.005.
    const double snap = kSnapFactor * ToleranceOf(container);
    if (!closedAllowed && form.IsClosed(snap))
      return 1;
    // Snapping avoids a tiny arc beside a knot. With a snap of 0.005, a bound of 2.003 becomes
    // knot 2, and bounds 1.998 and 2.003 both become 2, which makes the interval empty. The bounds
    // are local copies, so the caller's values do not change.
    for (double* bound : {&t0, &t1}) {
      // The infinite distance means that no snapping takes place when GetNearestKnot finds no arc.
      double knot = 0.0, offset = 0.0, distance = HUGE_VAL;
      GetNearestKnot(&form, *bound, knot, offset, distance);
      if (distance <= snap)
        *bound = knot;
    }
    // Never the unrestricted curve: an empty interval or refused limits give nothing.
    if (!(t0 != t1) || !form.Relimit(t0, t1))
      return 1;
    // The piece is a new curve in the container of the source curve, which is not removed.
    piece = form.CreateNurbsCurve(container);
    return piece ? 0 : 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Problem in method QORPartCurveTools::SplitNurbs");
    piece = nullptr;
    return 1;
  }
}

// --- Intersection classes ------------------------------------------------------------------------

int QORPartCurveTools::IsCurveIntersectingAxis(QORCurve* curve, QORLine* axis,
                                               QORGeoFactory* container, double& param) {
  // Returns -1 when the intersection cannot be computed. One or two points give 1 or 2 if they all
  // lie at the ends of the curve, and 3 as soon as one lies inside.
  if (!curve || !axis || !container)
    return -1;
  try {
    ScopedOperator<QORIntersectionCrvCrv> intersection(
        QORCreateIntersection(FreshConfiguration().Ptr(), curve, axis, 0));
    if (!intersection || intersection->Run() != QORRunOk)
      return -1;
    const int count = intersection->GetNumberOfPoints();
    // Other counts are shifted by one, so three points give 4 and the value 3 stays reserved for
    // an inside point. No point at all gives 1, like a single contact at an end.
    if (count != 1 && count != 2)
      return count + 1;
    const double tolerance = ToleranceOf(container);
    const QORMathPoint start = curve->GetStartPoint(), end = curve->GetEndPoint();
    int result = count;
    double inside = 0.0;
    for (int i = 1; i <= count; ++i) {
      const QORMathPoint p = intersection->GetPoint(i);
      // Inside means at least one tolerance away from both ends. The distance is measured in
      // space, not in parameters.
      if (p.DistanceTo(start) >= tolerance && p.DistanceTo(end) >= tolerance) {
        result = 3;
        // If two points lie inside, the later one in the operator's order supplies the parameter.
        inside = intersection->GetParamOnFirst(i);
      }
    }
    // param is written only for class 3; for the other classes the caller's value stays.
    if (result == 3)
      param = inside;
    return result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans QORPartCurveTools::IsCurveIntersectingAxis");
    return -1;
  }
}

int QORPartCurveTools::IsCurveIntersectingCurve(QORCurve* first, QORCurve* second,
                                                QORGeoFactory* container) {
  if (!first || !second || !container)
    return -1;
  try {
    ScopedOperator<QORIntersectionCrvCrv> intersection(
        QORCreateIntersection(FreshConfiguration().Ptr(), first, second, 0));
    if (!intersection || intersection->Run() != QORRunOk)
      return -1;
    const int count = intersection->GetNumberOfPoints();
    // No point gives 0, and several points give their number. Only a single point needs the end
    // test, so a result of 2 means either two points or one point inside a curve.
    if (count != 1)
      return count;
    // This test uses the container's resolution, not its tolerance as the axis test does, so the
    // two functions can judge the same contact differently.
    const double tolerance = kCurveEndFactor * container->GetResolution();
    const QORMathPoint p = intersection->GetPoint(1);
    auto inside = [&](const QORCurve* curve) {
      return p.DistanceTo(curve->GetStartPoint()) >= tolerance &&
             p.DistanceTo(curve->GetEndPoint()) >= tolerance;
    };
    // Lying inside one of the curves is enough: the end of one curve touching the middle of the
    // other gives 2, while two curves that meet end to end give 1.
    return inside(first) || inside(second) ? 2 : 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans QORPartCurveTools::IsCurveIntersectingCurve");
    return -1;
  }
}
