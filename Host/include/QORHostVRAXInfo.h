// What a VRAX file holds, read through the module's VRAX input document and printed for people.
#pragma once

#include <iosfwd>

/// Opens fileName through the VRAX input document that the loaded module registered for the late
/// type "VRAX" (made by the object modeler's dictionary, then LoadInputFile) and writes to out
/// its bodies (tag, name, dimension, domains with their cell counts, cell counts by dimension,
/// debug colour, visibility, whether the body answers the exchange body interface) and its free
/// geometry (every object that is not a body: class, tag, colour). The document is closed as an
/// input document afterwards, which writes nothing. Returns 0 on success; 1, with one line on err
/// that says why ("paxdrel: cannot read NAME: REASON", the reason as the document's reader gave
/// it: no such file, a folder, permission denied, truncated with the byte counts, checksum
/// mismatch, newer format, not enough memory), when no VRAX document is registered or the file
/// cannot be read; a null or empty fileName is refused the same way.
int QORHostPrintVRAXFile(const char* fileName, std::ostream& out, std::ostream& err);
