// A B-spline (NURBS) surface of the exchange model.
#pragma once

#include "QORExchangeModelSurface.h"

#include <memory>
#include <vector>

class QORExchangeModelBSplineKernel;

/// A NURBS surface: S(u, v) = sum w_ij N_i,p(u) N_j,q(v) P_ij / sum w_ij N_i,p(u) N_j,q(v) with
/// nu x nv poles (pole (i, j) at index j nu + i, u fastest) and knots along u and v written out
/// with their multiplicities (nu + p + 1 and nv + q + 1); all weights 1 when not rational. Natural
/// range the knot ranges [knot(p+1), knot(nu+1)] x [knot(q+1), knot(nv+1)]. The kernel
/// (OpenCASCADE) evaluates it. Answers QORIExchangeSurface and QORIExchangeBSplineSurface.
class QORExchangeModelBSplineSurface : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelBSplineSurface)
public:
  QORExchangeModelBSplineSurface();
  ~QORExchangeModelBSplineSurface() override;

  /// Sets the definition; weights empty when not rational. false, unchanged, when the counts
  /// disagree, a value is not finite, a weight is not positive or the kernel refuses the knots.
  bool SetBSpline(int degreeU, int degreeV, int poleCountU, int poleCountV,
                  const std::vector<QORMathPoint>& poles, const std::vector<double>& knotsU,
                  const std::vector<double>& knotsV, const std::vector<double>& weights = {});
  /// The periodic flags GetBSplineInfo reports.
  void SetPeriodic(bool periodicU, bool periodicV);

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _kernel != nullptr; }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;
  /// The grid summed from the kernel's basis functions at each parameter once (answers false),
  /// or point by point as the base does where the kernel cannot (a parameter outside the knots).
  bool EvaluateGrid(const std::vector<double>& us, const std::vector<double>& vs,
                    std::vector<QORMathVector>& points, std::vector<bool>& ok) const override;

  /// Writes the degrees, pole counts and knot counts (2 each, u then v), the rational flag, the
  /// closed flags (first and last rows or columns of poles equal) and periodic flags (2 each) and
  /// flag = 0 where given (it may be null): S_OK; E_INVALIDARG for another null output, E_FAIL
  /// without definition. face is not needed.
  HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                         short* closed, short* periodic, short* flag, QORBaseUnknown_var face);
  /// Writes the poles, the knots along u and v and the weights (1.0 each when not rational;
  /// weights may then be null with weightTotal 0): S_OK; E_INVALIDARG, nothing written, for null
  /// arrays or sizes smaller than the surface's; E_FAIL without definition.
  HRESULT GetBSplineData(int poleTotal, int knotCountU, int knotCountV, int weightTotal,
                         double* poles, double* knotsU, double* knotsV, double* weights,
                         QORBaseUnknown_var face);

  /// The iso curve at u = value (uIso) or v = value as written-out B-spline data, exact (the
  /// kernel's iso curve of the surface): degree, poles, knots with their repeats, weights (empty
  /// when not rational); its parameter is the surface's other one. false without definition or
  /// when the kernel fails.
  bool IsoCurve(bool uIso, double value, int& degree, std::vector<QORMathPoint>& poles,
                std::vector<double>& knots, std::vector<double>& weights) const;

private:
  bool ClosedAlong(int direction) const;

  int _degree[2] = {0, 0};
  int _count[2] = {0, 0};
  std::vector<double> _poles; // x, y, z per pole, u fastest
  std::vector<double> _knots[2];
  std::vector<double> _weights;
  bool _periodic[2] = {false, false};
  std::unique_ptr<QORExchangeModelBSplineKernel> _kernel;
};
