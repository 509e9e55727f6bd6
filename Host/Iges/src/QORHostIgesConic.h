// The hyperbola or parabola of an IGES conic arc's equation, in the arc's definition plane.
#pragma once

#include <gp_XY.hxx>

/// A conic arc's parent hyperbola or parabola read from the coefficients of
/// A x^2 + B xy + C y^2 + D x + E y + F = 0 and its start and end points, as the exchange
/// model's kinds are parametrised:
/// - hyperbola: P(t) = O + a cosh t X + b sinh t Y, X the transverse direction towards the
///   branch of the arc;
/// - parabola: P(t) = O + t^2 / (4 f) X + t Y, O the vertex, X the axis towards the focus, f the
///   focal distance (t is the coordinate along Y).
/// Y is X turned by a quarter either way, chosen so that the arc runs from start (t = start) to
/// end (t = end > start). The values are in the definition plane's (x, y) coordinates.
struct QORHostIgesConic {
  gp_XY origin;
  gp_XY x;
  gp_XY y;
  /// Semi-axes of a hyperbola; a is the focal distance of a parabola (b unused).
  double a = 0.0;
  double b = 0.0;
  double start = 0.0;
  double end = 0.0;

  /// The hyperbola of the coefficients through start and end: true when the coefficients give
  /// one (finite, with a centre, a non-zero constant and axes of opposite signs) and the two
  /// points lie on one branch at different parameters.
  static bool Hyperbola(const double coefficients[6], const gp_XY& start, const gp_XY& end,
                        QORHostIgesConic& conic);
  /// The parabola of the coefficients through start and end: true when the coefficients give one
  /// (finite, one quadratic direction with a non-zero linear term across it) and the points are
  /// at different parameters.
  static bool Parabola(const double coefficients[6], const gp_XY& start, const gp_XY& end,
                       QORHostIgesConic& conic);
};
