// An exchange document seen by the host and by importers: its life, its elements and its output
// elements.
#pragma once

#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORIExchangeElement.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

class QORDocument;
class QORExchangeMapping;

/// A document of the exchange: initialised as input (from a document, a file name and extension,
/// or a name) or as output, given its mapping of importers, then asked for its elements and for the
/// importer (output element) of an input element. Importers receive it as the document handle of
/// QORIExchangeElement::Create.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeInterface : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeInterface)

public:
  /// Reads document (not referenced) as input: E_FAIL for a null document; S_OK once its storage
  /// was loaded.
  virtual HRESULT InitializeAsInput(QORDocument* document) = 0;
  /// Loads the file name.extension as input; a failure code when it cannot be read.
  virtual HRESULT InitializeAsInput(const QORUnicodeString& name,
                                    const QORUnicodeString& extension) = 0;
  /// Loads the document named name as input; E_FAIL where a document offers no such road.
  virtual HRESULT InitializeAsInput(const QORUnicodeString& name) = 0;
  /// Prepares document (not referenced) to receive the output; E_NOINTERFACE where not offered.
  virtual HRESULT InitializeAsOutput(QORDocument* document) = 0;
  /// Prepares an output document named name; a failure code when it cannot be made.
  virtual HRESULT InitializeAsOutput(const QORUnicodeString& name) = 0;
  /// Enters the document's importer factories in mapping (not referenced); a failure code for a
  /// null mapping.
  virtual HRESULT InitializeMapping(QORExchangeMapping* mapping) = 0;
  /// Ends the document's use; S_OK when closed.
  virtual HRESULT Close() = 0;
  /// Drops what the document made while it was read or written; S_OK when done.
  virtual HRESULT Clean() = 0;
  /// The document's own list of its elements, made on the first call and kept by the document (the
  /// caller neither changes nor deletes it); null when the document holds no elements.
  virtual QORListValQORBaseUnknown_var* GetListOfElements() = 0;
  /// Writes the number of elements the import will visit (progress count); S_OK, or a failure code
  /// with count untouched.
  virtual HRESULT GetNbOfAllElements(int& count) = 0;
  /// A new text describing the document (std::malloc; the caller frees it with std::free), or null.
  virtual char* GetInfo() = 0;
  /// A copy of the document's name (empty when none).
  virtual QORUnicodeString GetDocName() = 0;
  /// The document the exchange document works on (not referenced), or null.
  virtual QORDocument* GetDoc() = 0;
  /// A new importer for input elements answering elementType (an exchange interface identifier);
  /// null when the document has no importer for it.
  virtual QORIExchangeElement_var CreateOutputElement(const IID& elementType) = 0;
  /// A new importer for input, chosen by the interfaces input answers (refined by its curve or
  /// surface type); null for a null input or when no importer fits.
  virtual QORIExchangeElement_var CreateOutputElement(QORBaseUnknown_var input) = 0;
  /// Writes the product name: S_OK when written, S_FALSE when the document keeps none.
  virtual HRESULT GetProductName(QORUnicodeString& name) = 0;
  /// Sets the product name: S_OK when kept, S_FALSE when the document keeps none.
  virtual HRESULT SetProductName(const QORUnicodeString& name) = 0;
  /// Slot kept for document kinds that offer a further operation; E_NOTIMPL where not offered.
  virtual HRESULT InterfaceReserved18(void* argument) = 0;
};

/// TIE of QORIExchangeInterface for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeInterface : public QORTieBase<QORIExchangeInterface, Impl> {
  using Base = QORTieBase<QORIExchangeInterface, Impl>;

public:
  explicit TIE_QORIExchangeInterface(int tieKind) : Base(tieKind) {}

  HRESULT InitializeAsInput(QORDocument* document) override {
    return this->Forward([&](Impl& impl) { return impl.InitializeAsInput(document); });
  }
  HRESULT InitializeAsInput(const QORUnicodeString& name,
                            const QORUnicodeString& extension) override {
    return this->Forward([&](Impl& impl) { return impl.InitializeAsInput(name, extension); });
  }
  HRESULT InitializeAsInput(const QORUnicodeString& name) override {
    return this->Forward([&](Impl& impl) { return impl.InitializeAsInput(name); });
  }
  HRESULT InitializeAsOutput(QORDocument* document) override {
    return this->Forward([&](Impl& impl) { return impl.InitializeAsOutput(document); });
  }
  HRESULT InitializeAsOutput(const QORUnicodeString& name) override {
    return this->Forward([&](Impl& impl) { return impl.InitializeAsOutput(name); });
  }
  HRESULT InitializeMapping(QORExchangeMapping* mapping) override {
    return this->Forward([&](Impl& impl) { return impl.InitializeMapping(mapping); });
  }
  HRESULT Close() override {
    return this->Forward([](Impl& impl) { return impl.Close(); });
  }
  HRESULT Clean() override {
    return this->Forward([](Impl& impl) { return impl.Clean(); });
  }
  QORListValQORBaseUnknown_var* GetListOfElements() override {
    return this->Forward([](Impl& impl) { return impl.GetListOfElements(); });
  }
  HRESULT GetNbOfAllElements(int& count) override {
    return this->Forward([&](Impl& impl) { return impl.GetNbOfAllElements(count); });
  }
  char* GetInfo() override {
    return this->Forward([](Impl& impl) { return impl.GetInfo(); });
  }
  QORUnicodeString GetDocName() override {
    return this->Forward([](Impl& impl) { return impl.GetDocName(); });
  }
  QORDocument* GetDoc() override {
    return this->Forward([](Impl& impl) { return impl.GetDoc(); });
  }
  QORIExchangeElement_var CreateOutputElement(const IID& elementType) override {
    return this->Forward([&](Impl& impl) { return impl.CreateOutputElement(elementType); });
  }
  QORIExchangeElement_var CreateOutputElement(QORBaseUnknown_var input) override {
    return this->Forward([&](Impl& impl) { return impl.CreateOutputElement(input); });
  }
  HRESULT GetProductName(QORUnicodeString& name) override {
    return this->Forward([&](Impl& impl) { return impl.GetProductName(name); });
  }
  HRESULT SetProductName(const QORUnicodeString& name) override {
    return this->Forward([&](Impl& impl) { return impl.SetProductName(name); });
  }
  HRESULT InterfaceReserved18(void* argument) override {
    return this->Forward([&](Impl& impl) { return impl.InterfaceReserved18(argument); });
  }
};
