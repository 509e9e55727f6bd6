// The interface of a format translator: one foreign file into an exchange input document.
#pragma once

#include <string>

class QORHostTranslation;

/// A translator of one file format. It parses the file with the kernel's own file parser, then
/// maps every geometric and topological entity to exchange-model elements from the entities' raw
/// parameters (never through the kernel's transfer to shapes: converting is the module's job).
class QORHostTranslator {
public:
  virtual ~QORHostTranslator() = default;
  /// The format's name for people ("IGES", "STEP").
  virtual const char* Format() const = 0;
  /// Reads path into translation: true when an input document was made, also when some entities
  /// are invalid (each has its record). false, with translation.Error() naming the reason, when
  /// the file cannot be read or is not a file of this format. Never throws.
  virtual bool Translate(const std::string& path, QORHostTranslation& translation) = 0;
};
