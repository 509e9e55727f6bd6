// P-curve equation of the modeler: a p-curve on any 2D curve, answering no typed view.
#pragma once

#include "QORPCurve.h"

/// A p-curve whose 2D curve is of any kind, seen only through QORPCurve (it is none of
/// QORPLine, QORPCircle, ...). The container makes one from a copy of another p-curve's 2D curve
/// (CreatePCurveEquation), and the p-hyperbola and p-parabola are made as p-curve equations:
///   hyperbola (CreatePHyperbola): (u, v)(t) = O + a cosh t D1 + b sinh t D2;
///   parabola (CreatePParabola): (u, v)(t) = O + t^2 / (2 p) D1 + t D2, so t is the coordinate
///     along D2 (the "v coordinate" of the parabola's axis) and the limits are values of it;
/// where O, D1 are the 2D axis's origin and first direction and D2 its second direction made
/// orthogonal to D1 on its side.
class QORPCurveEquation : public QORPCurve {
  QOR_DECLARE_CLASS(QORPCurveEquation)
public:
  ~QORPCurveEquation() override;

protected:
  QORPCurveEquation();
};

/// The concrete p-curve equation (late type "QORPCurveEquationHRX").
class QORPCurveEquationHRX : public QORPCurveEquation {
  QOR_DECLARE_CLASS(QORPCurveEquationHRX)
public:
  QORPCurveEquationHRX();
  ~QORPCurveEquationHRX() override;
  /// QORKindPCurveEquation.
  int GetKindCode() const override;
};

using QORPCurveEquation_var = QOR_var<QORPCurveEquation>;
using QORPCurveEquationHRX_var = QOR_var<QORPCurveEquationHRX>;
