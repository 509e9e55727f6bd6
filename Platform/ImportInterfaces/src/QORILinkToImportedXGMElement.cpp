// Class functions of the interface through which importers hand out XGM elements.
#include "QORILinkToImportedXGMElement.h"

QOR_IMPLEMENT_INTERFACE(QORILinkToImportedXGMElement, IID_QORILinkToImportedXGMElement,
                        "ImportInterfaces")
