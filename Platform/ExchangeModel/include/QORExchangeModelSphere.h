// A sphere of the exchange model.
#pragma once

#include "QORExchangeModelFrame.h"
#include "QORExchangeModelSurface.h"

/// A sphere: S(u, v) = C + r cos v (cos u X + sin u Y) + r sin v Z in the frame (C the centre;
/// X the direction of longitude 0, Y, Z the polar axis), u the longitude and v the latitude in
/// radians. The normal points outwards; it is degenerate at the poles. Natural range u in
/// [0, 2 pi], v in [-pi/2, pi/2]. Answers QORIExchangeSurface and QORIExchangeSphere.
class QORExchangeModelSphere : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelSphere)
public:
  /// false, unchanged, for an invalid frame or a radius that is not positive and finite.
  bool SetSphere(const QORMathPoint& centre, const QORMathVector& axis,
                 const QORMathVector& reference, double radius);
  const QORExchangeModelFrame& Frame() const { return _frame; }

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _radius > 0.0; }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// Writes the centre, the radius and the polar axis: S_OK; E_INVALIDARG for null outputs,
  /// E_FAIL without definition.
  HRESULT GetSphereData(double* centre, double* radius, double* axis, QORBaseUnknown_var face);
  /// Writes X, the direction of longitude 0: S_OK; E_INVALIDARG for a null output, E_FAIL
  /// without definition.
  HRESULT GetSphereInfo(double* referenceDirection);

private:
  QORExchangeModelFrame _frame;
  double _radius = 0.0;
};
