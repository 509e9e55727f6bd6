// Portable form of the integers written to modeler streams.
#pragma once

/// Converts a long to and from the streams' integer form: the value as a signed 32-bit integer
/// (streams fix their own byte order). Applying it twice gives the first result again.
long UnixFormat(long value);
