// Face importer: the face imported alone as a body of its own, and its recovery by re-creation.
#include "QORPartImportedFace.h"

QORBaseUnknown_var QORPartImportedFace::Create(QORBaseUnknown_var& input,
                                               QORIExchangeInterface_var& document) {
  return QORPartImportedElement::Create(input, document);
}
