// The identity of one entity of a foreign file, as the exchange elements made from it carry it.
#pragma once

#include <string>

/// One entity of the file being translated: its number in the file (the IGES directory entry's
/// sequence number, the STEP instance number), its kind as the file writes it ("144",
/// "ADVANCED_FACE"), the reference a user finds it by ("D123", "#123") and its name, empty when
/// the file gives none.
struct QORHostEntity {
  int number = 0;
  std::string type;
  std::string reference;
  std::string name;
};
