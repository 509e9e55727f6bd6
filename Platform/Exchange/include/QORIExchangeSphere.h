// A sphere of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A sphere.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeSphere : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeSphere)

public:
  /// Writes the centre (3 doubles), the radius, then the polar axis (3 doubles); S_OK, or a failure
  /// code. face (may be null) limits the answer to that face where the surface depends on it.
  virtual HRESULT GetSphereData(double* centre, double* radius, double* axis,
                                QORBaseUnknown_var face) = 0;
  /// Writes the direction of longitude 0 (3 doubles); S_OK, or a failure code.
  virtual HRESULT GetSphereInfo(double* referenceDirection) = 0;
};

/// TIE of QORIExchangeSphere for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeSphere : public QORTieBase<QORIExchangeSphere, Impl> {
  using Base = QORTieBase<QORIExchangeSphere, Impl>;

public:
  explicit TIE_QORIExchangeSphere(int tieKind) : Base(tieKind) {}

  HRESULT GetSphereData(double* centre, double* radius, double* axis,
                        QORBaseUnknown_var face) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetSphereData(centre, radius, axis, face); });
  }
  HRESULT GetSphereInfo(double* referenceDirection) override {
    return this->Forward([&](Impl& impl) { return impl.GetSphereInfo(referenceDirection); });
  }
};
