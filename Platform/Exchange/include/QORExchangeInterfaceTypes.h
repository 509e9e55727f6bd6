// Types shared by the exchange interfaces beyond the forward declarations of the interfaces.
//
// Conventions of every exchange interface: a "new list" or a new array handed out belongs to the
// caller (lists are deleted with delete, arrays and texts come from std::malloc and are freed
// with std::free); a list or pointer described as the object's own stays the object's and is
// neither changed nor deleted by the caller. Outputs documented as n doubles are arrays of at
// least n values that the caller provides.
#pragma once

#include "QORExchangeForward.h"

/// A list of handles on elements of any kind (free geometry, group members, document elements).
using QORListValQORBaseUnknown_var = QORListVal<QORBaseUnknown_var>;
