// The boundary representation of an input document: its bodies and free geometry.
#pragma once

#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORTie.h"

/// The bodies and the free geometrical elements of an input document.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeBoundaryRepresentation : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeBoundaryRepresentation)

public:
  /// A new list of the document's bodies (the caller owns it and deletes it); an element that is
  /// not a body is listed as a null handle; null when there is no container. Callers pass mode 0.
  virtual QORListValQORIExchangeBody_var* GetBodies(int mode = 0) = 0;
  /// A new list of the free geometrical elements (the caller owns it), or null when the document
  /// offers none. Callers pass mode 0.
  virtual QORListValQORBaseUnknown_var* GetGeometricalElements(int mode = 0) = 0;
};

/// TIE of QORIExchangeBoundaryRepresentation for implementation class Impl: each operation
/// forwarded as is.
template <class Impl>
class TIE_QORIExchangeBoundaryRepresentation
    : public QORTieBase<QORIExchangeBoundaryRepresentation, Impl> {
  using Base = QORTieBase<QORIExchangeBoundaryRepresentation, Impl>;

public:
  explicit TIE_QORIExchangeBoundaryRepresentation(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeBody_var* GetBodies(int mode) override {
    return this->Forward([&](Impl& impl) { return impl.GetBodies(mode); });
  }
  QORListValQORBaseUnknown_var* GetGeometricalElements(int mode) override {
    return this->Forward([&](Impl& impl) { return impl.GetGeometricalElements(mode); });
  }
};
