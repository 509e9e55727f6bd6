// XGM sphere: a radius about the origin of an axis system, over longitude and latitude ranges.
#pragma once

#include "QORMathAxis.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindSphere. Keeps the axis system (origin the centre, third direction the polar
/// axis, first the longitude origin), the longitude (meridian) range, the latitude (parallel)
/// range and the radius. The exchange point at (u, v) is origin + radius (cos v (cos u X +
/// sin u Y) + sin v Z): u the longitude, v the latitude, in radians.
class QORXGMSphere : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMSphere)
public:
  QORXGMSphere();
  ~QORXGMSphere() override;
  /// QORXGMKindSphere.
  int GetType() const override;

  /// Fills the sphere: S_OK; E_INVALIDARG, nothing changed, for a NaN or infinite value, a
  /// degenerate axis system, longitudes equal or more than a turn apart, latitudes equal or
  /// outside [-pi/2, pi/2], or a radius not above 0.
  HRESULT SetData(const QORMathAxis& axis, double meridianStart, double meridianEnd,
                  double parallelStart, double parallelEnd, double radius);
  /// The data of SetData: S_OK, or E_FAIL (arguments unchanged) before it.
  HRESULT GetData(QORMathAxis& axis, double& meridianStart, double& meridianEnd,
                  double& parallelStart, double& parallelEnd, double& radius) const;

  /// The modeler sphere (QORGeoFactory::CreateSphere) on the same axis system and radius, whose
  /// point at toModeler(u, v) = (radius u, radius v) is the exchange point at (u, v); its limits
  /// are the exchange box when one was given (SetParamExtents), else the longitude and latitude
  /// ranges. S_OK; E_INVALIDARG for a null container, E_FAIL before SetData or when the
  /// container refuses the sphere.
  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

private:
  bool _filled = false;
  QORMathAxis _axis;
  double _meridians[2] = {0.0, 0.0};
  double _parallels[2] = {0.0, 0.0};
  double _radius = 0.0;
};

using QORXGMSphere_var = QOR_var<QORXGMSphere>;
