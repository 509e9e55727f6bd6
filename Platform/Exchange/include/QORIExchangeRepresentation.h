// One representation of an input document, by type.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

/// A representation handed out by QORIExchangeInputDocument::GetRepresentation.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeRepresentation : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeRepresentation)

public:
  /// Writes the representation's type ("BoundaryRepresentation", "ProductStructureRepresentation");
  /// S_OK.
  virtual HRESULT GetRepresentationType(QORUnicodeString& type) = 0;
  /// Sets document to the input document the representation belongs to; S_OK.
  virtual HRESULT GetInputDocument(QORIExchangeInputDocument_var& document) = 0;
};

/// TIE of QORIExchangeRepresentation for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeRepresentation : public QORTieBase<QORIExchangeRepresentation, Impl> {
  using Base = QORTieBase<QORIExchangeRepresentation, Impl>;

public:
  explicit TIE_QORIExchangeRepresentation(int tieKind) : Base(tieKind) {}

  HRESULT GetRepresentationType(QORUnicodeString& type) override {
    return this->Forward([&](Impl& impl) { return impl.GetRepresentationType(type); });
  }
  HRESULT GetInputDocument(QORIExchangeInputDocument_var& document) override {
    return this->Forward([&](Impl& impl) { return impl.GetInputDocument(document); });
  }
};
