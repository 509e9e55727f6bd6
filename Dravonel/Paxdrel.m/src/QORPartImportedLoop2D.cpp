// Loop importer: the 2D and mixed roads, through one edge-use importer per edge use.
#include "QORPartImportedLoop.h"

// Until the edge-use importer is in the module these roads make no edge: they answer failure, so
// that the loop takes its 3D road where that is usable and otherwise gives no M2 loop.

int QORPartImportedLoop::Create2DLoop(QORIExchangeLoop_var&, QORPartInterface*, QORDXM2Loop*,
                                      QORMMMEngine*) {
  return 0;
}

HRESULT QORPartImportedLoop::CreateMixedLoop(QORIExchangeLoop_var&, QORPartInterface*,
                                             QORDXM2Loop*, QORMMMEngine*) {
  return E_FAIL;
}

bool QORPartImportedLoop::RetrieveEdgeUsesGeometry(QORIExchangeLoop_var&, QORPartInterface*,
                                                   QORListPtrQORBaseUnknown&, QORRawCollint&,
                                                   int&, int&) {
  return false;
}
