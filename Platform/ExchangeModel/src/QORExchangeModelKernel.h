// OpenCASCADE evaluation of the B-spline kinds of the exchange model (private to the library).
#pragma once

#include "QORSystemTypes.h"

#include <memory>
#include <vector>

/// A 3D B-spline curve as the exchange interfaces hand it out: poles (x, y, z each), knots written
/// out with their multiplicities, weights (empty when not rational).
struct QORExchangeModelWrittenCurve {
  int degree = 0;
  std::vector<double> poles;
  std::vector<double> knots;
  std::vector<double> weights;
};

/// A B-spline curve (in 2 or 3 dimensions) or surface held by the kernel. Knots come written out
/// with their multiplicities, as the exchange interfaces hand them; the kernel validates the
/// definition when it is made (knot order, multiplicities, counts, positive weights).
class QORExchangeModelBSplineKernel {
public:
  ~QORExchangeModelBSplineKernel();

  /// A curve of dimension 2 or 3 with n poles (dimension x n values), n weights or none
  /// (non-rational) and n + degree + 1 knots; null when the kernel refuses the definition.
  static std::unique_ptr<QORExchangeModelBSplineKernel>
  MakeCurve(int dimension, int degree, const std::vector<double>& poles,
            const std::vector<double>& weights, const std::vector<double>& knots);
  /// A surface with nu x nv poles (pole (i, j) at 3 (j nu + i)), weights for every pole or none,
  /// nu + degreeU + 1 knots along u and nv + degreeV + 1 along v; null when refused.
  static std::unique_ptr<QORExchangeModelBSplineKernel>
  MakeSurface(int degreeU, int degreeV, int nu, int nv, const std::vector<double>& poles,
              const std::vector<double>& weights, const std::vector<double>& knotsU,
              const std::vector<double>& knotsV);

  /// Writes the point and derivatives up to order (0 to 2) at t: dimension values per order,
  /// point first. false when the kernel fails.
  bool EvaluateCurve(double t, int order, double* out) const;
  /// Writes S, then Su, Sv (order 1), then Suu, Suv, Svv (order 2), 3 values each; false when
  /// the kernel fails.
  bool EvaluateSurface(double u, double v, int order, double* out) const;
  /// Writes the points of a surface at every (us[i], vs[j]), 3 values each, row i (nv points)
  /// after row i - 1, summed from the kernel's basis functions at each parameter once: they agree
  /// with EvaluateSurface's to rounding, not to the last bit. false, nothing promised, where a
  /// parameter lies outside the knot range, the surface is periodic or the kernel fails.
  bool EvaluateSurfaceGrid(const double* us, int nu, const double* vs, int nv, double* out) const;
  /// The parameter range of a curve.
  void CurveRange(double& start, double& end) const;
  /// The parameter range of a surface.
  void SurfaceRange(double low[2], double high[2]) const;
  /// The iso curve of a surface at u = value (uIso) or v = value, exactly
  /// (Geom_BSplineSurface::UIso / VIso): its parameter is the surface's other one. false when the
  /// kernel fails.
  bool IsoCurve(bool uIso, double value, QORExchangeModelWrittenCurve& iso) const;
  /// A C2 cubic-to-quintic B-spline through points (3 values each) at their parameters within
  /// tolerance (GeomAPI_PointsToBSpline); false when the kernel fails.
  static bool FitCurve(const std::vector<double>& points, const std::vector<double>& parameters,
                       double tolerance, QORExchangeModelWrittenCurve& fit);

private:
  struct Data;
  explicit QORExchangeModelBSplineKernel(std::unique_ptr<Data> data);
  std::unique_ptr<Data> _data;
};

/// The definition of a B-spline curve of 2 or 3 dimensions as the exchange interfaces hand it out
/// (poles, knots written out, weights or none), with its kernel evaluator. Shared by the 3D curve
/// and the p-curve kinds.
class QORExchangeModelBSplineCurveData {
public:
  /// Sets the definition: false, unchanged, for a weight that is not positive or a definition
  /// the kernel refuses (see MakeCurve).
  bool Set(int dimension, int degree, std::vector<double> poles, std::vector<double> knots,
           std::vector<double> weights);
  bool IsSet() const { return _kernel != nullptr; }
  int Degree() const { return _degree; }
  int PoleCount() const;
  int KnotCount() const { return static_cast<int>(_knots.size()); }
  bool IsRational() const { return !_weights.empty(); }
  /// True when the first and last poles are equal.
  bool IsClosed() const;
  const QORExchangeModelBSplineKernel* Kernel() const { return _kernel.get(); }
  /// Writes the poles, knots and weights (1.0 each when not rational; weights may then be null
  /// with weightCount 0) for arrays of the given sizes: S_OK; E_INVALIDARG, nothing written, for
  /// null arrays or sizes smaller than the curve's; E_FAIL without definition.
  HRESULT Write(int poleCount, int knotCount, int weightCount, double* poles, double* knots,
                double* weights) const;

private:
  int _dimension = 3;
  int _degree = 0;
  std::vector<double> _poles;
  std::vector<double> _knots;
  std::vector<double> _weights;
  std::unique_ptr<QORExchangeModelBSplineKernel> _kernel;
};
