// Projection of a point onto a curve.
#include "QORProjectionPtCrv.h"

#include "QORCurve.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"

#include <Precision.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

QOR_IMPLEMENT_CLASS(QORProjectionPtCrv, QORClassPlain, QORPtCrvOperator, QORNullLateType,
                    "Operators")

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
  std::vector<CurveExtremum> extrema;
  InteriorExtrema(point, *adaptor, piece.low + shift, piece.high + shift, extrema);
  for (const CurveExtremum& extremum : extrema) {
    const double k = extremum.parameter;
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
    : QORPtCrvOperator(container, configuration, point, curve, ResolutionOf(container), skill) {}

QORProjectionPtCrv::~QORProjectionPtCrv() = default;

int QORProjectionPtCrv::RunOperator() {
  QORMathPoint origin;
  std::vector<CurvePiece> pieces;
  if (!ReadInputs(origin) || !CollectPieces(_curve, _curve->GetLimits(), pieces))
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
    AddSolution(foot.distance, foot.param, FromGp(foot.position));
  return GetNumberOfSolutions() == 0 ? QORRunNoSolution : QORRunOk;
}

QORProjectionPtCrv* QORCreateProjection(QORGeoFactory* container,
                                        QORSoftwareConfiguration* configuration, QORPoint* point,
                                        QORCurve* curve, const QORMathDirection* direction,
                                        int skill) {
  if (!container || !point || !curve || direction)
    return nullptr;
  return new QORProjectionPtCrv(container, configuration, point, curve, skill);
}
