// A B-spline p-curve of the exchange: its sizes and flags, then poles, knots and weights.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A NURBS curve in (u, v). GetBSplineInfo gives the sizes GetBSplineData needs.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeBSplinePCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeBSplinePCurve)

public:
  /// Writes the degree, the numbers of poles and knots (with multiplicities) and the three flags;
  /// S_OK, or a failure code.
  virtual HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                                 short* closed, short* periodic) = 0;
  /// Writes the poles as (u, v) pairs, the knots and the weights for arrays of the given sizes; a
  /// failure code for null arrays or sizes smaller than the p-curve's.
  virtual HRESULT GetBSplineData(int poleCount, int knotCount, int weightCount, double* poles,
                                 double* knots, double* weights) = 0;
};

/// TIE of QORIExchangeBSplinePCurve for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeBSplinePCurve : public QORTieBase<QORIExchangeBSplinePCurve, Impl> {
  using Base = QORTieBase<QORIExchangeBSplinePCurve, Impl>;

public:
  explicit TIE_QORIExchangeBSplinePCurve(int tieKind) : Base(tieKind) {}

  HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                         short* closed, short* periodic) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetBSplineInfo(degree, poleCount, knotCount, rational, closed, periodic);
    });
  }
  HRESULT GetBSplineData(int poleCount, int knotCount, int weightCount, double* poles,
                         double* knots, double* weights) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetBSplineData(poleCount, knotCount, weightCount, poles, knots, weights);
    });
  }
};
