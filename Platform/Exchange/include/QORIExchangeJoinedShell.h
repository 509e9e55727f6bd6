// A joined shell of the exchange: surfaces to be sewn within a tolerance.
#pragma once

#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORTie.h"

/// Surface elements (trimmed surfaces, faces, surfaces) an importer joins into one shell. The two
/// operations come first, in this order.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeJoinedShell : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeJoinedShell)

public:
  /// A new list of the elements to join, each handed as it is (the caller owns the list and
  /// deletes it); null only when it cannot be made.
  virtual QORListValQORBaseUnknown_var* EnumElements() = 0;
  /// The sewing tolerance of the join.
  virtual float GetTolerance() = 0;
};

/// TIE of QORIExchangeJoinedShell for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeJoinedShell : public QORTieBase<QORIExchangeJoinedShell, Impl> {
  using Base = QORTieBase<QORIExchangeJoinedShell, Impl>;

public:
  explicit TIE_QORIExchangeJoinedShell(int tieKind) : Base(tieKind) {}

  QORListValQORBaseUnknown_var* EnumElements() override {
    return this->Forward([](Impl& impl) { return impl.EnumElements(); });
  }
  float GetTolerance() override {
    return this->Forward([](Impl& impl) { return impl.GetTolerance(); });
  }
};
