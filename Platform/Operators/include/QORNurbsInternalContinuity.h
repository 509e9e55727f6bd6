// The continuity of a NURBS surface across one of its inner knots, measured and from the knots.
#pragma once

#include "QOROperator.h"

#include <memory>

class QORFrFNurbsBipar;

/// Measures how a bipar joins across one inner knot of one direction, and reports two orders:
///
/// First order, the geometric order measured across the knot: the surface's polynomials of the
/// two knot spans meeting at the knot (Geom_BSplineSurface::LocalD1 / LocalD2 on each span) are
/// compared along the knot line at sample points, and the order is the highest of these that
/// holds at every sample, each one requiring the ones before it:
///   0 none;
///   1 position: the two points within the position tolerance;
///   2 tangent plane: the two normals within the angle tolerance;
///   3 first derivatives: both first derivatives equal within the first-derivative tolerance,
///     relative to the larger of the two;
///   4 the second derivative across the knot (d2/du2 for a U knot, d2/dv2 for a V knot) equal
///     within the second-derivative tolerance, relative;
///   5 all three second derivatives equal within that tolerance, relative.
/// Two derivatives whose difference is within the kernel's confusion tolerance (1e-7) agree
/// whatever their size (two vanishing derivatives are equal).
/// Second order, from the knots: degree - multiplicity of the knot in that direction (the
/// parametric continuity the knot vector guarantees; negative for a discontinuous knot).
///
/// SetContinuityParameters (highest, perSpan, relative, first pair, second pair):
///   highest, the highest geometric order measured (1 to 5; the first order reported never
///     passes it);
///   perSpan, the sample points along the knot line per knot span of the other direction (at
///     least 1; both ends of each span are samples too);
///   relative, 1 for derivative tolerances relative to the derivatives' size as above, 0 for
///     absolute ones;
///   first pair, {position tolerance, angle tolerance in radians};
///   second pair, {first-derivative tolerance, second-derivative tolerance}.
/// The defaults are (3, 2, 1, {0.02, pi / 360}, {0.01, 0.01}).
///
/// Run answers QORRunOk with both orders; QORRunInvalidInput for an invalid bipar, a direction
/// other than 1 (U) and 2 (V), a knot index that is not an inner knot (counted from 0 among the
/// direction's distinct knots: 1 to count - 2) or parameters out of range.
class QORNurbsInternalContinuity : public QOROperator {
  QOR_DECLARE_CLASS(QORNurbsInternalContinuity)
public:
  /// The operator on a copy of bipar (an invalid copy for null: Run then answers
  /// QORRunInvalidInput).
  explicit QORNurbsInternalContinuity(const QORFrFNurbsBipar* bipar);
  ~QORNurbsInternalContinuity() override;

  /// See the class comment; false and no change for a value out of range (highest outside 1..5,
  /// perSpan below 1, relative other than 0 and 1, a null pair or a tolerance NaN or negative).
  bool SetContinuityParameters(int highest, int perSpan, int relative, const double first[2],
                               const double second[2]);
  /// 1 for a U knot, 2 for a V knot.
  void SetDirection(int direction) { _direction = direction; }
  /// The knot's index among the direction's distinct knots, from 0.
  void SetKnotIndex(int index) { _index = index; }

  /// The orders of the last successful run; -1 otherwise.
  int GetFirstOrder() const { return _first; }
  int GetSecondOrder() const { return _second; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  std::unique_ptr<QORFrFNurbsBipar> _bipar;
  int _highest = 3;
  int _perSpan = 2;
  bool _relative = true;
  double _position = 0.02;
  double _angle = 0.008726646259971648;
  double _firstDerivative = 0.01;
  double _secondDerivative = 0.01;
  int _direction = 1;
  int _index = 1;
  int _first = -1;
  int _second = -1;
};
