// Error raised when a null interface handle is used.
#include "QORNullHandleError.h"

QOR_IMPLEMENT_CLASS(QORNullHandleError, QORClassPlain, QORError, QORNullLateType, "System")
QOR_IMPLEMENT_ERROR(QORNullHandleError)

QORNullHandleError::QORNullHandleError(const char* interfaceName) : QORError(0, "", "") {
  SetNLSDiagnostic((QORUnicodeString("Null handle used: ") + interfaceName).ConvertToChar());
}
