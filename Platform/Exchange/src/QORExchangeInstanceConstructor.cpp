// One entry of the mapping of exchange types to importers.
#include "QORExchangeInstanceConstructor.h"

QORBaseUnknown_var QORExchangeInstanceConstructor::Construct() const {
  if (!_factory || !_call)
    return QORBaseUnknown_var();
  return _call(_factory);
}
