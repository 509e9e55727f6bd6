// A B-spline (NURBS) curve of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"

#include <memory>
#include <vector>

class QORExchangeModelBSplineCurveData;

/// A NURBS curve: C(t) = sum_i w_i N_i,p(t) P_i / sum_i w_i N_i,p(t) over the knot vector written
/// out with its multiplicities (n + p + 1 knots for n poles of degree p); all weights 1 when the
/// curve is not rational. Natural range [knot(p+1), knot(n+1)] (1-based); a range set must lie
/// within it. The kernel (OpenCASCADE) evaluates it. Answers QORIExchangeCurve and
/// QORIExchangeBSplineCurve.
class QORExchangeModelBSplineCurve : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelBSplineCurve)
public:
  QORExchangeModelBSplineCurve();
  ~QORExchangeModelBSplineCurve() override;

  /// Sets the definition; weights empty for a non-rational curve. false, unchanged, when the
  /// counts disagree, a value is not finite, a weight is not positive or the kernel refuses the
  /// knots (decreasing, too many repeats).
  bool SetBSpline(int degree, const std::vector<QORMathPoint>& poles,
                  const std::vector<double>& knots, const std::vector<double>& weights = {});
  /// The periodic flag GetBSplineInfo reports (the curve is evaluated on its knots either way).
  void SetPeriodic(bool periodic) { _periodic = periodic; }
  int PoleCount() const;
  int KnotCount() const;

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override;
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Writes the degree, pole and knot counts (knots written out), the rational, closed (first
  /// and last poles equal) and periodic flags; further 0 and extra1 to extra3 0.0 where given
  /// (they may be null). S_OK; E_INVALIDARG for a null degree, count or flag among the first
  /// six, E_FAIL without definition.
  HRESULT GetBSplineInfo(int* degree, int* controlPointCount, int* knotCount, short* rational,
                         short* closed, short* periodic, short* further, double* extra1,
                         double* extra2, double* extra3);
  /// Writes the poles, the knots and the weights (1.0 each for a non-rational curve; weights may
  /// then be null with weightCount 0): S_OK. E_INVALIDARG, nothing written, for null arrays or a
  /// size smaller than the curve's; no value is written at or beyond a size. E_FAIL without
  /// definition.
  HRESULT GetBSplineData(int controlPointCount, int knotCount, int weightCount,
                         double* controlPoints, double* knots, double* weights);

protected:
  bool AcceptsRange(double start, double end) const override;

private:
  std::unique_ptr<QORExchangeModelBSplineCurveData> _data;
  bool _periodic = false;
};
