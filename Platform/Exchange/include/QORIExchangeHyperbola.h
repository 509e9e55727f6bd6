// A hyperbola of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A hyperbola. Importers ask GetHyperbolaAxes first and GetHyperbolaData only when it fails.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeHyperbola : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeHyperbola)

public:
  /// Writes the centre, the normal and the transverse direction (3 doubles each) and the semi-axes
  /// a and b; S_OK, or a failure code.
  virtual HRESULT GetHyperbolaAxes(double* origin, double* normal, double* transverse, double* a,
                                   double* b) = 0;
  /// Writes the centre, normal and axis (3 doubles each); first and second are not read by callers.
  /// S_OK, or a failure code.
  virtual HRESULT GetHyperbolaData(double* centre, double* normal, double* axis, double* first,
                                   double* second) = 0;
};

/// TIE of QORIExchangeHyperbola for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeHyperbola : public QORTieBase<QORIExchangeHyperbola, Impl> {
  using Base = QORTieBase<QORIExchangeHyperbola, Impl>;

public:
  explicit TIE_QORIExchangeHyperbola(int tieKind) : Base(tieKind) {}

  HRESULT GetHyperbolaAxes(double* origin, double* normal, double* transverse, double* a,
                           double* b) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetHyperbolaAxes(origin, normal, transverse, a, b); });
  }
  HRESULT GetHyperbolaData(double* centre, double* normal, double* axis, double* first,
                           double* second) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetHyperbolaData(centre, normal, axis, first, second); });
  }
};
