// The user-defined properties of an element.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

/// User-defined attributes, as five parallel lists.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeUserProperties : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeUserProperties)

public:
  /// Replaces the contents of the five lists with the element's attributes (position by position);
  /// S_OK.
  virtual HRESULT GetUserProperties(QORListValQORUnicodeString& names,
                                    QORListValQORUnicodeString& types,
                                    QORListValQORUnicodeString& values,
                                    QORListValQORUnicodeString& units,
                                    QORListValQORUnicodeString& infos) = 0;
};

/// TIE of QORIExchangeUserProperties for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeUserProperties : public QORTieBase<QORIExchangeUserProperties, Impl> {
  using Base = QORTieBase<QORIExchangeUserProperties, Impl>;

public:
  explicit TIE_QORIExchangeUserProperties(int tieKind) : Base(tieKind) {}

  HRESULT GetUserProperties(QORListValQORUnicodeString& names, QORListValQORUnicodeString& types,
                            QORListValQORUnicodeString& values, QORListValQORUnicodeString& units,
                            QORListValQORUnicodeString& infos) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetUserProperties(names, types, values, units, infos); });
  }
};
