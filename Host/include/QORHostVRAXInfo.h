// What a VRAX file holds, read through the module's VRAX input document and printed for people.
#pragma once

#include <iosfwd>

/// Opens fileName through the VRAX input document that the loaded module registered for the late
/// type "VRAX" (made by the object modeler's dictionary, then LoadInputFile) and writes to out
/// its bodies (tag, name, dimension, domains with their cell counts, cell counts by dimension,
/// debug colour, visibility, whether the body answers the exchange body interface) and its free
/// geometry (every object that is not a body: class, tag, colour). The document is closed as an
/// input document afterwards, which writes nothing. Returns 0 on success; 1, with a one-line
/// reason on err, when no VRAX document is registered or the file cannot be read as a VRAX file
/// (missing, truncated, damaged); null fileName counts as a file that cannot be read.
int QORHostPrintVRAXFile(const char* fileName, std::ostream& out, std::ostream& err);
