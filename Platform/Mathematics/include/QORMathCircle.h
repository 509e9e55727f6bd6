// Circle of 3D space with its own parameterisation: arcs of sketches and of edges.
#pragma once

#include "QORMathDirection.h"
#include "QORMathPoint.h"

/// A circle of centre C and radius r in the plane of two orthonormal directions d1, d2. Its
/// points are C + r·(cos θ·d1 + sin θ·d2), where the angle θ is measured from d1 towards d2.
/// The circle's parameter t maps to the angle by θ = start + scale·t: scale converts the
/// parameter unit to radians and start is the angle at t = 0. With scale 1 and start 0 the
/// parameter is the angle itself.
class QORMathCircle {
public:
  /// The unit circle around the origin in the XY plane, scale 1, start 0.
  QORMathCircle();
  /// d1 = first normalised (zero gives X); d2 = the part of second orthogonal to d1, normalised.
  /// When second is zero or parallel to d1, d2 is derived from d1 by the frame rule of
  /// QORMathDirection::GetOrthogonalDirection. The radius, scale and start are kept as given: a
  /// negative radius puts every point on the opposite side of the centre, a zero scale makes
  /// every parameter the same point (and Project fail).
  QORMathCircle(const QORMathPoint& centre, const QORMathVector& first, const QORMathVector& second,
                double radius, double scale = 1.0, double start = 0.0);

  /// The centre and the orthonormal directions d1, d2.
  const QORMathPoint& GetCenter() const { return _centre; }
  const QORMathDirection& GetFirstDirection() const { return _first; }
  const QORMathDirection& GetSecondDirection() const { return _second; }
  /// d1 ^ d2, the axis around which θ turns counter-clockwise.
  QORMathDirection GetNormal() const;
  /// The radius, scale and start as given at construction.
  double GetRadius() const { return _radius; }
  double GetParameterScale() const { return _scale; }
  double GetParameterStart() const { return _start; }

  /// Parameter of the orthogonal projection of point on the circle: t = (θ − start) / scale,
  /// with θ in [0, 2π) the angle of the point around the axis. Returns false and leaves t
  /// unchanged when the point is on the axis (closer than QORFunctionEpsilon to it, where the
  /// angle is undefined), when the scale is zero or when an input is NaN.
  bool Project(const QORMathPoint& point, double& t) const;
  /// The point of parameter t.
  QORMathPoint EvalPoint(double t) const;

private:
  QORMathPoint _centre;
  QORMathDirection _first;
  QORMathDirection _second;
  double _radius = 1.0;
  double _scale = 1.0;
  double _start = 0.0;
};
