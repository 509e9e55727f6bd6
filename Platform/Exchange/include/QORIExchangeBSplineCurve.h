// A 3D B-spline curve of the exchange: its sizes and flags, then its poles, knots and weights.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A NURBS curve. GetBSplineInfo gives the sizes that GetBSplineData needs, so it comes first.
/// Knots are written out with their multiplicities.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeBSplineCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeBSplineCurve)

public:
  /// Writes the degree, the numbers of control points and knots and the rational, closed and
  /// periodic flags; further (0) and extra1 to extra3 (0.0) are written but not read by importers.
  /// S_OK, or a failure code.
  virtual HRESULT GetBSplineInfo(int* degree, int* controlPointCount, int* knotCount,
                                 short* rational, short* closed, short* periodic, short* further,
                                 double* extra1, double* extra2, double* extra3) = 0;
  /// Writes the control points (3 doubles each), the knots and the weights for arrays of the given
  /// sizes (no value is written at or beyond a size); a failure code for null arrays or sizes
  /// smaller than the curve's.
  virtual HRESULT GetBSplineData(int controlPointCount, int knotCount, int weightCount,
                                 double* controlPoints, double* knots, double* weights) = 0;
};

/// TIE of QORIExchangeBSplineCurve for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeBSplineCurve : public QORTieBase<QORIExchangeBSplineCurve, Impl> {
  using Base = QORTieBase<QORIExchangeBSplineCurve, Impl>;

public:
  explicit TIE_QORIExchangeBSplineCurve(int tieKind) : Base(tieKind) {}

  HRESULT GetBSplineInfo(int* degree, int* controlPointCount, int* knotCount, short* rational,
                         short* closed, short* periodic, short* further, double* extra1,
                         double* extra2, double* extra3) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetBSplineInfo(degree, controlPointCount, knotCount, rational, closed, periodic,
                                 further, extra1, extra2, extra3);
    });
  }
  HRESULT GetBSplineData(int controlPointCount, int knotCount, int weightCount,
                         double* controlPoints, double* knots, double* weights) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetBSplineData(controlPointCount, knotCount, weightCount, controlPoints, knots,
                                 weights);
    });
  }
};
