// Private helpers of the topology family: the modeler geometry that faces and edges hand out,
// made from their kernel geometry.
#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

class QORCurve;
class QORGeoFactory;
class QORPCurve;
class QORSurface;

namespace QORTopologyGeometry {

/// A new root curve in container for the piece [first, last] of curve: a line, circle or ellipse
/// with the kernel's parameter, a NURBS curve with the B-spline's, or the exact B-spline
/// conversion of the piece for the other kinds (an approximation within the container's
/// resolution for those that have none). Its limits run from the start to the end of the piece.
/// Null when the container refuses it. May raise Standard_Failure.
QORCurve* MakeCurve(QORGeoFactory& container, const Handle(Geom_Curve) & curve, double first,
                    double last);
/// A new root p-curve in container on support for the piece [first, last] of curve2d, given in
/// the support's kernel (u, v): a p-line for a line, else a p-NURBS (the exact B-spline
/// conversion, its poles moved into the support's modeler (u, v)). Null when the container
/// refuses it. May raise Standard_Failure.
QORPCurve* MakePCurve(QORGeoFactory& container, QORSurface* support,
                      const Handle(Geom2d_Curve) & curve2d, double first, double last);
/// A new root surface in container for a face on surface whose (u, v) box in the kernel's
/// parameters is [uMin, uMax] x [vMin, vMax]: the kind matching surface (plane, cylinder, cone,
/// sphere, torus, NURBS, revolution, tabulated cylinder, offset) made on that box, kept only when
/// its kernel parameters are surface's own so that the face's (u, v) map through its kernel map;
/// otherwise, and for the other kinds, a foreign surface on a copy of surface. Null when the
/// container refuses it. May raise Standard_Failure.
QORSurface* MakeSurface(QORGeoFactory& container, const Handle(Geom_Surface) & surface, double uMin,
                        double uMax, double vMin, double vMax);

} // namespace QORTopologyGeometry
