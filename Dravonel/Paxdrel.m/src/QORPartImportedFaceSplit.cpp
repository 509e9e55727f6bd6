// Face importer: the split recovery, which builds a face without the M2 engine by cutting the
// joined skins of its support patches with wires made from its loops.
#include "QORPartImportedFace.h"

#include "QORBody.h"

// The split is not in the module yet: it gives no body, so recovery goes straight to the
// re-creations.
int QORPartImportedFace::Rattrap_Split(QORPartInterface* /*document*/,
                                       QORBaseUnknown_var& /*input*/, QORBody*& body) {
  body = nullptr;
  return 0;
}

QORListPtrQORBody* QORPartImportedFace::CreateListWireFromLoops(QORPartInterface* /*document*/,
                                                                QORBaseUnknown_var& /*input*/) {
  return nullptr;
}
