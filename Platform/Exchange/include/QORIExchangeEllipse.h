// An ellipse of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// An ellipse.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeEllipse : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeEllipse)

public:
  /// Writes the centre and the two axis directions (3 doubles each) and the two radii; S_OK.
  virtual HRESULT GetEllipseData(double* centre, double* majorDirection, double* minorDirection,
                                 double* majorRadius, double* minorRadius) = 0;
  /// A second description that callers do not read; E_NOINTERFACE where not offered.
  virtual HRESULT GetEllipseSecondData(double* first, double* second) = 0;
};

/// TIE of QORIExchangeEllipse for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeEllipse : public QORTieBase<QORIExchangeEllipse, Impl> {
  using Base = QORTieBase<QORIExchangeEllipse, Impl>;

public:
  explicit TIE_QORIExchangeEllipse(int tieKind) : Base(tieKind) {}

  HRESULT GetEllipseData(double* centre, double* majorDirection, double* minorDirection,
                         double* majorRadius, double* minorRadius) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetEllipseData(centre, majorDirection, minorDirection, majorRadius, minorRadius);
    });
  }
  HRESULT GetEllipseSecondData(double* first, double* second) override {
    return this->Forward([&](Impl& impl) { return impl.GetEllipseSecondData(first, second); });
  }
};
