// A group of exchange elements.
#pragma once

#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORTie.h"

/// A group of elements imported together.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeGroup : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeGroup)

public:
  /// A new list of the group's members (the caller owns the list and deletes it), or null.
  virtual QORListValQORBaseUnknown_var* EnumElements() = 0;
};

/// TIE of QORIExchangeGroup for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeGroup : public QORTieBase<QORIExchangeGroup, Impl> {
  using Base = QORTieBase<QORIExchangeGroup, Impl>;

public:
  explicit TIE_QORIExchangeGroup(int tieKind) : Base(tieKind) {}

  QORListValQORBaseUnknown_var* EnumElements() override {
    return this->Forward([](Impl& impl) { return impl.EnumElements(); });
  }
};
