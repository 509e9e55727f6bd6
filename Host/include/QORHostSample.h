// The host's bundled sample: a small exchange model imported into a VRAX file by the module.
#pragma once

#include <iosfwd>

/// Builds the bundled sample as a translator would (an in-memory exchange input document holding
/// a unit cube as a closed shell, and two axis systems, a circle and a cylinder as free elements) and imports it through the VRAX output document that the
/// loaded module registered for the late type "VRAX": InitializeAsOutput with fileName without
/// its ".VRAX" ending, Import, Close. Returns 0 when the file was written; 1, with a one-line
/// reason on err, when no VRAX document is registered, fileName is null or does not end in
/// ".VRAX", or the document writes no file ("paxdrel: cannot write NAME: REASON", the reason as
/// the document gave it: the folder cannot be written, no space left, ...).
int QORHostWriteSample(const char* fileName, std::ostream& out, std::ostream& err);
