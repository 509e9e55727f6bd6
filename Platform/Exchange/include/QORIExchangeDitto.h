// An instance (ditto) of exchange elements placed by a transformation.
#pragma once

#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORTie.h"

/// An instance: members placed by a transformation.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeDitto : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeDitto)

public:
  /// A new list of the instance's members (the caller owns the list and deletes it), or null.
  virtual QORListValQORBaseUnknown_var* EnumElements() = 0;
  /// Writes the rotation (9 doubles, row by row) and the translation (3 doubles); auxiliary (may be
  /// null) is a further output callers do not read. S_OK, or a failure code with nothing written.
  virtual HRESULT GetTransformation(double* rotation, double* translation, double* auxiliary) = 0;
};

/// TIE of QORIExchangeDitto for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeDitto : public QORTieBase<QORIExchangeDitto, Impl> {
  using Base = QORTieBase<QORIExchangeDitto, Impl>;

public:
  explicit TIE_QORIExchangeDitto(int tieKind) : Base(tieKind) {}

  QORListValQORBaseUnknown_var* EnumElements() override {
    return this->Forward([](Impl& impl) { return impl.EnumElements(); });
  }
  HRESULT GetTransformation(double* rotation, double* translation, double* auxiliary) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetTransformation(rotation, translation, auxiliary); });
  }
};
