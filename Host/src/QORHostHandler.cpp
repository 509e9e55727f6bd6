// The host's receiver of a VRAX document's texts.
#include "QORHostHandler.h"

#include <cstring>

namespace {
constexpr const char* kErrorMark = ">> ERROR :";
constexpr const char* kFilePrefix = "VRAX file: ";

std::string Trimmed(const std::string& text) {
  const std::string::size_type first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

HRESULT QORHostHandler::PutMessage(const QORUnicodeString& text, int, int) {
  const std::string all = text.Std();
  const std::string::size_type mark = all.find(kErrorMark);
  // The first error is the cause; what follows it reports the same failure further up.
  if (mark != std::string::npos && _firstError.empty())
    _firstError = QORHostReason(Trimmed(all.substr(mark + std::strlen(kErrorMark))));
  return S_OK;
}

void* QORHostHandler::QueryOwnInterface(const IID& iid) {
  if (iid == IID_QORIDXExternalHandler)
    return static_cast<QORIDXExternalHandler*>(this);
  return QORIDXExternalHandler::QueryOwnInterface(iid);
}

std::string QORHostReason(const std::string& text) {
  const std::string prefix = kFilePrefix;
  if (text.compare(0, prefix.size(), prefix) == 0)
    return text.substr(prefix.size());
  return text;
}
