// A B-spline (NURBS) p-curve of the exchange model.
#pragma once

#include "QORExchangeModelPCurve.h"

#include <memory>
#include <vector>

class QORExchangeModelBSplineCurveData;

/// A NURBS curve in (u, v): p(t) = sum_i w_i N_i,p(t) Q_i / sum_i w_i N_i,p(t) over the knots
/// written out with their multiplicities (n + p + 1 for n poles of degree p); natural range
/// [knot(p+1), knot(n+1)] (1-based). The kernel (OpenCASCADE) evaluates it. Answers
/// QORIExchangePCurve and QORIExchangeBSplinePCurve.
class QORExchangeModelBSplinePCurve : public QORExchangeModelPCurve {
  QOR_DECLARE_CLASS(QORExchangeModelBSplinePCurve)
public:
  QORExchangeModelBSplinePCurve();
  ~QORExchangeModelBSplinePCurve() override;

  /// Sets the definition; weights empty for a non-rational p-curve. false, unchanged, as for
  /// QORExchangeModelBSplineCurve::SetBSpline.
  bool SetBSpline(int degree, const std::vector<QORMathPoint2D>& poles,
                  const std::vector<double>& knots, const std::vector<double>& weights = {});
  void SetPeriodic(bool periodic) { _periodic = periodic; }
  int PoleCount() const;
  int KnotCount() const;

  bool Evaluate(double t, int order, QORMathVector2D* derivatives) const override;
  bool IsValid() const override;
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Writes the degree, the pole and knot counts and the rational, closed and periodic flags:
  /// S_OK; E_INVALIDARG for a null output, E_FAIL without definition.
  HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                         short* closed, short* periodic);
  /// Writes the (u, v) poles, the knots and the weights (1.0 each when not rational; weights may
  /// then be null with weightCount 0): S_OK; E_INVALIDARG, nothing written, for null arrays or
  /// sizes smaller than the p-curve's; E_FAIL without definition.
  HRESULT GetBSplineData(int poleCount, int knotCount, int weightCount, double* poles,
                         double* knots, double* weights);

protected:
  bool AcceptsRange(double start, double end) const override;

private:
  std::unique_ptr<QORExchangeModelBSplineCurveData> _data;
  bool _periodic = false;
};
