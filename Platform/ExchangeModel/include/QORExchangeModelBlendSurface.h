// A blend (rolling-ball fillet) surface of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

/// A constant-radius blend between two support surfaces: the envelope of the balls of radius r
/// centred on the spine C(v), i.e. the pipe S(u, v) = C(v) + r (cos u E1(v) + sin u E2(v)) with
/// T = C' / |C'|, E1 = the reference direction R made normal to T, E2 = T x E1; u is the angle
/// about the spine (set its range to the two contact angles), v the spine's parameter. R is the
/// one set, else the world axis least aligned with the spine's tangent at mid-range. Natural
/// range u in [0, 2 pi], v the spine's range. Only point and first derivatives are offered (the
/// second would need C'''). The normal points away from the spine. Answers QORIExchangeSurface
/// and QORIExchangeBlendSurface.
class QORExchangeModelBlendSurface : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelBlendSurface)
public:
  QORExchangeModelBlendSurface();
  ~QORExchangeModelBlendSurface() override;

  /// false, unchanged, for a null spine or a radius that is negative or not finite. A radius of 0
  /// (a cliff edge: the blend has no surface, IsValid is false) is kept for the importers to
  /// refuse. The orientations are as the XGM blend reads them: 1 when the spine (the ball's
  /// centre) lies on the side the support's normal points to, -1 on the other side, 0 unchecked.
  bool SetBlend(QORExchangeModelSurface* first, QORExchangeModelSurface* second,
                QORExchangeModelCurve* spine, double radius, int firstOrientation,
                int secondOrientation);
  /// The reference direction of angle 0; false, unchanged, for a null or non-finite direction.
  bool SetReference(const QORMathVector& reference);

  /// Order 0 or 1 only; false also where T is parallel to R or the spine's derivative vanishes.
  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _spine && _spine->IsValid() && _radius > 0.0; }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// Sets the two supports: S_OK; E_FAIL (untouched) unless both are set.
  HRESULT GetSupports(QORIExchangeSurface_var& first, QORIExchangeSurface_var& second);
  /// Sets the spine: S_OK; E_FAIL (untouched) without one.
  HRESULT GetSpine(QORIExchangeCurve_var& spine);
  /// Writes the radius and the orientations with respect to each support: S_OK; E_FAIL without
  /// definition.
  HRESULT GetBlendParameters(double& radius, int& firstOrientation, int& secondOrientation);

private:
  QORMathVector Reference() const;

  QOR_var<QORExchangeModelSurface> _first, _second;
  QOR_var<QORExchangeModelCurve> _spine;
  double _radius = 0.0;
  int _orientation[2] = {0, 0};
  bool _hasReference = false;
  QORMathVector _reference;
};
