// Face importer: the KO geometry of a face that has no body.
#include "QORPartImportedFace.h"

void QORPartImportedFace::RetrieveGeometry(QORPartInterface* documentEngine,
                                           QORBaseUnknown_var& input) {
  QORPartImportedElement::RetrieveGeometry(documentEngine, input);
}
