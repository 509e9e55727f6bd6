// A document of the host.
#include "QORDocument.h"

QOR_IMPLEMENT_CLASS(QORDocument, QORClassPlain, QORBaseUnknown, QORNullLateType, "System")

QORDocument::QORDocument(const QORUnicodeString& storageName) : _storageName(storageName) {}
QORDocument::~QORDocument() = default;
