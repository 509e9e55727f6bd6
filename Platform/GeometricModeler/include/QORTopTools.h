// Queries on cells that the importers and exporters ask in the (u, v) of a face's surface.
#pragma once

#include "QORSurLimits.h"

class QORFace;

class QORTopTools {
public:
  /// The box of face in its surface's (u, v) (see QORFace::GetSurLimits), as a copy for the
  /// caller: tight on the face's boundary, not on the surface's limits. Empty for a null or
  /// detached face or where the face has no surface.
  static QORSurLimits Get2DExactBoundingBox(const QORFace* face);
};
