// A transformation of the exchange: a 3 x 3 matrix and a translation.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A placement applied to imported elements. Operation name chosen here.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeTransformation : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeTransformation)

public:
  /// Writes the 3 x 3 matrix (9 doubles, row by row) and the translation (3 doubles); S_OK, or a
  /// failure code with nothing written.
  virtual HRESULT GetTransformation(double* matrix, double* translation) = 0;
};

/// TIE of QORIExchangeTransformation for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeTransformation : public QORTieBase<QORIExchangeTransformation, Impl> {
  using Base = QORTieBase<QORIExchangeTransformation, Impl>;

public:
  explicit TIE_QORIExchangeTransformation(int tieKind) : Base(tieKind) {}

  HRESULT GetTransformation(double* matrix, double* translation) override {
    return this->Forward([&](Impl& impl) { return impl.GetTransformation(matrix, translation); });
  }
};
