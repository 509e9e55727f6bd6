// A p-ellipse of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// An ellipse in (u, v). The arguments of both operations are chosen here.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePEllipse : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePEllipse)

public:
  /// Writes the centre and major direction (2 doubles each) and the two radii; E_NOINTERFACE where
  /// not offered.
  virtual HRESULT GetPEllipseData(double* centre, double* majorDirection, double* majorRadius,
                                  double* minorRadius) = 0;
  /// A second description; E_NOINTERFACE where not offered.
  virtual HRESULT GetPEllipseSecondData(double* first, double* second) = 0;
};

/// TIE of QORIExchangePEllipse for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePEllipse : public QORTieBase<QORIExchangePEllipse, Impl> {
  using Base = QORTieBase<QORIExchangePEllipse, Impl>;

public:
  explicit TIE_QORIExchangePEllipse(int tieKind) : Base(tieKind) {}

  HRESULT GetPEllipseData(double* centre, double* majorDirection, double* majorRadius,
                          double* minorRadius) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetPEllipseData(centre, majorDirection, majorRadius, minorRadius);
    });
  }
  HRESULT GetPEllipseSecondData(double* first, double* second) override {
    return this->Forward([&](Impl& impl) { return impl.GetPEllipseSecondData(first, second); });
  }
};
