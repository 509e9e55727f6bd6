// Uses platform libraries and the module through the installed headers and libraries: exit 0
// when the module ran its load-time registration, its import catalogue is found beside the
// installed libraries and a container makes a point.
#include "QORExchangeCatalog.h"
#include "QORGeoFactory.h"
#include "QORMathPoint.h"
#include "QORPartNames.h"
#include "QORPartRegistry.h"

#include <cstdio>

int main() {
  if (!QORPartRegistry::HasRun()) {
    std::fprintf(stderr, "the module's load-time work did not run\n");
    return 1;
  }
  if (!QORExchangeCatalog::Exists(QORPartCatalog::kImport)) {
    std::fprintf(stderr, "no catalogue %s beside the installed libraries\n",
                 QORPartCatalog::kImport);
    return 1;
  }
  const double distance = QORMathPoint(0, 0, 0).DistanceTo(QORMathPoint(3, 4, 0));
  if (distance != 5.0) {
    std::fprintf(stderr, "distance %g, expected 5\n", distance);
    return 1;
  }
  QORGeoFactory container(0.001);
  if (!container.CreateCartesianPoint(1, 2, 3)) {
    std::fprintf(stderr, "the container made no point\n");
    return 1;
  }
  std::printf("consumer: ok\n");
  return 0;
}
