// Axis system of 3D space.
#include "QORMathAxis.h"

#include "QORMathDirection.h"

QORMathAxis::QORMathAxis() : _first(1.0, 0.0, 0.0), _second(0.0, 1.0, 0.0), _third(0.0, 0.0, 1.0) {}

QORMathAxis::QORMathAxis(const QORMathPoint& origin, const QORMathVector& direction)
    : _origin(origin) {
  QORMathDirection first(direction);
  QORMathDirection second = first.GetOrthogonalDirection();
  _first = first;
  _second = second;
  // Both are unit and orthogonal, so the cross product is unit: no renormalisation drift.
  _third = first ^ second;
}

QORMathAxis::QORMathAxis(const QORMathPoint& origin, const QORMathVector& first,
                         const QORMathVector& second, const QORMathVector& third)
    : _origin(origin), _first(first), _second(second), _third(third) {}

void QORMathAxis::SetDirections(const QORMathVector& first, const QORMathVector& second,
                                const QORMathVector& third) {
  _first = first;
  _second = second;
  _third = third;
}

bool QORMathAxis::IsDirect() const { return ((_first ^ _second) * _third) > 0.0; }
