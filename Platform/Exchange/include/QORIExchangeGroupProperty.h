// The names of the groups an element belongs to.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

/// Group membership of an element.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeGroupProperty : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeGroupProperty)

public:
  /// Sets names to the element's own list (kept by the element; the caller neither changes nor
  /// deletes it), null when not set; S_OK.
  virtual HRESULT GetGroupsNames(QORListValQORUnicodeString*& names) = 0;
};

/// TIE of QORIExchangeGroupProperty for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeGroupProperty : public QORTieBase<QORIExchangeGroupProperty, Impl> {
  using Base = QORTieBase<QORIExchangeGroupProperty, Impl>;

public:
  explicit TIE_QORIExchangeGroupProperty(int tieKind) : Base(tieKind) {}

  HRESULT GetGroupsNames(QORListValQORUnicodeString*& names) override {
    return this->Forward([&](Impl& impl) { return impl.GetGroupsNames(names); });
  }
};
