// The registration of the exchange model's classes: which class answers which interface.
#pragma once

#include <vector>

/// Enters every class of the exchange model and the interfaces it answers (one TIE creator per
/// pair) in the object modeler's dictionary, once per process. Every element, document and
/// representation calls it when it is made, so nothing needs to call it first.
void QORExchangeModelRegister();

/// One row of the registration table: the implementation class and the interface it answers.
struct QORExchangeModelRegistryEntry {
  const char* className;
  const char* interfaceName;
};

/// Every row of the registration table, in its order (for tests and the host's listing).
std::vector<QORExchangeModelRegistryEntry> QORExchangeModelRegistryEntries();
