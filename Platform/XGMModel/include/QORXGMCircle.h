// XGM circle: an arc of a circle in a plane, between two angles.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMCurve.h"

/// Kind QORXGMKindCircle. Filled with the circle's plane (origin the centre; the angle runs about
/// the plane's normal from its first direction towards its second), the start and end angles
/// and the radius; CreateCurve makes the modeler circle of that plane and radius limited to the
/// two angles (the angles are its parameter).
class QORXGMCircle : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMCircle)
public:
  QORXGMCircle();
  ~QORXGMCircle() override;
  /// QORXGMKindCircle.
  int GetType() const override;

  /// Fills the circle: S_OK; E_INVALIDARG, nothing changed, for a NaN or infinite value, a plane
  /// with parallel directions, a radius not above 0, or angles equal or more than a turn apart
  /// (a whole turn is accepted).
  HRESULT SetCircle(const QORMathPlane& plane, double startAngle, double endAngle, double radius);
  /// The data of SetCircle: S_OK, or E_FAIL (arguments unchanged) before it.
  HRESULT GetCircle(QORMathPlane& plane, double& startAngle, double& endAngle,
                    double& radius) const;

  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;

private:
  bool _filled = false;
  QORMathPlane _plane;
  double _startAngle = 0.0;
  double _endAngle = 0.0;
  double _radius = 0.0;
};

using QORXGMCircle_var = QOR_var<QORXGMCircle>;
