// A circle of the exchange model.
#include "QORExchangeModelCircle.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelNumerics.h"
#include "QORMathConstants.h"

#include <cmath>

// The circle is a frame plus a radius, and its parameter is the angle in radians from the frame's
// x axis towards its y axis. Evaluate and Project must agree on that convention, since one maps an
// angle to a point and the other a point back to an angle.
QOR_IMPLEMENT_CLASS(QORExchangeModelCircle, QORClassPlain, QORExchangeModelCurve, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelCircle::SetCircle(const QORMathPoint& centre, const QORMathVector& normal,
                                       const QORMathVector& reference, double radius) {
  // Written as a negation so that NaN fails too, along with zero and negative radii.
  if (!(radius > 0.0) || !std::isfinite(radius))
    return false;
  // The frame is built in a local first, so a rejected axis leaves the existing circle unchanged.
  QORExchangeModelFrame frame;
  if (!frame.Set(centre, normal, reference))
    return false;
  _frame = frame;
  _radius = radius;
  return true;
}

bool QORExchangeModelCircle::Evaluate(double t, int order, QORMathVector* d) const {
  // The caller's array must hold order + 1 vectors: the point, then the derivatives asked for.
  // With radius 2 and t = pi/2 they are origin + 2y, -2x and -2y.
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(t))
    return false;
  const double c = std::cos(t), s = std::sin(t);
  d[0] = _frame.At(_radius * c, _radius * s, 0.0);
  if (order >= 1)
    d[1] = _frame.x * (-_radius * s) + _frame.y * (_radius * c);
  if (order >= 2)
    d[2] = _frame.x * (-_radius * c) + _frame.y * (-_radius * s);
  return true;
}

const IID& QORExchangeModelCircle::TypedInterface() const { return IID_QORIExchangeCircle; }

bool QORExchangeModelCircle::NaturalRange(double& start, double& end) const {
  start = 0.0;
  end = QOR2PI;
  return true;
}

bool QORExchangeModelCircle::Project(const QORMathPoint& point, double& t) const {
  double start = 0.0, end = 0.0;
  if (!IsValid() || !GetRange(start, end))
    return false;
  // Only the in-plane components count, so height above the circle's plane is ignored. A point on
  // the axis is equally far from the whole circle and has no angle to return.
  const QORMathVector w = point - _frame.origin;
  const double a = w * _frame.x, b = w * _frame.y;
  if (std::isnan(a) || std::isnan(b) || (a == 0.0 && b == 0.0))
    return false;
  // atan2 answers in [-pi, pi], and fmod keeps the sign of its argument, hence the added turn and
  // second fmod. With start 0, -pi/2 becomes 3pi/2.
  double angle = std::atan2(b, a);
  // Bring the angle into [start, start + 2 pi), then clamp to the arc's nearer end.
  angle = start + std::fmod(std::fmod(angle - start, QOR2PI) + QOR2PI, QOR2PI);
  // For an arc from 0 to pi/2, an angle of pi is pi/2 past the end and pi short of the start, so
  // it goes to the end; 7pi/4 goes to the start. A tie goes to the end.
  if (angle > end) {
    const double toEnd = angle - end, toStart = start + QOR2PI - angle;
    angle = toEnd <= toStart ? end : start;
  }
  t = angle;
  return true;
}

HRESULT QORExchangeModelCircle::GetCircleData(double* centre, double* normal, double* radius) {
  if (!centre || !normal || !radius)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(centre);
  _frame.z.GetCoord(normal);
  *radius = _radius;
  return S_OK;
}

HRESULT QORExchangeModelCircle::GetPointAtParam(int count, const double* params, double* points) {
  if (count < 0 || (count > 0 && (!params || !points)))
    return E_INVALIDARG;
  // A count of zero succeeds even with null arrays. If a parameter fails, the points before it
  // have already been written.
  for (int i = 0; i < count; ++i) {
    QORMathVector d[1];
    if (!Evaluate(params[i], 0, d))
      return E_FAIL;
    QORExchangeModelNumerics::Write(d[0], points + 3 * i);
  }
  return S_OK;
}
