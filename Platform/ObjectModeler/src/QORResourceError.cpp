// QORResourceError.
#include "QORResourceError.h"

// Registers QORResourceError as a kind of QORError.
QOR_IMPLEMENT_CLASS(QORResourceError, QORClassPlain, QORError, QORNullLateType, "System")
QOR_IMPLEMENT_ERROR(QORResourceError)
