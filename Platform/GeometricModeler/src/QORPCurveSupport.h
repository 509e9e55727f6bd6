// Private helpers of the p-curve kinds: the check of a support surface and the making of a
// p-curve object around a 2D curve.
#pragma once

#include "QORCrvLimits.h"

#include <Geom2d_Curve.hxx>

class QORGeoFactory;
class QORPCurve;
class QORSurface;

namespace QORPCurveSupport {

/// Whether surface can carry p-curves of container: not null, in that container and with kernel
/// geometry.
bool IsUsableSupport(const QORSurface* surface, const QORGeoFactory* container);

/// Fills the new p-curve pcurve (one creation reference, in no container; may be null after a
/// failed allocation) with its 2D curve, shift, limits and support, adopts it into container and
/// returns it. Releases it and returns null when pcurve or curve2d is null.
QORPCurve* Finish(QORGeoFactory& container, QORPCurve* pcurve, const Handle(Geom2d_Curve) & curve2d,
                  double parameterShift, const QORCrvLimits& limits, QORSurface* support);

} // namespace QORPCurveSupport
