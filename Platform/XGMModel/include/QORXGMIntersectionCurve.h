// XGM intersection curve: the intersection of two XGM surfaces, guided by points on it.
#pragma once

#include "QORListVal.h"
#include "QORMathPoint.h"
#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

struct QORXGMIntersectionInputs;

/// Kind QORXGMKindIntersectionCurve. Keeps the two surfaces, the guiding points (with their
/// parameters, or the two values and the flag code of the input), the vertex tolerances and the
/// index of the blend boundary it runs along. Its curves are the branch of the two surfaces'
/// intersection through the guiding points, computed as the modeler's intersection operator
/// (QORIntersectionMultiSurface) computes it, on the modeler surfaces the two XGM surfaces make
/// (QORXGMSurface::CreateSurface): the same kernel code, with the kept vertex tolerances, the
/// blend boundary index (1-based: the boundary of that surface is walked) and, for a flag code of
/// 1, 2 or 3, the end flags of its two low bits. The surfaces made for the computation are removed
/// from the container afterwards.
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

  /// One NURBS curve in container along the whole branch (see the class), from the start point
  /// to the end point. After InitializeWithParameters its parameter at each guiding point is the
  /// point's given parameter: the curve's knots are moved when the map from its own parameters is
  /// affine, else the curve is refitted (GeomAPI_PointsToBSpline, within the resolution) on the
  /// piecewise-linear monotone map through the pairs. S_OK; otherwise curve is null and the answer
  /// is E_INVALIDARG for a null container, E_FAIL for an element not filled, a branch not found
  /// or in several pieces, or parameters that do not increase along the curve, and the code of a
  /// surface's CreateSurface when it fails (E_NOTIMPL for the kinds without modeler surface).
  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;
  /// One curve per run of the branch (a gap in it starts a new one) in the container the element
  /// was filled with, appended in the branch's order; the answers of CreateCurve otherwise
  /// (nothing appended on failure).
  HRESULT CreateCurves(QORListPtr<QORCurve>& curves, int options = 0, int reserved = 0) override;

private:
  void Describe(QORXGMIntersectionInputs& in) const;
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
