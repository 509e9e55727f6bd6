// Queries on whole bodies.
#include "QORTopBodyTools.h"

#include "QORBody.h"
#include "QORTopologyShapeTools.h"

int QORTopBodyTools::GetInfinite(const QORBody* body) {
  if (!body || body->IsEmpty())
    return 0;
  // A body the kernel cannot bound is treated as unbounded: an exporter must not size it.
  return QORTopologyShapeTools::Guard(
      1, [&] { return QORTopologyShapeTools::IsUnbounded(QORKernelOf(body)->shape) ? 1 : 0; });
}
