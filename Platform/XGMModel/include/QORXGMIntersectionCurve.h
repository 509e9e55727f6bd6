// XGM intersection curve: the intersection of two XGM surfaces, guided by points on it.
#pragma once

#include "QORListVal.h"
#include "QORMathPoint.h"
#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindIntersectionCurve. Keeps the two surfaces, the guiding points (with their
/// parameters, or the two values and the flag code of the input), the vertex tolerances and the
/// index of the blend boundary it runs along. The curve itself is a marching along both
/// surfaces, which comes with the intersection-curve import: until then CreateCurve and
/// CreateCurves answer E_NOTIMPL and make nothing.
class QORXGMIntersectionCurve : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMIntersectionCurve)
public:
  QORXGMIntersectionCurve();
  ~QORXGMIntersectionCurve() override;
  /// QORXGMKindIntersectionCurve.
  int GetType() const override;

  /// Fills the curve: the container, the two surfaces (one reference held on each), the guiding
  /// points (copied, at least two), the two values and the flag code of the input (kept as
  /// given). S_OK; E_INVALIDARG, nothing changed, for a null container or surface, fewer than two
  /// points, or a NaN or infinite point or value.
  HRESULT Initialize(QORGeoFactory* container, QORXGMSurface* surface1, QORXGMSurface* surface2,
                     const QORListVal<QORMathPoint>& points, double value1, double value2,
                     int flagCode);
  /// The same with a parameter per guiding point instead of the values and the code (the list
  /// may end with the extents of the curve); E_INVALIDARG also for an empty parameter list or a
  /// NaN or infinite parameter.
  HRESULT InitializeWithParameters(QORGeoFactory* container, QORXGMSurface* surface1,
                                   QORXGMSurface* surface2, const QORListVal<QORMathPoint>& points,
                                   const QORListVal<double>& parameters);
  /// Whether Initialize or InitializeWithParameters succeeded.
  bool IsInitialized() const { return _filled; }
  /// Surface 1 or 2 given to Initialize (no reference added); null before or for another index.
  QORXGMSurface* GetSurface(int which) const;
  /// Keeps the tolerance of the start (which 1) or end (which 2) vertex: S_OK; E_INVALIDARG for
  /// another index or a tolerance NaN, infinite or negative.
  HRESULT SetVertexTolerance(int which, double tolerance);
  /// The kept tolerance: S_OK, or E_FAIL (tolerance unchanged) when none was given;
  /// E_INVALIDARG for another index.
  HRESULT GetVertexTolerance(int which, double& tolerance) const;
  /// The index of the blend boundary the curve runs along: S_OK always; -1 until set.
  HRESULT GetBlendBoundIndex(int& index) const;
  /// Records that index: S_OK.
  HRESULT SetBlendBoundIndex(int index);

  /// E_NOTIMPL (see the class); curve is null.
  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;
  /// E_NOTIMPL (see the class); nothing is appended.
  HRESULT CreateCurves(QORListPtr<QORCurve>& curves, int options = 0, int reserved = 0) override;

private:
  HRESULT Keep(QORGeoFactory* container, QORXGMSurface* surface1, QORXGMSurface* surface2,
               const QORListVal<QORMathPoint>& points);

  bool _filled = false;
  QORGeoFactory_var _container;
  QORXGMSurface_var _surfaces[2];
  QORListVal<QORMathPoint> _points;
  QORListVal<double> _parameters;
  double _value1 = 0.0;
  double _value2 = 0.0;
  int _flagCode = 0;
  bool _hasTolerance[2] = {false, false};
  double _tolerances[2] = {0.0, 0.0};
  int _blendBoundIndex = -1;
};

using QORXGMIntersectionCurve_var = QOR_var<QORXGMIntersectionCurve>;
