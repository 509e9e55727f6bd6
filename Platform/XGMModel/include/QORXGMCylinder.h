// XGM cylinder: a radius about the normal of a placement plane, over a height and an angle range.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindCylinder. Keeps the placement plane (origin on the axis, normal the axis, first
/// direction the angle origin), the height of the axial range, the angle range and the radius.
/// The exchange point at (u, v) is origin + radius (cos u X + sin u Y) + v N, with X the plane's
/// first direction made orthogonal to N, the plane's normal, and Y = N ^ X: u is the angle and v
/// the axial length counted from the origin.
class QORXGMCylinder : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMCylinder)
public:
  QORXGMCylinder();
  ~QORXGMCylinder() override;
  /// QORXGMKindCylinder.
  int GetType() const override;

  /// Fills the cylinder: S_OK; E_INVALIDARG, nothing changed, for a NaN or infinite value, a
  /// plane with parallel directions, a height or radius not above 0, or angles equal or more
  /// than a turn apart.
  HRESULT SetData(const QORMathPlane& plane, double height, double angleStart, double angleEnd,
                  double radius);
  /// The data of SetData: S_OK, or E_FAIL (arguments unchanged) before it.
  HRESULT GetData(QORMathPlane& plane, double& height, double& angleStart, double& angleEnd,
                  double& radius) const;

  /// The modeler cylinder (QORGeoFactory::CreateCylinder) on the same axis frame and radius,
  /// whose point at toModeler(u, v) = (radius u, v) is the exchange point at (u, v). Its limits
  /// are the exchange box when one was given (SetParamExtents: the angles and the axial range as
  /// the exchange counts them, so an axial range that does not start at 0 keeps its start),
  /// otherwise the angle range and [0, height]. S_OK; E_INVALIDARG for a null container, E_FAIL
  /// before SetData or when the container refuses the cylinder.
  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

private:
  bool _filled = false;
  QORMathPlane _plane;
  double _height = 0.0;
  double _angleStart = 0.0;
  double _angleEnd = 0.0;
  double _radius = 0.0;
};

using QORXGMCylinder_var = QOR_var<QORXGMCylinder>;
