// The codec tables of the modeler's families of kinds (private to the modeler).
#pragma once

#include "QORHRXObjectCodec.h"

#include <cstddef>
#include <vector>

struct QORHRXCodecTable {
  const QORHRXKindCodec* codecs;
  std::size_t count;
};

/// Every family's table, in a fixed order. Each family defines its own in its codec file.
std::vector<QORHRXCodecTable> QORHRXCodecTables();

QORHRXCodecTable QORCurveCodecTable();
QORHRXCodecTable QORSurfaceCodecTable();
QORHRXCodecTable QORTopologyCodecTable();
