// XGM torus: major and minor radii about the normal of a placement plane, over two angle ranges.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindTorus. Keeps the container it was filled for, the placement plane (origin the
/// centre, normal the axis, first direction the angle origin), the major radius R (negative for
/// the lemon part of a self-intersecting torus, as the exchange gives it), the minor radius r and
/// the two angle ranges. It makes no modeler surface (CreateSurface answers E_NOTIMPL).
class QORXGMTorus : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMTorus)
public:
  QORXGMTorus();
  ~QORXGMTorus() override;
  /// QORXGMKindTorus.
  int GetType() const override;

  /// Fills the torus (the container is held, null allowed): S_OK; E_INVALIDARG, nothing
  /// changed, for a NaN or infinite value, a plane with parallel directions, a minor radius not
  /// above 0, or an angle range equal or more than a turn apart.
  HRESULT SetData(QORGeoFactory* container, const QORMathPlane& plane, double majorRadius,
                  double minorRadius, double uStart, double uEnd, double vStart, double vEnd);
  /// The data of SetData but the container: S_OK, or E_FAIL (arguments unchanged) before it.
  HRESULT GetData(QORMathPlane& plane, double& majorRadius, double& minorRadius, double& uStart,
                  double& uEnd, double& vStart, double& vEnd) const;

private:
  bool _filled = false;
  QORGeoFactory_var _dataContainer;
  QORMathPlane _plane;
  double _majorRadius = 0.0;
  double _minorRadius = 0.0;
  double _u[2] = {0.0, 0.0};
  double _v[2] = {0.0, 0.0};
};

using QORXGMTorus_var = QOR_var<QORXGMTorus>;
