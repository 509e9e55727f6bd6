// Builders of typical exchange-model inputs: edges, planar and cylindrical faces, cube, cylinder
// and sphere shells, bodies and input documents, each in one call.
#pragma once

#include "QORExchangeModel.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelGroup.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelJoinedShell.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeModelWire.h"
#include "QORMathConstants.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

#include <array>
#include <utility>
#include <vector>

/// Makes elements the way a translator fills the model: every element through the model (so with
/// a unique identifier), p-curves parametrised like their edges' curves (so an edge use's extents
/// are its edge's parameters), outer loops counter-clockwise in (u, v) about the face's normal.
/// Each builder answers a null handle, having made nothing the caller sees, for invalid input
/// (null elements, sizes that are not positive and finite, degenerate directions) or when an
/// allocation fails.
class QORExchangeModelBuilder {
public:
  /// A vertex at point.
  static QOR_var<QORExchangeModelVertex> MakeVertex(QORExchangeModel& model,
                                                    const QORMathPoint& point);
  /// An edge on the line from a to b, parameter [0, |b - a|], with new vertices at a and b.
  static QOR_var<QORExchangeModelEdge> MakeLineEdge(QORExchangeModel& model, const QORMathPoint& a,
                                                    const QORMathPoint& b);
  /// An edge on the line between two vertices (shared, not copied).
  static QOR_var<QORExchangeModelEdge>
  MakeLineEdge(QORExchangeModel& model, QORExchangeModelVertex* start, QORExchangeModelVertex* end);
  /// A loop standing on its own (on no face) of line edges through points in order, the last
  /// back to the first (at least 3 points), each edge used once along its direction, no p-curves.
  static QOR_var<QORExchangeModelLoop> MakeLineLoop(QORExchangeModel& model,
                                                    const std::vector<QORMathPoint>& points);
  /// A wire of line edges through points in order (at least 2 points; with closed, a last edge
  /// back to the first point), each edge used once along its direction.
  static QOR_var<QORExchangeModelWire>
  MakeLineWire(QORExchangeModel& model, const std::vector<QORMathPoint>& points, bool closed);
  /// An instance of members (none null) placed by rotation (row by row) and translation.
  static QOR_var<QORExchangeModelDitto> MakeInstance(QORExchangeModel& model,
                                                     const std::vector<QORBaseUnknown*>& members,
                                                     const double rotation[9],
                                                     const double translation[3]);
  /// A group of members (none null).
  static QOR_var<QORExchangeModelGroup> MakeGroup(QORExchangeModel& model,
                                                  const std::vector<QORBaseUnknown*>& members);
  /// A use of a line or circle edge lying in plane (reversed: against the edge), with the p-line
  /// or p-circle that is the edge's curve in the plane's (u, v), parametrised like the curve. Null
  /// when the edge is not a line lying in the plane (1e-9 relative), nor a circle in it whose
  /// normal and angle 0 are the plane's normal and x direction.
  static QOR_var<QORExchangeModelEdgeUse> MakePlanarEdgeUse(QORExchangeModel& model,
                                                            QORExchangeModelEdge* edge,
                                                            bool reversed,
                                                            QORExchangeModelPlane* plane);
  /// A face on plane with one outer loop of the given line edges, each with its sense (true:
  /// used against the edge). The uses must chain (each use's end vertex the next one's start)
  /// and run counter-clockwise about the plane's normal.
  static QOR_var<QORExchangeModelFace>
  MakePlanarFace(QORExchangeModel& model, QORExchangeModelPlane* plane,
                 const std::vector<std::pair<QORExchangeModelEdge*, bool>>& loop);
  /// An edge on the circle of radius about centre in the plane with the given normal, angle 0
  /// along reference (made normal to it): the full circle [0, 2 pi] closed on one vertex at angle
  /// 0 (its curve reporting only its end points, both that vertex's point, as translators report
  /// closed circles), or, for endAngle - startAngle in (0, 2 pi), the arc [startAngle, endAngle]
  /// between two new vertices.
  static QOR_var<QORExchangeModelEdge>
  MakeCircleEdge(QORExchangeModel& model, const QORMathPoint& centre, const QORMathVector& normal,
                 const QORMathVector& reference, double radius, double startAngle = 0.0,
                 double endAngle = QOR2PI);
  /// A face on plane with an outer loop (first, marked outer) and inner loops, each given as its
  /// edges with their senses as for MakePlanarFace (line or circle edges, see MakePlanarEdgeUse).
  /// The outer loop runs counter-clockwise about the plane's normal, the inner ones clockwise.
  static QOR_var<QORExchangeModelFace> MakePlanarFaceWithHoles(
      QORExchangeModel& model, QORExchangeModelPlane* plane,
      const std::vector<std::pair<QORExchangeModelEdge*, bool>>& outer,
      const std::vector<std::vector<std::pair<QORExchangeModelEdge*, bool>>>& holes);
  /// A trimmed surface on the plane z = 0 (x and y as u and v) whose patch is the rectangle
  /// patch, bounded by the outer rectangle (counter-clockwise about +z) and the holes (clockwise),
  /// each rectangle given as {x low, y low, x high, y high}: four line edges per loop, each use
  /// with its p-line. Null for an empty patch or rectangle.
  static QOR_var<QORExchangeModelTrimmedSurface>
  MakePlanarTrimmedSurface(QORExchangeModel& model, const std::array<double, 4>& patch,
                           const std::array<double, 4>& outer,
                           const std::vector<std::array<double, 4>>& holes = {});
  /// The rectangle [0, width] x [0, height] of the plane through origin with the given normal and
  /// x direction (made normal to it): four line edges, four vertices, one outer loop.
  static QOR_var<QORExchangeModelFace> MakeRectangularFace(QORExchangeModel& model,
                                                           const QORMathPoint& origin,
                                                           const QORMathVector& normal,
                                                           const QORMathVector& xDirection,
                                                           double width, double height);
  /// The closed shell of the axis-aligned cube [corner, corner + size]^3: 8 vertices, 12 line
  /// edges each used twice (once each way), 6 planar faces whose normals point outwards
  /// (orientation 1 in the shell).
  static QOR_var<QORExchangeModelShell> MakeCubeShell(QORExchangeModel& model,
                                                      const QORMathPoint& corner, double size);
  /// A joined shell of the faces of shell, in order, with the sewing tolerance: the faces
  /// themselves, or with asTrimmedSurfaces one trimmed surface per face on the face's surface and
  /// loops (shared, not copied). Null for a null shell or a negative or non-finite tolerance.
  static QOR_var<QORExchangeModelJoinedShell> MakeJoinedShell(QORExchangeModel& model,
                                                              QORExchangeModelShell* shell,
                                                              float tolerance,
                                                              bool asTrimmedSurfaces = false);
  /// The open shell of the n x m unit squares [i, i + 1] x [j, j + 1] (0 <= i < n, 0 <= j < m)
  /// of the plane z = origin.z, shifted by origin: each square a face on a plane of its own
  /// (origin at the square's lower corner, normal +z, u along x), with (n + 1)(m + 1) shared
  /// vertices and n(m + 1) + m(n + 1) shared line edges. Every loop runs counter-clockwise, so an
  /// inner edge is used once each way (forward by the square below or left of it), a border edge
  /// once. Faces come row by row (j, then i), orientation 1. Null for n or m below 1.
  static QOR_var<QORExchangeModelShell>
  MakeGridShell(QORExchangeModel& model, int n, int m,
                const QORMathPoint& origin = QORMathPoint(0, 0, 0));
  /// The region [startAngle, endAngle] x [0, height] of the cylinder about (origin, axis) with
  /// u = 0 along reference: for a full turn (endAngle - startAngle = 2 pi) two closed circle
  /// edges and the seam, a line edge used twice (once each way, on u = endAngle and
  /// u = startAngle); else two arcs and two lines. The loop runs bottom, end side, top, start
  /// side. endAngle - startAngle must lie in (0, 2 pi].
  static QOR_var<QORExchangeModelFace>
  MakeCylinderFace(QORExchangeModel& model, const QORMathPoint& origin, const QORMathVector& axis,
                   const QORMathVector& reference, double radius, double height,
                   double startAngle = 0.0, double endAngle = QOR2PI);
  /// The closed shell of the solid cylinder of the given radius and height about (origin, axis),
  /// u = 0 along reference: the full-turn face of MakeCylinderFace and two planar discs on its
  /// rims (each rim a closed circle edge used twice, the seam twice), every face's normal
  /// pointing out once turned by its orientation in the shell (the bottom disc's plane faces
  /// along the axis, so it is used with -1).
  static QOR_var<QORExchangeModelShell>
  MakeCylinderShell(QORExchangeModel& model, const QORMathPoint& origin, const QORMathVector& axis,
                    const QORMathVector& reference, double radius, double height);
  /// The closed shell of the ball of the given radius about centre (polar axis axis, longitude 0
  /// along reference): one face on the whole sphere, its outer loop running round (u, v) =
  /// [0, 2 pi] x [-pi/2, pi/2] along the south pole, the seam (a half circle, used once each
  /// way), the north pole and back. The poles are degenerate edges (a vertex, no curve) used
  /// once, so the shell is set closed rather than found so from its edges.
  static QOR_var<QORExchangeModelShell>
  MakeSphereShell(QORExchangeModel& model, const QORMathPoint& centre, const QORMathVector& axis,
                  const QORMathVector& reference, double radius);
  /// The disc of radius about centre in the plane through centre with the given normal and x
  /// direction (reference, made normal to it): the plane's (u, v) are the in-plane coordinates
  /// from centre, one closed circle edge (parameter the angle [0, 2 pi] from reference, its one
  /// vertex at centre + radius x), one outer loop. The edge use's p-curve is the same circle as an
  /// exact rational quadratic B-spline p-curve: 9 poles (radius (1, 0), (1, 1), (0, 1), ...,
  /// (1, 0)), weights 1 and sqrt(2) / 2 in turn, knots 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4; the
  /// use's extents are [0, 4], the p-curve's own parameter.
  static QOR_var<QORExchangeModelFace> MakeDiscFace(QORExchangeModel& model,
                                                    const QORMathPoint& centre,
                                                    const QORMathVector& normal,
                                                    const QORMathVector& reference, double radius);
  /// The face of surface over [u0, u1] x [v0, v1] (u0 < u1, v0 < v1, within the surface's
  /// range): four vertices at the corners, four edges whose curves are the iso curves v = v0,
  /// u = u1, v = v1 and u = u0 as exchange B-spline curves parametrised by the surface's other
  /// parameter (exact on a B-spline surface, the kernel's iso curves; on another kind a C2 fit of
  /// 65 points of the iso curve at their parameters within 1e-7 of its size, at least 1e-7), and
  /// one outer loop of four p-lines running bottom, u1 side, top, u0 side (counter-clockwise in
  /// (u, v)), each parametrised like its edge's curve.
  static QOR_var<QORExchangeModelFace> MakeIsoRectangleFace(QORExchangeModel& model,
                                                            QORExchangeModelSurface* surface,
                                                            double u0, double u1, double v0,
                                                            double v1);
  /// A body holding shell as a shell, or, with asVolume, a volume bounded by it.
  static QOR_var<QORExchangeModelBody>
  MakeBody(QORExchangeModel& model, QORExchangeModelShell* shell, bool asVolume = false);
  /// A volume of the closed cube shell [corner, corner + size]^3 (MakeCubeShell) followed by one
  /// cube shell per cavity (corner and size each), each made as MakeCubeShell does and marked
  /// reversed, as a translator hands the voids of a solid. Null when a shell cannot be made.
  static QOR_var<QORExchangeModelVolume>
  MakeVolumeWithCavities(QORExchangeModel& model, const QORMathPoint& corner, double size,
                         const std::vector<std::pair<QORMathPoint, double>>& cavities);
  /// A new input document holding bodies (null entries refused: null document) under fileName.
  static QOR_var<QORExchangeModelInputDocument>
  MakeInputDocument(const std::vector<QORExchangeModelBody*>& bodies,
                    const QORUnicodeString& fileName);
};
