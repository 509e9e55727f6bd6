// The limits of the generatrix (profile) of a surface of revolution.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// Limits of the profile of a surface of revolution. Callers that have no use for the unbounded
/// flag ignore it.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeGeneratrixCurveLimits : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeGeneratrixCurveLimits)

public:
  /// Sets startPoint and endPoint to new arrays of 3 doubles (std::malloc; the caller frees them
  /// with std::free; null when a limit has no point) and writes the parameter limits and whether
  /// the profile is unbounded; callers pass mode 1. S_OK, or a failure code with nothing allocated.
  virtual HRESULT GetGeneratrixCurveLimits(int mode, double*& startPoint, double*& endPoint,
                                           double& low, double& high, short& unbounded) = 0;
};

/// TIE of QORIExchangeGeneratrixCurveLimits for implementation class Impl: each operation forwarded
/// as is.
template <class Impl>
class TIE_QORIExchangeGeneratrixCurveLimits
    : public QORTieBase<QORIExchangeGeneratrixCurveLimits, Impl> {
  using Base = QORTieBase<QORIExchangeGeneratrixCurveLimits, Impl>;

public:
  explicit TIE_QORIExchangeGeneratrixCurveLimits(int tieKind) : Base(tieKind) {}

  HRESULT GetGeneratrixCurveLimits(int mode, double*& startPoint, double*& endPoint, double& low,
                                   double& high, short& unbounded) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetGeneratrixCurveLimits(mode, startPoint, endPoint, low, high, unbounded);
    });
  }
};
