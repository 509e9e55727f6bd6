// The interface through which an importer hands out the XGM element of its input, and its TIE.
#pragma once

#include "QORTie.h"
#include "QORVar.h"
#include "QORXGMElement.h"

/// The document engine of an import (a class of the module that drives the import).
class QORPartInterface;

/// {38B9909C-F4BB-46A8-9D4F-7AE3B317F9BB}
inline const IID IID_QORILinkToImportedXGMElement = {
    0x38B9909C, 0xF4BB, 0x46A8, {0x9D, 0x4F, 0x7A, 0xE3, 0xB3, 0x17, 0xF9, 0xBB}};

/// Answered by every importer: the XGM element (exchange geometry model) of an input element,
/// made or found in the XGM store and filled from the input. Importers ask it of the importers
/// of their supports, spines, bases, generatrices and directrices.
class QORILinkToImportedXGMElement : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORILinkToImportedXGMElement)
public:
  /// The XGM element of input into element (replacing what it held); documentEngine is the
  /// import's document engine, which the implementation may keep or set. The answer is the
  /// implementation's: S_OK with the element, a failure code, or E_NOTIMPL for an importer
  /// without XGM road.
  virtual HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                                QORXGMElement_var& element) = 0;
};

using QORILinkToImportedXGMElement_var = QOR_var<QORILinkToImportedXGMElement>;

/// TIE of QORILinkToImportedXGMElement for implementation class Impl: the operation forwarded
/// as is.
template <class Impl>
class TIE_QORILinkToImportedXGMElement : public QORTieBase<QORILinkToImportedXGMElement, Impl> {
  using Base = QORTieBase<QORILinkToImportedXGMElement, Impl>;

public:
  explicit TIE_QORILinkToImportedXGMElement(int tieKind) : Base(tieKind) {}

  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetXGMElement(input, documentEngine, element); });
  }
};
