// Infinite line of 3D space.
#include "QORMathLine.h"

#include "QORMathConstants.h"

#include <cmath>

QORMathLine::QORMathLine(const QORMathPoint& origin, const QORMathVector& direction)
    : _origin(origin), _direction(direction) {}

QORMathPoint QORMathLine::EvalPoint(double t) const { return _origin + _direction * t; }

double QORMathLine::Project(const QORMathPoint& point) const {
  return (point - _origin) * _direction;
}

double QORMathLine::DistanceTo(const QORMathPoint& point) const {
  // The cross product with the unit direction is the perpendicular offset, without the
  // cancellation of subtracting the projection from the offset.
  return ((point - _origin) ^ _direction).Norm();
}

void QORMathLine::DistanceTo(const QORMathLine& other, double& distance, double& t,
                             int& diag) const {
  QORMathVector cross = _direction ^ other._direction;
  double sine = cross.Norm();
  QORMathVector offset = other._origin - _origin;
  if (sine <= QORFunctionEpsg) {
    distance = other.DistanceTo(_origin);
    t = 0.0;
    diag = DiagParallel;
    return;
  }
  // The common perpendicular is along cross; the closest point of this line solves
  // (origin + t·d − other point) ⟂ both directions, which gives Cramer's rule below.
  double squareSine = sine * sine;
  distance = std::fabs(offset * cross) / sine;
  t = ((offset ^ other._direction) * cross) / squareSine;
  diag = DiagGeneral;
}
