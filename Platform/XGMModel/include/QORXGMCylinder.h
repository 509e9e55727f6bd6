// XGM cylinder: a radius about the normal of a placement plane, over a height and an angle range.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindCylinder. Keeps the placement plane (origin on the axis, normal the axis, first
/// direction the angle origin), the height of the axial range, the angle range and the radius.
/// It makes no modeler surface (CreateSurface answers E_NOTIMPL): the axial offset of the
/// exchange parameters is not part of its data.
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

private:
  bool _filled = false;
  QORMathPlane _plane;
  double _height = 0.0;
  double _angleStart = 0.0;
  double _angleEnd = 0.0;
  double _radius = 0.0;
};

using QORXGMCylinder_var = QOR_var<QORXGMCylinder>;
