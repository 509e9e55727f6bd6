// The host's receiver of a VRAX document's progress and error texts: it keeps the first error so
// that the command can say why a file could not be read or written.
#pragma once

#include "QORIDXExternalHandler.h"

#include <string>

/// An external handler for a document (QORIExchangeOutputDocument::SetExternalHandler). Made
/// with one reference for its maker.
class QORHostHandler : public QORIDXExternalHandler {
public:
  /// Keeps text when it is the first error text (it holds ">> ERROR :"); S_OK.
  HRESULT PutMessage(const QORUnicodeString& text, int level, int kind) override;
  void* QueryOwnInterface(const IID& iid) override;

  /// What the first error text says after its ">> ERROR :" mark, without the file layer's
  /// "VRAX file: " prefix and surrounding blanks; empty when no error text came.
  const std::string& FirstError() const { return _firstError; }

private:
  std::string _firstError;
};

/// The reason in a platform error's text: the text without the file layer's "VRAX file: "
/// prefix.
std::string QORHostReason(const std::string& text);
