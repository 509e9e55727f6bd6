// Class functions of the receiver interface of a document's file-writing texts.
#include "QORIDXExternalHandler.h"

QOR_IMPLEMENT_INTERFACE(QORIDXExternalHandler, IID_QORIDXExternalHandler, "Exchange")
