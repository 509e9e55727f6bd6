// A B-spline surface of the exchange: sizes and flags, then poles, knots and weights.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A NURBS surface. Index 0 of the two-value arrays is u, index 1 is v. GetBSplineInfo gives the
/// sizes GetBSplineData needs, so it comes first; knots are written out with their
/// multiplicities.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeBSplineSurface : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeBSplineSurface)

public:
  /// Writes the degrees, numbers of poles and numbers of knots (2 ints each), the rational flag,
  /// the closed and periodic flags (2 shorts each) and a flag callers do not read; S_OK, or a
  /// failure code. face (may be null) limits the answer to that face where the surface depends on
  /// it.
  virtual HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                                 short* closed, short* periodic, short* flag,
                                 QORBaseUnknown_var face) = 0;
  /// Writes the poles (x, y, z; pole (i, j) at j x nbPolesU + i), the knots along u and v and the
  /// weights for arrays of the given sizes; a failure code for null arrays or sizes smaller than
  /// the surface's.
  virtual HRESULT GetBSplineData(int poleTotal, int knotCountU, int knotCountV, int weightTotal,
                                 double* poles, double* knotsU, double* knotsV, double* weights,
                                 QORBaseUnknown_var face) = 0;
};

/// TIE of QORIExchangeBSplineSurface for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeBSplineSurface : public QORTieBase<QORIExchangeBSplineSurface, Impl> {
  using Base = QORTieBase<QORIExchangeBSplineSurface, Impl>;

public:
  explicit TIE_QORIExchangeBSplineSurface(int tieKind) : Base(tieKind) {}

  HRESULT GetBSplineInfo(int* degree, int* poleCount, int* knotCount, short* rational,
                         short* closed, short* periodic, short* flag,
                         QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetBSplineInfo(degree, poleCount, knotCount, rational, closed, periodic, flag,
                                 face);
    });
  }
  HRESULT GetBSplineData(int poleTotal, int knotCountU, int knotCountV, int weightTotal,
                         double* poles, double* knotsU, double* knotsV, double* weights,
                         QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetBSplineData(poleTotal, knotCountU, knotCountV, weightTotal, poles, knotsU,
                                 knotsV, weights, face);
    });
  }
};
