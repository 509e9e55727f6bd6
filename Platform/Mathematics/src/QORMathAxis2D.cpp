// Axis system of the plane.
#include "QORMathAxis2D.h"

#include "QORMathDirection2D.h"

// Builds plane axis systems: the direction-based constructor derives the second axis from the
// first, while the explicit one stores its vectors as given, so IsDirect must test their cross
// product.
QORMathAxis2D::QORMathAxis2D() : _first(1.0, 0.0), _second(0.0, 1.0) {}

QORMathAxis2D::QORMathAxis2D(const QORMathPoint2D& origin, const QORMathVector2D& direction)
    : _origin(origin) {
  QORMathDirection2D first(direction);
  _first = first;
  _second = first.GetNormal();
}

QORMathAxis2D::QORMathAxis2D(const QORMathPoint2D& origin, const QORMathVector2D& first,
                             const QORMathVector2D& second)
    : _origin(origin), _first(first), _second(second) {}

bool QORMathAxis2D::IsDirect() const { return (_first ^ _second) > 0.0; }
