// A straight line of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"

/// A line: C(t) = P + t D with D a unit vector, so t is the distance from P along D. Unbounded
/// until a range is set (SetFromPoints sets [0, |B - A|]). Answers QORIExchangeCurve and
/// QORIExchangeLine.
class QORExchangeModelLine : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelLine)
public:
  /// false, unchanged, for a non-finite value or a null direction (normalised otherwise).
  bool SetLine(const QORMathPoint& origin, const QORMathVector& direction);
  /// The line from a to b with range [0, |b - a|]; false, unchanged, when a and b coincide.
  bool SetFromPoints(const QORMathPoint& a, const QORMathPoint& b);
  const QORMathPoint& Origin() const { return _origin; }
  const QORMathVector& Direction() const { return _direction; }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _valid; }
  const IID& TypedInterface() const override;
  /// The orthogonal projection, clamped to the range.
  bool Project(const QORMathPoint& point, double& t) const override;

  /// Writes the origin and the unit direction: S_OK; E_INVALIDARG for null outputs, E_FAIL for
  /// a line without definition.
  HRESULT GetLineData(double* origin, double* direction);

private:
  bool _valid = false;
  QORMathPoint _origin;
  QORMathVector _direction{1.0, 0.0, 0.0};
};
