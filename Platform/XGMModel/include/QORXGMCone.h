// XGM cone: a radius and a rule angle about the normal of a placement plane.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindCone. Keeps the placement plane (origin on the axis where the radius is R,
/// normal the axis, first direction the angle origin), the cone angle as the exchange gives it,
/// the rule-length range, the angle range and R. The cone angle is the half angle a, in
/// (-pi/2, pi/2): the exchange point at (u, v) is origin + (R + v tan a)(cos u X + sin u Y) + v N,
/// X the plane's first direction made orthogonal to N, the plane's normal, and Y = N ^ X: u the
/// angle in radians and v the height along N.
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

  /// The modeler cone (QORGeoFactory::CreateCone) on the same frame, whose point at
  /// toModeler(u, v) = (Rm u, v / cos a) is the exchange point at (u, v), Rm its medium radius.
  /// Its limits are the exchange box when one was given (SetParamExtents, heights divided by
  /// cos a), else the angle range and the rule-length range. S_OK; E_INVALIDARG for a null
  /// container, E_FAIL before SetData or when the container refuses the cone (a half angle not
  /// inside (-pi/2, pi/2), a piece centred on the apex).
  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

private:
  bool _filled = false;
  QORMathPlane _plane;
  double _coneAngle = 0.0;
  double _rule[2] = {0.0, 0.0};
  double _angles[2] = {0.0, 0.0};
  double _radius = 0.0;
};

using QORXGMCone_var = QOR_var<QORXGMCone>;
