// A p-circle of the exchange model: a circle in (u, v).
#pragma once

#include "QORExchangeModelPCurve.h"

/// A p-circle: p(t) = C + r (cos t, sin t), t in radians; natural range [0, 2 pi]. Answers
/// QORIExchangePCurve and QORIExchangePCircle.
class QORExchangeModelPCircle : public QORExchangeModelPCurve {
  QOR_DECLARE_CLASS(QORExchangeModelPCircle)
public:
  /// false, unchanged, for a non-finite centre or a radius that is not positive and finite.
  bool SetCircle(const QORMathPoint2D& centre, double radius);

  bool Evaluate(double t, int order, QORMathVector2D* derivatives) const override;
  bool IsValid() const override { return _radius > 0.0; }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Writes the centre (2 doubles) and the radius: S_OK; E_INVALIDARG for null outputs, E_FAIL
  /// without definition.
  HRESULT GetCircleData(double* centre, double* radius);

private:
  QORMathPoint2D _centre;
  double _radius = 0.0;
};
