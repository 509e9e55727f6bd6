// Unit vector of the plane: directions of 2D lines and axes.
#pragma once

#include "QORMathVector2D.h"

/// A QORMathVector2D of length 1. Every constructor and setter normalises its input: a zero
/// vector becomes (1, 0), and an input with a NaN or infinite coordinate becomes (NaN, NaN). The
/// in-place vector operations that would break the unit length are removed.
class QORMathDirection2D : public QORMathVector2D {
public:
  /// The direction (1, 0).
  QORMathDirection2D();
  /// The direction of (x, y), normalised as described on the class.
  QORMathDirection2D(double x, double y);
  /// The direction of vector, normalised as described on the class.
  explicit QORMathDirection2D(const QORMathVector2D& vector);

  /// Replaces the direction by that of (x, y), normalised as described on the class.
  void SetCoord(double x, double y);
  /// This direction turned a quarter turn counter-clockwise: (−y, x).
  QORMathDirection2D GetNormal() const;

  /// Removed: the result would not have unit length. Convert to QORMathVector2D first.
  QORMathDirection2D& operator+=(const QORMathVector2D&) = delete;
  QORMathDirection2D& operator-=(const QORMathVector2D&) = delete;
  QORMathDirection2D& operator*=(double) = delete;
  QORMathDirection2D& operator/=(double) = delete;
};
