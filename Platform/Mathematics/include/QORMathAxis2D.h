// Axis system of the plane: an origin and two directions, the local frame of 2D sketches.
#pragma once

#include "QORMathPoint2D.h"
#include "QORMathVector2D.h"

/// An origin and two directions. The constructor from one direction derives the second as its
/// counter-clockwise normal; the constructor and setters taking both keep them exactly as given.
class QORMathAxis2D {
public:
  /// Origin (0, 0), directions (1, 0) and (0, 1).
  QORMathAxis2D();
  /// First = direction normalised (zero gives (1, 0), a NaN coordinate gives NaN directions);
  /// second = first turned a quarter turn counter-clockwise.
  QORMathAxis2D(const QORMathPoint2D& origin, const QORMathVector2D& direction);
  /// The origin and the two directions exactly as given.
  QORMathAxis2D(const QORMathPoint2D& origin, const QORMathVector2D& first,
                const QORMathVector2D& second);

  /// The origin and the two directions, as stored.
  const QORMathPoint2D& GetOrigin() const { return _origin; }
  const QORMathVector2D& GetFirstDirection() const { return _first; }
  const QORMathVector2D& GetSecondDirection() const { return _second; }
  /// Replaces the origin.
  void SetOrigin(const QORMathPoint2D& origin) { _origin = origin; }
  /// Replaces one direction, exactly as given (the other is not adjusted).
  void SetFirstDirection(const QORMathVector2D& direction) { _first = direction; }
  void SetSecondDirection(const QORMathVector2D& direction) { _second = direction; }

  /// True when first ^ second > 0 (second counter-clockwise from first); false for a clockwise,
  /// degenerate or NaN system.
  bool IsDirect() const;

private:
  QORMathPoint2D _origin;
  QORMathVector2D _first;
  QORMathVector2D _second;
};
