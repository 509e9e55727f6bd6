// The output side of an exchange document: options, import of an input document, saving.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

/// The document an import writes into: initialised (with default options when the host installed
/// none), given conversion options, then asked to import an input document and to save its file.
/// Slot 3 is kept for document kinds that offer more.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeOutputDocument : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeOutputDocument)

public:
  /// Prepares the output; S_OK.
  virtual HRESULT Initialize() = 0;
  /// Passes the two option texts to the import-geometry options as they are; E_FAIL when there are
  /// no import-geometry options, else their answer.
  virtual HRESULT SetConversionOptions(const char* firstOptions, const char* secondOptions) = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT OutputDocumentReserved3() = 0;
  /// Imports every element of input (not referenced) into this document; a failure code for a null
  /// input or a failed import.
  virtual HRESULT Import(QORIExchangeInputDocument* input) = 0;
  /// Saves the output under *fileName; a failure code for a null name or a failed write.
  virtual HRESULT SaveOutputFile(QORUnicodeString* fileName) = 0;
  /// Ends the output; S_OK when closed.
  virtual HRESULT Close() = 0;
  /// Keeps handler (one reference, the previous one released; null clears it); S_OK.
  virtual HRESULT SetExternalHandler(QORBaseUnknown* handler) = 0;
};

/// TIE of QORIExchangeOutputDocument for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeOutputDocument : public QORTieBase<QORIExchangeOutputDocument, Impl> {
  using Base = QORTieBase<QORIExchangeOutputDocument, Impl>;

public:
  explicit TIE_QORIExchangeOutputDocument(int tieKind) : Base(tieKind) {}

  HRESULT Initialize() override {
    return this->Forward([](Impl& impl) { return impl.Initialize(); });
  }
  HRESULT SetConversionOptions(const char* firstOptions, const char* secondOptions) override {
    return this->Forward(
        [&](Impl& impl) { return impl.SetConversionOptions(firstOptions, secondOptions); });
  }
  HRESULT OutputDocumentReserved3() override {
    return this->Forward([](Impl& impl) { return impl.OutputDocumentReserved3(); });
  }
  HRESULT Import(QORIExchangeInputDocument* input) override {
    return this->Forward([&](Impl& impl) { return impl.Import(input); });
  }
  HRESULT SaveOutputFile(QORUnicodeString* fileName) override {
    return this->Forward([&](Impl& impl) { return impl.SaveOutputFile(fileName); });
  }
  HRESULT Close() override {
    return this->Forward([](Impl& impl) { return impl.Close(); });
  }
  HRESULT SetExternalHandler(QORBaseUnknown* handler) override {
    return this->Forward([&](Impl& impl) { return impl.SetExternalHandler(handler); });
  }
};
