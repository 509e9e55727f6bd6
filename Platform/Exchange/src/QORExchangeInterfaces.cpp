// Class functions of the exchange interfaces.
#include "QORExchangeInterfaceIds.h"
