// Receiver of the progress and error texts of a document's file writing, given to the document
// by its caller, and the interface's TIE.
#pragma once

#include "QORTie.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

/// {27B80CFB-89DC-4DBD-997A-E92CC30E9B53}
inline const IID IID_QORIDXExternalHandler = {
    0x27B80CFB, 0x89DC, 0x4DBD, {0x99, 0x7A, 0xE9, 0x2C, 0xC3, 0x0E, 0x9B, 0x53}};

/// A reference-counted receiver of texts. The sender passes each text with a level and a kind
/// (4 and 2 for detail texts); what the receiver does with them is its own.
class QORIDXExternalHandler : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIDXExternalHandler)
public:
  virtual HRESULT PutMessage(const QORUnicodeString& text, int level, int kind) = 0;
};

using QORIDXExternalHandler_var = QOR_var<QORIDXExternalHandler>;

/// TIE of QORIDXExternalHandler for implementation class Impl.
template <class Impl>
class TIE_QORIDXExternalHandler : public QORTieBase<QORIDXExternalHandler, Impl> {
  using Base = QORTieBase<QORIDXExternalHandler, Impl>;

public:
  explicit TIE_QORIDXExternalHandler(int tieKind) : Base(tieKind) {}

  HRESULT PutMessage(const QORUnicodeString& text, int level, int kind) override {
    return this->Forward([&](Impl& impl) { return impl.PutMessage(text, level, kind); });
  }
};
