// Points of curves and bodies within a chordal sag: what the faceted services hand out.
#pragma once

#include "QORCrvLimits.h"
#include "QORMathPoint.h"

#include <vector>

class QORBody;
class QORCurve;

/// Tessellation of modeler geometry on the kernel's discretisers: every chord of a curve and
/// every facet of a face lies within the sag of the geometry it stands for.
class QORTessellator {
public:
  /// Replaces points with points along curve from limits.GetStart() to limits.GetEnd(), in that
  /// order (a start above the end walks the curve backwards), both ends included, no chord
  /// further than sag from the curve, spread quasi-uniformly along it. An edge curve is walked
  /// across its components, a p-curve on its support. QORRunOk; QORRunInvalidInput (points emptied)
  /// for a null curve, empty or NaN limits, a sag that is not positive and finite, or a curve
  /// without geometry; QORRunKernelFailure when the kernel raised.
  static int TessellateCurve(const QORCurve* curve, const QORCrvLimits& limits, double sag,
                             std::vector<QORMathPoint>& points);
  /// Replaces points with the nodes of a mesh of body within sag (the sag as the mesher's
  /// linear deflection), in the body's own position: the nodes of every face's facets; for a body
  /// without faces the nodes of its edges' polygons; for a body of vertices only, the vertices.
  /// The body's shape is not changed (a copy is meshed). QORRunOk; QORRunInvalidInput (points
  /// emptied) for a null body, a body without shape or a sag that is not positive and finite;
  /// QORRunKernelFailure when the kernel raised.
  static int TessellateBody(const QORBody* body, double sag, std::vector<QORMathPoint>& points);
};
