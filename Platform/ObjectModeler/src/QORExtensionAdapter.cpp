// Base of extension classes.
#include "QORExtensionAdapter.h"

// Registers the extension base class as a plain class under QORBaseUnknown.
QOR_IMPLEMENT_CLASS(QORExtensionAdapter, QORClassPlain, QORBaseUnknown, QORNullLateType, "System")

QORExtensionAdapter::QORExtensionAdapter() = default;
QORExtensionAdapter::~QORExtensionAdapter() = default;
