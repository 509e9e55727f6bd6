// Axis system of 3D space: an origin and three directions, the local frame of features.
#pragma once

#include "QORMathPoint.h"
#include "QORMathVector.h"

/// An origin and three directions. The constructor from one direction derives an orthonormal
/// right-handed frame; the constructor and setters taking the directions themselves keep them
/// exactly as given (not normalised, not made orthogonal), so that a frame read from a file is
/// reproduced as it was written. IsDirect tells the caller which kind it holds.
class QORMathAxis {
public:
  /// Origin (0, 0, 0), directions X, Y, Z.
  QORMathAxis();
  /// First direction = direction normalised (a zero direction gives X, a NaN coordinate gives
  /// NaN directions); second = the world axis least aligned with the first (X, Y, Z first on a
  /// tie) made orthogonal to it by Gram-Schmidt and normalised; third = first ^ second. The frame
  /// is orthonormal and right-handed: an axis along Z gets X and Y, one along X gets Y and Z.
  QORMathAxis(const QORMathPoint& origin, const QORMathVector& direction);
  /// The origin and the three directions exactly as given.
  QORMathAxis(const QORMathPoint& origin, const QORMathVector& first, const QORMathVector& second,
              const QORMathVector& third);

  /// The origin and the three directions, as stored.
  const QORMathPoint& GetOrigin() const { return _origin; }
  const QORMathVector& GetFirstDirection() const { return _first; }
  const QORMathVector& GetSecondDirection() const { return _second; }
  const QORMathVector& GetThirdDirection() const { return _third; }
  /// Replaces the origin.
  void SetOrigin(const QORMathPoint& origin) { _origin = origin; }
  /// Replaces one direction, exactly as given (the other two are not adjusted).
  void SetFirstDirection(const QORMathVector& direction) { _first = direction; }
  void SetSecondDirection(const QORMathVector& direction) { _second = direction; }
  void SetThirdDirection(const QORMathVector& direction) { _third = direction; }
  /// Replaces the three directions, exactly as given.
  void SetDirections(const QORMathVector& first, const QORMathVector& second,
                     const QORMathVector& third);

  /// True when (first ^ second) * third > 0: the directions form a right-handed system. False
  /// for a left-handed or degenerate (coplanar, zero or NaN) system.
  bool IsDirect() const;

private:
  QORMathPoint _origin;
  QORMathVector _first;
  QORMathVector _second;
  QORMathVector _third;
};
