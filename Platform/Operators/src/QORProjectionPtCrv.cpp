// Projection of a point onto a curve.
#include "QORProjectionPtCrv.h"

#include "QORCartesianPoint.h"
#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"
#include "QORPointOnCurve.h"

#include <Extrema_ExtPC.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

QOR_IMPLEMENT_CLASS(QORProjectionPtCrv, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

struct Foot {
  double distance;
  double param; // on the asked curve
  gp_Pnt position;
};

// The feet of the perpendiculars from point to the inside of one piece (the work of
// GeomAPI_ProjectPointOnCurve, on the piece's adaptor so that p-curves are projected in 3D).
void PieceFeet(const gp_Pnt& point, const CurvePiece& piece, std::vector<Foot>& feet) {
  Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
  if (adaptor.IsNull())
    return;
  const double shift = ShiftOf(piece.curve);
  const double first = piece.low + shift, last = piece.high + shift;
  // Periodic curves are searched on a range starting in their first period.
  double offset = 0.0;
  if (adaptor->IsPeriodic() && adaptor->Period() > 0.0)
    offset = adaptor->Period() * std::floor(first / adaptor->Period());
  Extrema_ExtPC extrema(point, *adaptor, first - offset, last - offset);
  if (!extrema.IsDone())
    return;
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    const double k = extrema.Point(i).Parameter() + offset;
    if (!(k > first && k < last))
      continue;
    const gp_Pnt p = adaptor->Value(k);
    feet.push_back({point.Distance(p), piece.a * (k - shift) + piece.b, p});
  }
}

// The point of the asked curve at one end of the walked pieces (its start or its end).
Foot EndOf(const gp_Pnt& point, const CurvePiece& piece, bool atStart) {
  const bool low = (piece.sense > 0) == atStart;
  const double u = low ? piece.low : piece.high;
  const double shift = ShiftOf(piece.curve);
  Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
  const gp_Pnt p = adaptor->Value(u + shift);
  return {point.Distance(p), piece.a * u + piece.b, p};
}

} // namespace

QORProjectionPtCrv::QORProjectionPtCrv(QORGeoFactory* container,
                                       QORSoftwareConfiguration* configuration, QORPoint* point,
                                       QORCurve* curve, int skill)
    : QOROperator(container, configuration, nullptr, skill), _point(point), _curve(curve),
      _tolerance(ResolutionOf(container)) {}

QORProjectionPtCrv::~QORProjectionPtCrv() = default;

double QORProjectionPtCrv::GetDistance(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].distance : kNaN;
}

QORCrvParam QORProjectionPtCrv::GetParam(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? QORCrvParam(_solutions[i - 1].param)
                                               : QORCrvParam();
}

QORMathPoint QORProjectionPtCrv::GetPointCoordinates(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].position : NaNPoint();
}

QORPoint* QORProjectionPtCrv::GetPoint(int i) {
  if (i < 1 || i > GetNumberOfSolutions())
    return nullptr;
  Solution& solution = _solutions[i - 1];
  if (!solution.made) {
    QORGeoFactory* container = GetContainer();
    QORPoint* made = nullptr;
    if (_curve->GetContainer() == container)
      made = container->CreatePointOnCurve(_curve, solution.param);
    if (!made)
      made = container->CreateCartesianPoint(solution.position.GetX(), solution.position.GetY(),
                                             solution.position.GetZ());
    solution.made = made;
  }
  return solution.made.Ptr();
}

void QORProjectionPtCrv::ClearResults() { _solutions.clear(); }

int QORProjectionPtCrv::RunOperator() {
  if (!_point || !_curve || !(_tolerance >= 0.0) || !std::isfinite(_tolerance))
    return QORRunInvalidInput;
  const QORMathPoint origin = _point->GetPoint();
  std::vector<CurvePiece> pieces;
  if (!IsFinite(origin) || !CollectPieces(_curve, _curve->GetLimits(), pieces))
    return QORRunInvalidInput;
  const gp_Pnt p = ToGp(origin);
  std::vector<Foot> feet;
  for (const CurvePiece& piece : pieces)
    PieceFeet(p, piece, feet);
  std::sort(feet.begin(), feet.end(),
            [](const Foot& a, const Foot& b) { return a.distance < b.distance; });
  std::vector<Foot> kept;
  for (const Foot& foot : feet) {
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Foot& k) {
      return k.position.Distance(foot.position) <= Precision::Confusion();
    });
    if (!seen)
      kept.push_back(foot);
  }
  // An end counts when the point is next to it and no foot is nearer.
  const double nearestFoot = kept.empty() ? HUGE_VAL : kept.front().distance;
  const Foot ends[] = {EndOf(p, pieces.front(), true), EndOf(p, pieces.back(), false)};
  for (const Foot& end : ends) {
    if (end.distance > _tolerance || nearestFoot < end.distance)
      continue;
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Foot& k) {
      return k.position.Distance(end.position) <= Precision::Confusion();
    });
    if (!seen)
      kept.push_back(end);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Foot& a, const Foot& b) { return a.distance < b.distance; });
  for (const Foot& foot : kept)
    _solutions.push_back({foot.distance, foot.param, FromGp(foot.position), nullptr});
  return _solutions.empty() ? QORRunNoSolution : QORRunOk;
}

QORProjectionPtCrv* QORCreateProjection(QORGeoFactory* container,
                                        QORSoftwareConfiguration* configuration, QORPoint* point,
                                        QORCurve* curve, const QORMathDirection* direction,
                                        int skill) {
  if (!container || !point || !curve || direction)
    return nullptr;
  return new QORProjectionPtCrv(container, configuration, point, curve, skill);
}
