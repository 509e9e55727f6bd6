// XGM cone: a radius and a rule angle about the normal of a placement plane.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindCone. Keeps the placement plane (origin on the axis where the radius is R,
/// normal the axis, first direction the angle origin), the cone angle as the exchange gives it,
/// the rule-length range, the angle range and R. It makes no modeler surface (CreateSurface
/// answers E_NOTIMPL).
class QORXGMCone : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMCone)
public:
  QORXGMCone();
  ~QORXGMCone() override;
  /// QORXGMKindCone.
  int GetType() const override;

  /// Fills the cone: S_OK; E_INVALIDARG, nothing changed, for a NaN or infinite value, a plane
  /// with parallel directions, a cone angle of 0, an empty rule range, angles equal or more than
  /// a turn apart, or a negative radius.
  HRESULT SetData(const QORMathPlane& plane, double coneAngle, double ruleStart, double ruleEnd,
                  double angleStart, double angleEnd, double radius);
  /// The data of SetData: S_OK, or E_FAIL (arguments unchanged) before it.
  HRESULT GetData(QORMathPlane& plane, double& coneAngle, double& ruleStart, double& ruleEnd,
                  double& angleStart, double& angleEnd, double& radius) const;

private:
  bool _filled = false;
  QORMathPlane _plane;
  double _coneAngle = 0.0;
  double _rule[2] = {0.0, 0.0};
  double _angles[2] = {0.0, 0.0};
  double _radius = 0.0;
};

using QORXGMCone_var = QOR_var<QORXGMCone>;
