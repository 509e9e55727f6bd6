// A hyperbola of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelFrame.h"

/// One branch of a hyperbola: C(t) = O + a cosh t X + b sinh t Y in the frame (O the centre; X
/// the transverse direction, Y, Z the normal), a, b > 0. Unbounded until a range is set. Answers
/// QORIExchangeCurve and QORIExchangeHyperbola.
class QORExchangeModelHyperbola : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelHyperbola)
public:
  /// false, unchanged, for an invalid frame or semi-axes that are not positive and finite.
  bool SetHyperbola(const QORMathPoint& centre, const QORMathVector& normal,
                    const QORMathVector& transverse, double a, double b);
  const QORExchangeModelFrame& Frame() const { return _frame; }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _a > 0.0 && _b > 0.0; }
  const IID& TypedInterface() const override;

  /// Writes the centre, the normal, the transverse direction and the semi-axes: S_OK;
  /// E_INVALIDARG for null outputs, E_FAIL without definition.
  HRESULT GetHyperbolaAxes(double* origin, double* normal, double* transverse, double* a,
                           double* b);
  /// Writes the centre, the normal and the transverse direction, then a and b in first and
  /// second where given (they may be null): S_OK; E_INVALIDARG for null centre, normal or axis,
  /// E_FAIL without definition.
  HRESULT GetHyperbolaData(double* centre, double* normal, double* axis, double* first,
                           double* second);

private:
  QORExchangeModelFrame _frame;
  double _a = 0.0;
  double _b = 0.0;
};
