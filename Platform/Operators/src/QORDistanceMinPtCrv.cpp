// Smallest distance from a point to a piece of a curve.
#include "QORDistanceMinPtCrv.h"

#include "QORCurve.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"

#include <limits>

using namespace QOROperatorKernel;

// Finds the point of a curve nearest to a given point, with its distance and curve parameter.
// RunOperator cuts the curve into pieces within the limits, measures the point against each and
// keeps the best. _solved is set last, after a finite distance is known.
QOR_IMPLEMENT_CLASS(QORDistanceMinPtCrv, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORDistanceMinPtCrv::QORDistanceMinPtCrv(QORGeoFactory* container,
                                         QORSoftwareConfiguration* configuration, QORPoint* point,
                                         QORCurve* curve, int skill)
    : QOROperator(container, configuration, nullptr, skill), _point(point), _curve(curve),
      _distance(kNaN), _foot(NaNPoint()) {}

QORDistanceMinPtCrv::~QORDistanceMinPtCrv() = default;

void QORDistanceMinPtCrv::SetPoint(QORPoint* point) { _point = point; }

void QORDistanceMinPtCrv::SetLimits(const QORCrvLimits& limits) { _limits = limits; }

void QORDistanceMinPtCrv::ClearResults() {
  _solved = false;
  _distance = kNaN;
  _foot = NaNPoint();
  _param = 0.0;
}

int QORDistanceMinPtCrv::RunOperator() {
  if (!_point || !_curve)
    return QORRunInvalidInput;
  const QORMathPoint origin = _point->GetPoint();
  std::vector<CurvePiece> pieces;
  // Limits given through SetLimits win; while they are empty the curve's own current limits apply.
  if (!IsFinite(origin) ||
      !CollectPieces(_curve, _limits.IsEmpty() ? _curve->GetLimits() : _limits, pieces))
    return QORRunInvalidInput;
  const gp_Pnt p = ToGp(origin);
  double best = std::numeric_limits<double>::infinity();
  for (const CurvePiece& piece : pieces) {
    Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
    if (adaptor.IsNull())
      return QORRunInvalidInput;
    const double shift = ShiftOf(piece.curve);
    double k = 0.0;
    // The piece's range is moved by shift into the adaptor's parameters, so the k that comes back
    // is shifted too.
    const double d = DistanceToCurve(p, *adaptor, piece.low + shift, piece.high + shift, k);
    if (d < best) {
      best = d;
      // Undoes the shift, then applies the piece's linear map: with shift 2, a -1 and b 10, k = 5
      // gives -1 * (5 - 2) + 10 = 7.
      _param = piece.a * (k - shift) + piece.b;
      _foot = FromGp(adaptor->Value(k));
    }
  }
  if (!std::isfinite(best))
    return QORRunKernelFailure;
  _distance = best;
  _solved = true;
  return QORRunOk;
}

QORDistanceMinPtCrv* QORCreateDistanceMin(QORGeoFactory* container,
                                          QORSoftwareConfiguration* configuration, QORPoint* point,
                                          QORCurve* curve, int skill) {
  // Only the curve is required here; the point may follow through SetPoint, and a run without it
  // answers invalid input.
  if (!curve)
    return nullptr;
  return new QORDistanceMinPtCrv(container, configuration, point, curve, skill);
}
