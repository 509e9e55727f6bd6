// Knot vector of a B-spline: degree, distinct knots with their multiplicities, periodicity.
#pragma once

#include <vector>

/// The distinct knots k1 < k2 < ... < kn of a B-spline with their multiplicities, its degree and
/// whether it is periodic. Arc i (1-based) is the span [ki, ki+1]; there are n - 1 arcs. Knot and
/// arc indices are 1-based everywhere.
///
/// A knot vector that breaks a B-spline rule (degree outside 1..25, fewer than two knots, knots
/// not strictly increasing or not finite, a multiplicity below 1 or above the degree, the end
/// multiplicities of a non-periodic vector above degree + 1, unequal end multiplicities of a
/// periodic one, fewer than two control points) is invalid: IsValid is false, the counts are 0,
/// the value queries answer NaN or 0 and the tests false.
class QORKnotVector {
public:
  /// The empty (invalid) knot vector.
  QORKnotVector() = default;
  /// A knot vector of the given degree and periodicity from nbKnots distinct knot values and
  /// their multiplicities (arrays of nbKnots entries, copied; null arrays give an invalid
  /// vector). The last argument is accepted for compatibility and not used.
  QORKnotVector(int degree, bool periodic, int nbKnots, const double* knots,
                const int* multiplicities, int reserved = 0);

  /// Whether the vector describes a B-spline (see the class comment).
  bool IsValid() const { return _valid; }
  /// Degree (0 when invalid).
  int GetDegree() const { return _valid ? _degree : 0; }
  bool IsPeriodic() const { return _valid && _periodic; }
  /// Number of distinct knots (0 when invalid).
  int GetNumberOfKnots() const { return _valid ? static_cast<int>(_knots.size()) : 0; }
  /// Number of arcs: distinct knots - 1 (0 when invalid).
  int GetNumberOfArcs() const { return _valid ? static_cast<int>(_knots.size()) - 1 : 0; }
  /// Number of control points of a B-spline on this vector: the sum of the multiplicities minus
  /// degree + 1, or for a periodic vector the sum minus the last multiplicity (0 when invalid).
  int GetNumberOfControlPoints() const { return _valid ? _nbControlPoints : 0; }
  /// Value of distinct knot i, 1-based; NaN out of range.
  double GetKnotValue(int i) const;
  /// Multiplicity of distinct knot i, 1-based; 0 out of range.
  int GetKnotMultiplicity(int i) const;
  /// Whether a B-spline on this vector is C^order at every knot inside the domain made of arcs
  /// firstArc to lastArc (1-based, inclusive): at each such knot degree - multiplicity >= order.
  /// A one-arc domain has no inner knot and answers true. False for an invalid vector, a negative
  /// order, or arcs out of range or out of order.
  bool IsContinuousOnDomain(int order, int firstArc, int lastArc) const;
  /// The arc (1-based) holding parameter t: ki <= t < ki+1, the last arc for t at the last knot.
  /// A periodic vector first brings t into [k1, kn) by whole periods; a non-periodic one answers
  /// the first arc below k1 and the last above kn (the arcs that extrapolate there). 0 for NaN, for
  /// an infinite t on a periodic vector and for an invalid vector.
  int SearchArcFromParameter(double t) const;

private:
  int _degree = 0;
  bool _periodic = false;
  bool _valid = false;
  int _nbControlPoints = 0;
  std::vector<double> _knots;
  std::vector<int> _multiplicities;
};
