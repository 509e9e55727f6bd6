// The mapping of one IGES model's entities to exchange-model elements: faces, loops, edges,
// vertices, shells and volumes.
#include "QORHostIgesMapper.h"

#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPolyLine.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeModelVolume.h"
#include "QORHostTranslation.h"

#include <IGESGeom_Boundary.hxx>
#include <IGESGeom_BoundedSurface.hxx>
#include <IGESGeom_CompositeCurve.hxx>
#include <IGESGeom_CurveOnSurface.hxx>
#include <IGESGeom_Plane.hxx>
#include <IGESGeom_TrimmedSurface.hxx>
#include <IGESSolid_EdgeList.hxx>
#include <IGESSolid_Face.hxx>
#include <IGESSolid_Loop.hxx>
#include <IGESSolid_ManifoldSolid.hxx>
#include <IGESSolid_Shell.hxx>
#include <IGESSolid_VertexList.hxx>

#include <algorithm>
#include <cmath>

namespace {
// Builds the bounded side of the exchange model top down: a volume maps its shells, a shell its
// faces, and a face its surface first and then the loops that lie on it. Loops come about in two
// ways: from free model-space curves, joined by distance, or from numbered list entries, joined
// because the same entry gives the same cached element. Both ways end in
// QORHostPCurveMaker::FinishLoop, and the loop it returns is the one that goes into the face.
// Placements are composed on the way down, and a check that fails throws, so the caller gets no
// half-built element.
[[noreturn]] void Fail(const std::string& reason) { throw QORHostIgesInvalid{reason}; }

// A further element of an entity (a loop of a face, an edge of a curve): the entity's identity
// without its number, which the entity's own element carries.
QORHostEntity PartOf(const QORHostEntity& entity) {
  QORHostEntity part = entity;
  part.number = 0;
  return part;
}

// The index-th member of a list entity (an edge of a 504 list), which has no entity number of
// its own: the list's identity, referenced as "D123:4" so that a user finds the list and the
// member in it.
QORHostEntity ListMember(const QORHostEntity& list, int index) {
  QORHostEntity member = PartOf(list);
  member.reference += ":" + std::to_string(index);
  return member;
}

bool Near(const QORMathPoint& a, const QORMathPoint& b, double tolerance) {
  return (a - b).Norm() <= tolerance;
}

// The outputs mean something only when the result is true, since start and end may already be
// written when a later step fails. A closed curve passes, with a and b at the same place.
bool EndPoints(const QORExchangeModelCurve& curve, double& start, double& end, QORMathPoint& a,
               QORMathPoint& b) {
  QORMathVector d[2];
  // Written as a negated less-than so that a limit that is not a number fails too, along with an
  // empty or backward range.
  if (!curve.GetRange(start, end) || !(start < end))
    return false;
  if (!curve.Evaluate(start, 0, d))
    return false;
  a = QORMathPoint(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  if (!curve.Evaluate(end, 0, d))
    return false;
  b = QORMathPoint(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  return true;
}

// A vertex this close to a curve's end point (relative to the point's size) is that end point, as
// written twice by the file: projecting it would find the end's parameter to rounding.
constexpr double kSameEndPoint = 1e-12;

// The parameter of point on curve over [low, high]: the end's where point is one end's point and
// not the other's (a closed curve's seam is left to the projection), else its projection; false
// where the curve cannot be evaluated or projected onto.
bool VertexParameter(const QORExchangeModelCurve& curve, const QORMathPoint& point, double low,
                     double high, double& t) {
  QORMathPoint first, last;
  if (curve.PointAt(low, first) && curve.PointAt(high, last)) {
    // The bound grows with the point's distance from the origin, as rounding does: at distance 999
    // it is 1e-12 x 1000 = 1e-9. The added 1 keeps it above zero for a point at the origin.
    const double bound = kSameEndPoint * (1.0 + (point - QORMathPoint()).Norm());
    const bool atFirst = Near(point, first, bound), atLast = Near(point, last, bound);
    // Exactly one match settles the parameter. With no match the vertex lies inside the curve, and
    // with two the ends coincide, so neither end could be preferred; both cases go on to the
    // projection, as does a curve whose ends cannot be evaluated.
    if (atFirst != atLast) {
      t = atFirst ? low : high;
      return true;
    }
  }
  return curve.Project(point, t);
}

// Samples along the natural boundary of a surface's range, for the 3D polylines of its edges.
constexpr int kBoundarySamples = 16;
// Points closer than this share a vertex in a loop built from curves (mm, or the file's
// tolerance when larger).
constexpr double kVertexMerge = 1e-3;
} // namespace

// --- Curves into edges ---------------------------------------------------------------------------

void QORHostIgesMapper::CurvePieces(const Handle(IGESData_IGESEntity) & entity,
                                    const QORHostIgesPlacement& placement,
                                    std::vector<QOR_var<QORExchangeModelCurve>>& pieces,
                                    std::vector<QORHostEntity>& identities) {
  // Tested before the type number is read through the handle. The recursion comes back through
  // here, so a null member of a composite is caught as well.
  if (entity.IsNull())
    Fail("a missing boundary curve");
  if (entity->TypeNumber() == 102) {
    Handle(IGESGeom_CompositeCurve) composite = Handle(IGESGeom_CompositeCurve)::DownCast(entity);
    if (composite.IsNull())
      Fail("a composite curve of the wrong type");
    // The guard is held while the members are mapped, so a composite that reaches itself throws
    // instead of recursing without end. It is released on return, so two neighbouring members may
    // still refer to the same composite.
    Visit visit(*this, entity);
    // The members lie in the composite's coordinates, so its matrix is composed once here and
    // shared by all of them. A composite inside a composite adds its own in the next call, which
    // is how nested matrices build up.
    const QORHostIgesPlacement inner = placement.Then(entity);
    for (int i = 1; i <= composite->NbCurves(); ++i)
      CurvePieces(composite->Curve(i), inner, pieces, identities);
    return;
  }
  if (entity->TypeNumber() == 142) {
    Handle(IGESGeom_CurveOnSurface) onSurface = Handle(IGESGeom_CurveOnSurface)::DownCast(entity);
    if (onSurface.IsNull())
      Fail("a curve on surface of the wrong type");
    if (onSurface->Curve3D().IsNull())
      Fail("unsupported: a boundary given in parameter space only");
    Visit visit(*this, entity);
    // Only the model-space curve is followed. The curve in the surface's parameters is not read,
    // because the loop's p-curves are made later from the 3D curves.
    CurvePieces(onSurface->Curve3D(), placement.Then(entity), pieces, identities);
    return;
  }
  // The placement passed on is that of whatever contains the curve; the curve's own matrix is not
  // composed here. The two lists must grow together: identities[k] names the entity of pieces[k],
  // and the loop builder relies on that.
  pieces.push_back(Curve(entity, placement));
  identities.push_back(EntityOf(entity));
}

// Takes the curves in the order given and makes one edge and one use for each piece they flatten
// to. Only directions are corrected, never the order: a piece that meets the loop at neither end
// keeps the file's sense, and the gap is not refused here. A curve without an entry in reversed
// counts as not reversed.
QOR_var<QORExchangeModelLoop>
QORHostIgesMapper::CurveLoop(const std::vector<Handle(IGESData_IGESEntity)>& curves,
                             const std::vector<bool>& reversed, const QORHostEntity& owner,
                             const QORHostIgesPlacement& placement,
                             QORExchangeModelSurface& surface, bool outer) {
  QOR_var<QORExchangeModelLoop> loop = _translation.Make<QORExchangeModelLoop>(PartOf(owner));
  // The larger of the two wins: a file tolerance of 0.01 gives 0.01, one of 0.00001 gives 0.001.
  // The same distance decides both which vertices are shared and which way a piece runs, so the
  // two decisions agree.
  const double merge = std::max(kVertexMerge, _translation.Units().Tolerance());
  std::vector<QOR_var<QORExchangeModelVertex>> vertices;
  auto vertexAt = [&](const QORMathPoint& point, const QORHostEntity& identity) {
    // The first vertex within reach is taken, and it keeps its own position. With a merge distance
    // of 0.001 and points at 0, 0.0008 and 0.0016 along a line, the second joins the first, but
    // the third gets a new vertex, because it is compared with the vertex at 0 and not with the
    // point at 0.0008.
    for (const QOR_var<QORExchangeModelVertex>& vertex : vertices)
      if (Near(vertex->Point(), point, merge))
        return vertex;
    QOR_var<QORExchangeModelVertex> vertex =
        _translation.Make<QORExchangeModelVertex>(PartOf(identity));
    vertex->SetPoint(point);
    vertices.push_back(vertex);
    return vertex;
  };
  // Where the loop has got to, and where its first piece may start instead (when the first
  // piece only meets the second from its other end).
  bool chained = false;
  QORMathPoint reached;
  QORExchangeModelEdgeUse* firstUse = nullptr;
  QORMathPoint firstOther;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    std::vector<QOR_var<QORExchangeModelCurve>> pieces;
    std::vector<QORHostEntity> identities;
    CurvePieces(curves[c], placement, pieces, identities);
    const bool against = c < reversed.size() && reversed[c];
    if (against) {
      // Running a curve backwards also means meeting its last segment first: A, B, C become C, B,
      // A, each to be run from end to start. The identities turn with them, or the edges would be
      // named after the wrong segments.
      std::reverse(pieces.begin(), pieces.end());
      std::reverse(identities.begin(), identities.end());
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      double start = 0.0, end = 0.0;
      QORMathPoint a, b;
      // Both ends are needed for the vertices, so a curve that is unbounded or cannot be evaluated
      // at an end stops the whole loop.
      if (!EndPoints(*pieces[k], start, end, a, b))
        Fail("a boundary curve without a bounded range");
      QOR_var<QORExchangeModelEdge> edge =
          _translation.Make<QORExchangeModelEdge>(PartOf(identities[k]));
      edge->SetCurve(pieces[k].Ptr());
      edge->SetLimits(start, end);
      // The vertices follow the curve's parameter, a at its start and b at its end, even when the
      // loop runs the other way; the direction is kept in the edge use alone. A closed piece gets
      // the same vertex twice.
      edge->SetVertices(vertexAt(a, identities[k]).Ptr(), vertexAt(b, identities[k]).Ptr());
      QOR_var<QORExchangeModelEdgeUse> use =
          _translation.Make<QORExchangeModelEdgeUse>(PartOf(identities[k]));
      use->SetEdge(edge.Ptr());
      // A piece runs the way the loop goes: the file's sense, unless only its other end meets
      // the loop (an arc whose transformation mirrors it runs clockwise in its plane, so the
      // pieces of a composite may be written start to start).
      bool reversedUse = against;
      // The ends as the file's sense would travel them: from is where the piece would be entered
      // and to is where it would be left.
      const QORMathPoint& from = against ? b : a;
      const QORMathPoint& to = against ? a : b;
      if (chained && !Near(from, reached, merge) && Near(to, reached, merge)) {
        // Example: the loop has reached (10,0,0) and the piece is written from (10,5,0) to
        // (10,0,0). Only its far end meets the loop, so it is run backwards and the loop goes on
        // from (10,5,0).
        reversedUse = !against;
      } else if (firstUse && loop->Count() == 1 && !Near(from, reached, merge) &&
                 (Near(from, firstOther, merge) || Near(to, firstOther, merge))) {
        // The first piece ran the wrong way: it ends where the second one meets it.
        firstUse->SetReversed(!firstUse->IsReversed());
        // Example: the first piece runs from (0,0,0) to (10,0,0) and the second from (0,0,0) to
        // (0,5,0). Nothing meets (10,0,0), but the second starts where the first did, so the first
        // is turned and the loop now stands at (0,0,0). This can be done only while the loop holds
        // a single use; later the first piece is tied to its neighbour.
        reached = firstOther;
        // With the first piece turned, the second is judged again from the new position: it is
        // flipped when its far end is the one that meets the loop.
        reversedUse = Near(to, reached, merge) ? !against : against;
      }
      use->SetReversed(reversedUse);
      if (!chained) {
        firstUse = use.Ptr();
        // The start of the first piece, remembered in case the second piece shows that this is
        // where the first should have ended.
        firstOther = from;
      }
      // Equal flags mean the piece kept the file's sense and the loop leaves it at to; otherwise
      // it was flipped and the loop leaves it at from. The next piece is compared with this point,
      // so it must be set after the direction is final.
      reached = reversedUse == against ? to : from;
      chained = true;
      loop->AddEdgeUse(use.Ptr());
    }
  }
  // Reached with no curves at all, or with composites that have no members.
  if (loop->Count() == 0)
    Fail("an empty boundary");
  // No use has a p-curve yet; this call is given the surface for that. The working loop was made
  // without the owner's number, and the owner's full identity is handed over here. An empty result
  // means failure.
  QOR_var<QORExchangeModelLoop> finished =
      QORHostPCurveMaker::FinishLoop(_translation, *loop, surface, owner, outer);
  if (!finished)
    Fail("a boundary that does not lie on its surface");
  return finished;
}

// --- Faces ---------------------------------------------------------------------------------------

QOR_var<QORExchangeModelFace> QORHostIgesMapper::NaturalFace(QORExchangeModelSurface& surface,
                                                             const QORHostEntity& owner) {
  double low[2], high[2];
  surface.GetRange(low, high);
  // A range from minus to plus the unbounded extent is exactly twice that extent and so counts as
  // unbounded. One such direction is enough to refuse the surface, since there would be no real
  // corner to start a side from.
  if (high[0] - low[0] >= 2.0 * QORExchangeModelUnboundedExtent ||
      high[1] - low[1] >= 2.0 * QORExchangeModelUnboundedExtent)
    Fail("unsupported: an unbounded surface without a boundary");
  // Four sides counter-clockwise in (u, v): each a 3D polyline on the surface with the straight
  // p-line under it, parametrised alike.
  const double corners[5][2] = {
      {low[0], low[1]}, {high[0], low[1]}, {high[0], high[1]}, {low[0], high[1]}, {low[0], low[1]}};
  QOR_var<QORExchangeModelFace> face = _translation.Make<QORExchangeModelFace>(owner);
  QOR_var<QORExchangeModelLoop> loop = _translation.Make<QORExchangeModelLoop>(PartOf(owner));
  std::vector<QOR_var<QORExchangeModelVertex>> vertices;
  // The corners are made before the sides so that neighbouring sides share one vertex element.
  // They are not merged by position: where a surface closes on itself, two corners at the same
  // place stay two vertices.
  for (int side = 0; side < 4; ++side) {
    QORMathPoint point;
    if (!surface.PointAt(corners[side][0], corners[side][1], point))
      Fail("a surface that cannot be evaluated");
    QOR_var<QORExchangeModelVertex> vertex =
        _translation.Make<QORExchangeModelVertex>(PartOf(owner));
    vertex->SetPoint(point);
    vertices.push_back(vertex);
  }
  for (int side = 0; side < 4; ++side) {
    std::vector<QORMathPoint> points;
    std::vector<QORMathPoint2D> uv;
    // The end knots are doubled, as degree 1 requires: 0, 0, 1, ..., 16, 16 makes 19 knots for 17
    // poles. Pole k then sits at parameter k, the same sample as point k of the polyline.
    std::vector<double> knots{0.0};
    for (int k = 0; k <= kBoundarySamples; ++k) {
      const double s = static_cast<double>(k) / kBoundarySamples;
      // Along a side one of u and v stands still. For u in 0 to 2 and v in 0 to 4, side 1 keeps u
      // at 2 and raises v from 0 to 4 in steps of 0.25. The fifth corner repeats the first so that
      // the last side can look one ahead.
      const double u = corners[side][0] + (corners[side + 1][0] - corners[side][0]) * s;
      const double v = corners[side][1] + (corners[side + 1][1] - corners[side][1]) * s;
      QORMathPoint point;
      if (!surface.PointAt(u, v, point))
        Fail("a surface that cannot be evaluated");
      points.push_back(point);
      uv.emplace_back(u, v);
      knots.push_back(k);
    }
    knots.push_back(kBoundarySamples);
    QOR_var<QORExchangeModelPolyLine> polyline =
        _translation.Make<QORExchangeModelPolyLine>(PartOf(owner));
    QOR_var<QORExchangeModelBSplinePCurve> pline =
        _translation.Make<QORExchangeModelBSplinePCurve>(PartOf(owner));
    if (!polyline->SetPoints(points) || !pline->SetBSpline(1, uv, knots))
      Fail("a degenerate side of the surface's range");
    pline->SetSupport(&surface);
    QOR_var<QORExchangeModelEdge> edge = _translation.Make<QORExchangeModelEdge>(PartOf(owner));
    edge->SetCurve(polyline.Ptr());
    // The remainder brings the last side back to the first vertex and so closes the loop. The
    // sides are sampled in loop order, so their uses need no reversal.
    edge->SetVertices(vertices[side].Ptr(), vertices[(side + 1) % 4].Ptr());
    QOR_var<QORExchangeModelEdgeUse> use =
        _translation.Make<QORExchangeModelEdgeUse>(PartOf(owner));
    use->SetEdge(edge.Ptr());
    use->SetPCurve(pline.Ptr());
    loop->AddEdgeUse(use.Ptr());
  }
  // This loop does not pass through FinishLoop, because its p-curves are known from the sampling;
  // the outer flag therefore has to be set here.
  loop->SetOuter(true);
  face->SetSurface(&surface);
  face->AddLoop(loop.Ptr());
  return face;
}

// Reads the entity through Face, so that a trimmed surface and a face of the same entity get their
// surface and loops by the same rules, and then moves these over to its own element. Whatever Face
// throws passes through.
QOR_var<QORExchangeModelTrimmedSurface>
QORHostIgesMapper::TrimmedSurface(const Handle(IGESData_IGESEntity) & entity,
                                  const QORHostIgesPlacement& placement) {
  if (entity.IsNull())
    Fail("a missing trimmed surface");
  // Made first, so that the element handed over carries the entity's number (the face it is read
  // through takes a helper number).
  QOR_var<QORExchangeModelTrimmedSurface> trimmed =
      _translation.Make<QORExchangeModelTrimmedSurface>(EntityOf(entity));
  QOR_var<QORExchangeModelFace> face = Face(entity, placement);
  trimmed->SetTypeNumber(static_cast<short>(entity->TypeNumber()));
  trimmed->SetSurface(face->Surface());
  for (int i = 1; i <= face->LoopCount(); ++i)
    trimmed->AddLoop(face->Loop(i));
  // Face coloured its own element, which is not the one returned, so the colour is applied again.
  ApplyColour(entity, *trimmed);
  return trimmed;
}

QOR_var<QORExchangeModelFace> QORHostIgesMapper::Face(const Handle(IGESData_IGESEntity) & entity,
                                                      const QORHostIgesPlacement& outer) {
  if (entity.IsNull())
    Fail("a missing face");
  // Two placements are in use below. This one, with the entity's own matrix, is for what the
  // entity contains: its surface, contours and loops. Where the entity is itself the surface,
  // outer is passed instead, because Surface takes the placement of the container.
  const QORHostIgesPlacement placement = outer.Then(entity);
  const QORHostEntity owner = EntityOf(entity);
  const int type = entity->TypeNumber();
  if (type == 144) {
    Visit visit(*this, entity);
    Handle(IGESGeom_TrimmedSurface) trimmed = Handle(IGESGeom_TrimmedSurface)::DownCast(entity);
    if (trimmed.IsNull())
      Fail("a trimmed surface of the wrong type");
    QOR_var<QORExchangeModelSurface> surface = Surface(trimmed->Surface(), placement);
    // Without an outer contour the surface's own range is the outer boundary, and the inner
    // contours still cut holes in it. Such a face therefore needs a surface with a bounded range.
    if (!trimmed->HasOuterContour()) {
      QOR_var<QORExchangeModelFace> face = NaturalFace(*surface, owner);
      for (int i = 1; i <= trimmed->NbInnerContours(); ++i)
        face->AddLoop(
            (CurveLoop({trimmed->InnerContour(i)}, {false}, owner, placement, *surface, false))
                .Ptr());
      ApplyColour(entity, *face);
      return face;
    }
    QOR_var<QORExchangeModelFace> face = _translation.Make<QORExchangeModelFace>(owner);
    face->SetSurface(surface.Ptr());
    face->AddLoop(
        (CurveLoop({trimmed->OuterContour()}, {false}, owner, placement, *surface, true)).Ptr());
    for (int i = 1; i <= trimmed->NbInnerContours(); ++i)
      face->AddLoop(
          (CurveLoop({trimmed->InnerContour(i)}, {false}, owner, placement, *surface, false))
              .Ptr());
    ApplyColour(entity, *face);
    return face;
  }
  if (type == 143) {
    Visit visit(*this, entity);
    Handle(IGESGeom_BoundedSurface) bounded = Handle(IGESGeom_BoundedSurface)::DownCast(entity);
    if (bounded.IsNull())
      Fail("a bounded surface of the wrong type");
    QOR_var<QORExchangeModelSurface> surface = Surface(bounded->Surface(), placement);
    QOR_var<QORExchangeModelFace> face = _translation.Make<QORExchangeModelFace>(owner);
    face->SetSurface(surface.Ptr());
    for (int i = 1; i <= bounded->NbBoundaries(); ++i) {
      Handle(IGESGeom_Boundary) boundary = bounded->Boundary(i);
      if (boundary.IsNull())
        Fail("a missing boundary");
      Visit inner(*this, boundary);
      std::vector<Handle(IGESData_IGESEntity)> curves;
      std::vector<bool> reversed;
      // One flag is pushed per curve so that the two lists stay in step. A sense of 2 means the
      // curve is run against its own direction; other values leave it as it is.
      for (int k = 1; k <= boundary->NbModelSpaceCurves(); ++k) {
        curves.push_back(boundary->ModelSpaceCurve(k));
        reversed.push_back(boundary->Sense(k) == 2);
      }
      // The boundary has a matrix of its own, composed after the entity's. The first boundary is
      // taken as the outer one, the later ones as holes.
      face->AddLoop(
          (CurveLoop(curves, reversed, owner, placement.Then(boundary), *surface, i == 1)).Ptr());
    }
    if (face->LoopCount() == 0)
      return NaturalFace(*surface, owner);
    ApplyColour(entity, *face);
    return face;
  }
  if (type == 510) {
    Visit visit(*this, entity);
    Handle(IGESSolid_Face) solidFace = Handle(IGESSolid_Face)::DownCast(entity);
    if (solidFace.IsNull())
      Fail("a face of the wrong type");
    QOR_var<QORExchangeModelSurface> surface = Surface(solidFace->Surface(), placement);
    QOR_var<QORExchangeModelFace> face = _translation.Make<QORExchangeModelFace>(owner);
    face->SetSurface(surface.Ptr());
    // The first loop is outer only when the face says it has an outer loop; otherwise all its
    // loops are passed on as not outer.
    for (int i = 1; i <= solidFace->NbLoops(); ++i)
      face->AddLoop(
          (SolidLoop(solidFace->Loop(i), placement, *surface, i == 1 && solidFace->HasOuterLoop()))
              .Ptr());
    ApplyColour(entity, *face);
    return face;
  }
  if (type == 108) {
    Handle(IGESGeom_Plane) plane = Handle(IGESGeom_Plane)::DownCast(entity);
    if (plane.IsNull())
      Fail("a plane of the wrong type");
    QOR_var<QORExchangeModelSurface> surface = Surface(entity, outer);
    QORHostEntity faceIdentity = owner;
    faceIdentity.number = 0; // the plane carries the entity's number
    if (!plane->HasBoundingCurve())
      return NaturalFace(*surface, faceIdentity);
    QOR_var<QORExchangeModelFace> face = _translation.Make<QORExchangeModelFace>(faceIdentity);
    face->SetSurface(surface.Ptr());
    face->AddLoop(
        (CurveLoop({plane->BoundingCurve()}, {false}, owner, placement, *surface, true)).Ptr());
    return face;
  }
  // An untrimmed surface: the face its parameter range bounds.
  QOR_var<QORExchangeModelSurface> surface = Surface(entity, outer);
  QORHostEntity faceIdentity = owner;
  faceIdentity.number = 0; // the surface carries the entity's number
  QOR_var<QORExchangeModelFace> face = NaturalFace(*surface, faceIdentity);
  ApplyColour(entity, *face);
  return face;
}

// --- Solids --------------------------------------------------------------------------------------

QOR_var<QORExchangeModelVertex>
QORHostIgesMapper::ListVertex(const Handle(IGESData_IGESEntity) & list, int index,
                              const QORHostIgesPlacement& placement) {
  // Sharing goes by list, instance and index, not by position: two edges that name vertex 3 of one
  // list get the same element, and that is what joins them. The placement is not part of the key;
  // the instance number keeps the copies of a subfigure apart.
  const auto key = std::make_pair(KeyOf(list), index);
  auto found = _vertices.find(key);
  if (found != _vertices.end())
    return found->second;
  Handle(IGESSolid_VertexList) vertices = Handle(IGESSolid_VertexList)::DownCast(list);
  if (vertices.IsNull())
    Fail("a vertex list of the wrong type");
  // Indices count from 1, and both bounds are tested before the list is asked for the entry.
  if (index < 1 || index > vertices->NbVertices())
    Fail("a vertex index out of range");
  _used.insert(Number(list));
  QOR_var<QORExchangeModelVertex> vertex =
      _translation.Make<QORExchangeModelVertex>(PartOf(EntityOf(list)));
  const gp_XYZ point = placement.Then(list).Point(vertices->Vertex(index).XYZ());
  if (!vertex->SetPoint(QORMathPoint(point.X(), point.Y(), point.Z())))
    Fail("a vertex that is not finite");
  // Stored only after the point was accepted, so a vertex that failed is not found by a later
  // call.
  _vertices[key] = vertex;
  return vertex;
}

QOR_var<QORExchangeModelEdge> QORHostIgesMapper::ListEdge(const Handle(IGESData_IGESEntity) & list,
                                                          int index,
                                                          const QORHostIgesPlacement& placement) {
  // An edge used by two faces is built once and returned to both loops, which then hold separate
  // uses of it, each with its own direction. This makes the faces neighbours without comparing any
  // curves.
  const auto key = std::make_pair(KeyOf(list), index);
  auto found = _edges.find(key);
  if (found != _edges.end())
    return found->second;
  Handle(IGESSolid_EdgeList) edges = Handle(IGESSolid_EdgeList)::DownCast(list);
  if (edges.IsNull())
    Fail("an edge list of the wrong type");
  if (index < 1 || index > edges->NbEdges())
    Fail("an edge index out of range");
  _used.insert(Number(list));
  const QORHostIgesPlacement inner = placement.Then(list);
  QOR_var<QORExchangeModelCurve> curve = Curve(edges->Curve(index), inner);
  // The vertex lists are entities with matrices of their own, which ListVertex composes. They get
  // the placement from outside the edge list, while the curve gets the one that includes the edge
  // list's matrix.
  QOR_var<QORExchangeModelVertex> start =
      ListVertex(edges->StartVertexList(index), edges->StartVertexIndex(index), placement);
  QOR_var<QORExchangeModelVertex> end =
      ListVertex(edges->EndVertexList(index), edges->EndVertexIndex(index), placement);
  QOR_var<QORExchangeModelEdge> edge =
      _translation.Make<QORExchangeModelEdge>(ListMember(EntityOf(list), index));
  edge->SetCurve(curve.Ptr());
  edge->SetVertices(start.Ptr(), end.Ptr());
  // The edge covers the curve between its vertices (a closed edge, the whole curve).
  double low = 0.0, high = 0.0, t0 = 0.0, t1 = 0.0;
  if (!curve->GetRange(low, high))
    Fail("an edge curve without a range");
  // Comparing pointers is enough to spot a closed edge, since ListVertex returns one element per
  // entry. Two different entries at the same place are caught by the last test: for a range of 0
  // to 9, parameters within 1e-11 count as equal. These cases, and a vertex that finds no
  // parameter, fall back to the whole curve.
  if (start.Ptr() != end.Ptr() && VertexParameter(*curve, start->Point(), low, high, t0) &&
      VertexParameter(*curve, end->Point(), low, high, t1) &&
      std::fabs(t1 - t0) > 1e-12 * (1.0 + high - low)) {
    // Limits are kept in rising order, and the flag records that the edge runs down the parameter.
    // A start vertex at 7 and an end vertex at 2 give limits 2 to 7 and the flag 1.
    edge->SetLimits(std::min(t0, t1), std::max(t0, t1));
    edge->SetParamReversed(t0 > t1 ? 1 : 0);
  } else {
    edge->SetLimits(low, high);
  }
  _edges[key] = edge;
  return edge;
}

// Unlike a loop made from free curves, this one takes order and direction from the file as they
// stand; no end points are compared. An edge's orientation flag is true when the loop runs along
// it, so the use stores the opposite.
QOR_var<QORExchangeModelLoop>
QORHostIgesMapper::SolidLoop(const Handle(IGESData_IGESEntity) & entity,
                             const QORHostIgesPlacement& placement,
                             QORExchangeModelSurface& surface, bool outer) {
  Handle(IGESSolid_Loop) solidLoop = Handle(IGESSolid_Loop)::DownCast(entity);
  if (solidLoop.IsNull())
    Fail("a loop of the wrong type");
  Visit visit(*this, entity);
  const QORHostEntity owner = EntityOf(entity);
  QOR_var<QORExchangeModelLoop> loop = _translation.Make<QORExchangeModelLoop>(owner);
  for (int i = 1; i <= solidLoop->NbEdges(); ++i) {
    if (solidLoop->EdgeType(i) != 0)
      continue; // a vertex use bounds nothing
    QOR_var<QORExchangeModelEdge> edge =
        ListEdge(solidLoop->Edge(i), solidLoop->ListIndex(i), placement);
    QOR_var<QORExchangeModelEdgeUse> use =
        _translation.Make<QORExchangeModelEdgeUse>(PartOf(owner));
    use->SetEdge(edge.Ptr());
    use->SetReversed(!solidLoop->Orientation(i));
    loop->AddEdgeUse(use.Ptr());
  }
  // A loop made of vertex uses alone also ends here, because those were skipped above.
  if (loop->Count() == 0)
    Fail("a loop without edges");
  QOR_var<QORExchangeModelLoop> finished =
      QORHostPCurveMaker::FinishLoop(_translation, *loop, surface, owner, outer);
  if (!finished)
    Fail("a loop that does not lie on its face's surface");
  return finished;
}

// One face that cannot be mapped fails the whole shell, as its exception is not caught here. A
// null entity is reported as the wrong type, since casting a null handle gives a null handle.
QOR_var<QORExchangeModelShell> QORHostIgesMapper::Shell(const Handle(IGESData_IGESEntity) & entity,
                                                        const QORHostIgesPlacement& outer) {
  Handle(IGESSolid_Shell) solidShell = Handle(IGESSolid_Shell)::DownCast(entity);
  if (solidShell.IsNull())
    Fail("a shell of the wrong type");
  Visit visit(*this, entity);
  const QORHostIgesPlacement placement = outer.Then(entity);
  QOR_var<QORExchangeModelShell> shell = _translation.Make<QORExchangeModelShell>(EntityOf(entity));
  // As a joined shell the faces are sewn within the file's own tolerance.
  shell->SetTolerance(static_cast<float>(_translation.Units().Tolerance()));
  for (int i = 1; i <= solidShell->NbFaces(); ++i) {
    QOR_var<QORExchangeModelFace> face = Face(solidShell->Face(i), placement);
    // The flag tells whether the face's normal agrees with its surface's; the shell's faces all
    // point out once turned by it.
    face->SetParamReversed(!solidShell->Orientation(i));
    shell->AddFace(face.Ptr(), 1);
  }
  ApplyColour(entity, *shell);
  return shell;
}

QOR_var<QORExchangeModelVolume> QORHostIgesMapper::Volume(const Handle(IGESData_IGESEntity) &
                                                              entity,
                                                          const QORHostIgesPlacement& outer) {
  Handle(IGESSolid_ManifoldSolid) solid = Handle(IGESSolid_ManifoldSolid)::DownCast(entity);
  if (solid.IsNull())
    Fail("a manifold solid of the wrong type");
  Visit visit(*this, entity);
  const QORHostIgesPlacement placement = outer.Then(entity);
  QOR_var<QORExchangeModelVolume> volume =
      _translation.Make<QORExchangeModelVolume>(EntityOf(entity));
  // The outer shell goes in first and the voids follow in the file's order. With no voids the
  // volume has this one shell.
  QOR_var<QORExchangeModelShell> shell = Shell(solid->Shell(), placement);
  volume->AddShell(shell.Ptr());
  // A void's shell bounds a hole in the material: it is the reversed one.
  for (int i = 1; i <= solid->NbVoidShells(); ++i) {
    // A void is mapped like any other shell, and Shell is not told what role it plays; that is why
    // the reversal is set here, on the result.
    QOR_var<QORExchangeModelShell> hollow = Shell(solid->VoidShell(i), placement);
    hollow->SetReversed(true);
    volume->AddShell(hollow.Ptr());
  }
  ApplyColour(entity, *volume);
  return volume;
}
