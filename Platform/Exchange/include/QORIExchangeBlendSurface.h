// A blend (fillet) surface of the exchange: supports, spine and parameters.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A blend between two support surfaces along a spine. Importers read the supports, the spine,
/// then the parameters.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeBlendSurface : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeBlendSurface)

public:
  /// Sets the two support surfaces; S_OK, or a failure code.
  virtual HRESULT GetSupports(QORIExchangeSurface_var& first, QORIExchangeSurface_var& second) = 0;
  /// Sets the spine curve; S_OK, or a failure code.
  virtual HRESULT GetSpine(QORIExchangeCurve_var& spine) = 0;
  /// Writes the blend radius and its orientation with respect to each support; S_OK, or a failure
  /// code.
  virtual HRESULT GetBlendParameters(double& radius, int& firstOrientation,
                                     int& secondOrientation) = 0;
};

/// TIE of QORIExchangeBlendSurface for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeBlendSurface : public QORTieBase<QORIExchangeBlendSurface, Impl> {
  using Base = QORTieBase<QORIExchangeBlendSurface, Impl>;

public:
  explicit TIE_QORIExchangeBlendSurface(int tieKind) : Base(tieKind) {}

  HRESULT GetSupports(QORIExchangeSurface_var& first, QORIExchangeSurface_var& second) override {
    return this->Forward([&](Impl& impl) { return impl.GetSupports(first, second); });
  }
  HRESULT GetSpine(QORIExchangeCurve_var& spine) override {
    return this->Forward([&](Impl& impl) { return impl.GetSpine(spine); });
  }
  HRESULT GetBlendParameters(double& radius, int& firstOrientation,
                             int& secondOrientation) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetBlendParameters(radius, firstOrientation, secondOrientation);
    });
  }
};
