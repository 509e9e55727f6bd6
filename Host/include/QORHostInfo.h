// What a loaded module registered with the object modeler, printed for people.
#pragma once

#include <iosfwd>

class QORHostModule;

/// Writes the module's classes (class type, base, late types), the interfaces each answers, the
/// interface identifiers it entered, and the settings in force. framework selects the classes
/// ("Dravonel" for the module). Returns the number of classes listed.
int QORHostPrintInfo(const QORHostModule& module, const char* framework, std::ostream& out);
