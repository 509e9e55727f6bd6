// A p-line of the exchange model: a straight line in (u, v).
#pragma once

#include "QORExchangeModelPCurve.h"

/// A p-line: p(t) = P + t D with D a unit vector of (u, v), so t is the (u, v) distance from P.
/// Unbounded until a range is set (SetFromPoints sets [0, |B - A|]). Answers QORIExchangePCurve
/// and QORIExchangePLine.
class QORExchangeModelPLine : public QORExchangeModelPCurve {
  QOR_DECLARE_CLASS(QORExchangeModelPLine)
public:
  /// false, unchanged, for a non-finite value or a null direction (normalised otherwise).
  bool SetLine(const QORMathPoint2D& point, const QORMathVector2D& direction);
  /// The p-line from a to b with range [0, |b - a|]; false, unchanged, when they coincide.
  bool SetFromPoints(const QORMathPoint2D& a, const QORMathPoint2D& b);

  bool Evaluate(double t, int order, QORMathVector2D* derivatives) const override;
  bool IsValid() const override { return _valid; }
  const IID& TypedInterface() const override;
  /// Exact: the box of the two ends.
  bool ParamBox(double start, double end, double low[2], double high[2]) const override;

  /// Writes the point and the unit direction (2 doubles each): S_OK; E_INVALIDARG for null
  /// outputs, E_FAIL without definition.
  HRESULT GetLineData(double* point, double* direction);

private:
  bool _valid = false;
  QORMathPoint2D _point;
  QORMathVector2D _direction{1.0, 0.0};
};
