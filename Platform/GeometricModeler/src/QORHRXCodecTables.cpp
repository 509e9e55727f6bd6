// The codec tables of the modeler's families of kinds.
#include "QORHRXCodecTables.h"

std::vector<QORHRXCodecTable> QORHRXCodecTables() {
  static const std::vector<QORHRXCodecTable> tables = {QORCurveCodecTable(), QORSurfaceCodecTable(),
                                                       QORTopologyCodecTable()};
  return tables;
}
