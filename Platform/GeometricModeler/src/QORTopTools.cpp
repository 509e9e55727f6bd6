// Queries on cells in the (u, v) of a face's surface.
#include "QORTopTools.h"

#include "QORFace.h"

QORSurLimits QORTopTools::Get2DExactBoundingBox(const QORFace* face) {
  const QORSurLimits* limits = face ? face->GetSurLimits() : nullptr;
  return limits ? *limits : QORSurLimits();
}
