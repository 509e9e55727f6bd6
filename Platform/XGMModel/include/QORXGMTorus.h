// XGM torus: major and minor radii about the normal of a placement plane, over two angle ranges.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindTorus. Keeps the container it was filled for, the placement plane (origin the
/// centre, normal the axis, first direction the angle origin), the major radius R (negative for
/// the lemon part of a self-intersecting torus, as the exchange gives it), the minor radius r and
/// the two angle ranges. The exchange point at (u, v) is origin + (R + r cos v)(cos u X +
/// sin u Y) + r sin v N, X the plane's first direction made orthogonal to N, the plane's normal,
/// and Y = N ^ X: u the angle around the axis and v around the tube, in radians.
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

  /// The modeler torus on the same frame whose point at toModeler(u, v) is the exchange point at
  /// (u, v): for R >= 0 the torus of R and r with toModeler (R u, r v); for R < 0 the torus of
  /// |R| turned round, toModeler (|R| u + pi |R|, -r v + pi r). A tube that reaches the axis
  /// (r >= |R| minus the resolution) gives the apple part for R >= 0 and the lemon part for
  /// R < 0 (QORGeoFactory::CreateDegeneratedTorus) over the u range. The limits are the image of
  /// the exchange box when one was given (SetParamExtents), else of the angle ranges. S_OK;
  /// E_INVALIDARG for a null container, E_FAIL before SetData or when the container refuses the
  /// torus.
  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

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
