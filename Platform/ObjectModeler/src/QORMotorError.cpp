// QORMotorError.
#include "QORMotorError.h"

// Registers QORMotorError as a kind of QORError.
QOR_IMPLEMENT_CLASS(QORMotorError, QORClassPlain, QORError, QORNullLateType, "System")
QOR_IMPLEMENT_ERROR(QORMotorError)
