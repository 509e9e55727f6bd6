// Infinite plane of 3D space.
#include "QORMathPlane.h"

#include "QORMathConstants.h"

QORMathPlane::QORMathPlane() : _second(0.0, 1.0, 0.0) {}

QORMathPlane::QORMathPlane(const QORMathPoint& origin, const QORMathVector& normal)
    : _origin(origin) {
  QORMathDirection unitNormal(normal);
  _first = unitNormal.GetOrthogonalDirection();
  _second = QORMathDirection(unitNormal ^ _first);
}

QORMathPlane::QORMathPlane(const QORMathPoint& origin, const QORMathVector& first,
                           const QORMathVector& second)
    : _origin(origin), _first(first), _second(second) {}

void QORMathPlane::GetDirections(QORMathDirection& first, QORMathDirection& second) const {
  first = _first;
  second = _second;
}

void QORMathPlane::SetDirections(const QORMathVector& first, const QORMathVector& second) {
  _first = QORMathDirection(first);
  _second = QORMathDirection(second);
}

QORMathDirection QORMathPlane::GetNormal() const { return QORMathDirection(_first ^ _second); }

void QORMathPlane::Project(const QORMathPoint& point, double& u, double& v) const {
  QORMathVector offset = point - _origin;
  double b1 = offset * _first;
  double b2 = offset * _second;
  double c = _first * _second;
  // Gram system [1 c; c 1] (u, v) = (b1, b2); its determinant 1 − c² is the squared sine of the
  // angle between the directions, computed from the cross product to keep accuracy near parallel.
  double sine = (_first ^ _second).Norm();
  if (sine <= QORFunctionEpsg) {
    u = b1;
    v = 0.0;
    return;
  }
  double determinant = sine * sine;
  u = (b1 - c * b2) / determinant;
  v = (b2 - c * b1) / determinant;
}

QORMathPoint QORMathPlane::EvalPoint(double u, double v) const {
  return _origin + _first * u + _second * v;
}

double QORMathPlane::DistanceTo(const QORMathPoint& point) const {
  return (point - _origin) * GetNormal();
}
