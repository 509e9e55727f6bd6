// Interface handles: the null-handle road.
#include "QORVar.h"

void QORThrowNullHandle(const char* interfaceName) {
  (new QORNullHandleError(interfaceName))->Throw("QORVar", __LINE__);
}
