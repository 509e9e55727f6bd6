// Circle of 3D space with its own parameterisation.
#include "QORMathCircle.h"

#include "QORMathConstants.h"

#include <cmath>

QORMathCircle::QORMathCircle() : _second(0.0, 1.0, 0.0) {}

QORMathCircle::QORMathCircle(const QORMathPoint& centre, const QORMathVector& first,
                             const QORMathVector& second, double radius, double scale, double start)
    : _centre(centre), _first(first), _radius(radius), _scale(scale), _start(start) {
  QORMathVector along;
  QORMathVector ortho;
  second.OrthoComponents(_first, along, ortho);
  // Compared with the length of second, so that a short but valid second direction is kept;
  // a NaN goes through so that the fault shows in the directions.
  double orthoLength = ortho.Norm();
  if (orthoLength > QORFunctionEpsg * second.Norm() || std::isnan(orthoLength)) {
    _second = QORMathDirection(ortho);
    return;
  }
  _second = _first.GetOrthogonalDirection();
}

QORMathDirection QORMathCircle::GetNormal() const { return QORMathDirection(_first ^ _second); }

bool QORMathCircle::Project(const QORMathPoint& point, double& t) const {
  QORMathVector offset = point - _centre;
  double x = offset * _first;
  double y = offset * _second;
  if (!(std::hypot(x, y) > QORFunctionEpsilon) || !(_scale != 0.0) || !std::isfinite(_start))
    return false;
  double angle = std::atan2(y, x);
  if (angle < 0.0)
    angle += QOR2PI;
  // A tiny negative angle plus 2π rounds to 2π itself, which belongs to the start of the turn.
  if (angle >= QOR2PI)
    angle = 0.0;
  double parameter = (angle - _start) / _scale;
  if (std::isnan(parameter))
    return false;
  t = parameter;
  return true;
}

QORMathPoint QORMathCircle::EvalPoint(double t) const {
  double angle = _start + _scale * t;
  return _centre + (_first * std::cos(angle) + _second * std::sin(angle)) * _radius;
}
