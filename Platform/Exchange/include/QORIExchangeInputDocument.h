// The input side of an exchange document: its file, representations and product name.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

/// What an importing host reads from its input document: the file it loads, its representations
/// by name ("BoundaryRepresentation", "ProductStructureRepresentation") and its product name. Slots
/// 4, 6 and 8 are kept for document kinds that offer more and answer E_NOTIMPL where not offered.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeInputDocument : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeInputDocument)

public:
  /// Loads fileName: S_OK only when the document then holds a container, else a failure code.
  virtual HRESULT LoadInputFile(QORUnicodeString fileName) = 0;
  /// Sets representation to the representation called name and answers S_OK; E_FAIL for a name
  /// the document does not offer, representation untouched.
  virtual HRESULT GetRepresentation(const QORUnicodeString& name,
                                    QORIExchangeRepresentation_var& representation) = 0;
  /// Copies the document's file name; S_OK.
  virtual HRESULT GetFileName(QORUnicodeString& fileName) = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT InputDocumentReserved4() = 0;
  /// Writes the product name of the input: S_OK when written; a failure code (productName
  /// untouched) when the document keeps none.
  virtual HRESULT GetProductName(QORUnicodeString& productName) = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT InputDocumentReserved6() = 0;
  /// Ends the document's use as input; S_OK when closed.
  virtual HRESULT Close() = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT InputDocumentReserved8() = 0;
};

/// TIE of QORIExchangeInputDocument for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeInputDocument : public QORTieBase<QORIExchangeInputDocument, Impl> {
  using Base = QORTieBase<QORIExchangeInputDocument, Impl>;

public:
  explicit TIE_QORIExchangeInputDocument(int tieKind) : Base(tieKind) {}

  HRESULT LoadInputFile(QORUnicodeString fileName) override {
    return this->Forward([&](Impl& impl) { return impl.LoadInputFile(fileName); });
  }
  HRESULT GetRepresentation(const QORUnicodeString& name,
                            QORIExchangeRepresentation_var& representation) override {
    return this->Forward([&](Impl& impl) { return impl.GetRepresentation(name, representation); });
  }
  HRESULT GetFileName(QORUnicodeString& fileName) override {
    return this->Forward([&](Impl& impl) { return impl.GetFileName(fileName); });
  }
  HRESULT InputDocumentReserved4() override {
    return this->Forward([](Impl& impl) { return impl.InputDocumentReserved4(); });
  }
  HRESULT GetProductName(QORUnicodeString& productName) override {
    return this->Forward([&](Impl& impl) { return impl.GetProductName(productName); });
  }
  HRESULT InputDocumentReserved6() override {
    return this->Forward([](Impl& impl) { return impl.InputDocumentReserved6(); });
  }
  HRESULT Close() override {
    return this->Forward([](Impl& impl) { return impl.Close(); });
  }
  HRESULT InputDocumentReserved8() override {
    return this->Forward([](Impl& impl) { return impl.InputDocumentReserved8(); });
  }
};
