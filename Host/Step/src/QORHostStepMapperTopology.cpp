// The mapping of one STEP model's instances to exchange-model elements: vertices, edges, loops,
// faces, shells and solids.
#include "QORHostStepMapper.h"

#include "QORExchangeModelCircle.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelLoop.h"
#include "QORHostPCurveMaker.h"
#include "QORHostTranslation.h"
#include "QORMathConstants.h"

#include <StepGeom_BoundaryCurve.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_CompositeCurve.hxx>
#include <StepGeom_CurveBoundedSurface.hxx>
#include <StepGeom_HArray1OfSurfaceBoundary.hxx>
#include <StepGeom_SurfaceBoundary.hxx>
#include <StepShape_BrepWithVoids.hxx>
#include <StepShape_ClosedShell.hxx>
#include <StepShape_ConnectedFaceSet.hxx>
#include <StepShape_EdgeCurve.hxx>
#include <StepShape_EdgeLoop.hxx>
#include <StepShape_FaceBound.hxx>
#include <StepShape_FaceOuterBound.hxx>
#include <StepShape_FaceSurface.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_OrientedClosedShell.hxx>
#include <StepShape_OrientedEdge.hxx>
#include <StepShape_OrientedFace.hxx>
#include <StepShape_VertexPoint.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Throws rather than returns, so any step can end the mapping of its instance from any depth. The
// text matters to the handlers in QORHostStepProducts: a reason that begins with "unsupported: "
// is recorded as unsupported with that prefix cut off, and any other reason as invalid.
[[noreturn]] void Fail(const std::string& reason) { throw QORHostStepInvalid{reason}; }

// Keeps the instance's identity but clears its number. BoundedSurface uses it for the loops,
// vertices, edges and edge uses it makes up along the way, which must not pass for the numbered
// instance itself.
QORHostEntity PartOf(const QORHostEntity& entity) {
  QORHostEntity part = entity;
  part.number = 0;
  return part;
}

// The length of one turn in the curve's parameter, or 0 for a curve that is not treated as
// periodic. Edge tests for greater than 0, so a closed curve of another kind has to be covered by
// its bounded range instead.
double PeriodOf(const QORExchangeModelCurve& curve) {
  if (dynamic_cast<const QORExchangeModelCircle*>(&curve) ||
      dynamic_cast<const QORExchangeModelEllipse*>(&curve))
    return QOR2PI;
  return 0.0;
}
} // namespace

// Looks the instance up in _made first, so two edges that name the same vertex point get the same
// element. Edge relies on this when it compares vertex pointers to recognise a closed edge. A null
// instance fails the type test below.
QOR_var<QORExchangeModelVertex> QORHostStepMapper::Vertex(const Handle(Standard_Transient) &
                                                          instance) {
  auto found = _made.find(instance.get());
  if (found != _made.end())
    return QOR_var<QORExchangeModelVertex>(
        dynamic_cast<QORExchangeModelVertex*>(found->second.Ptr()));
  Handle(StepShape_VertexPoint) vertex = Handle(StepShape_VertexPoint)::DownCast(instance);
  if (vertex.IsNull())
    Fail("a vertex that is not a vertex point");
  Visit visit(*this, instance);
  Handle(StepGeom_CartesianPoint) point =
      Handle(StepGeom_CartesianPoint)::DownCast(vertex->VertexGeometry());
  if (point.IsNull())
    Fail("unsupported: a vertex on a point that is not a cartesian point");
  QOR_var<QORExchangeModelVertex> made =
      _translation.Make<QORExchangeModelVertex>(EntityOf(instance));
  made->SetPoint(Point(point));
  // Entered once the point is set, so a failure above leaves no half-made vertex for a later
  // lookup to find.
  _made[instance.get()] = made.Ptr();
  return made;
}

// Maps the curve and both vertices first, then finds the parameters t0 of the start and t1 of the
// end on the curve. The edge stores an ascending range and a flag for its direction, so the steps
// below first settle t0 and t1 in running order and only then sort them.
QOR_var<QORExchangeModelEdge> QORHostStepMapper::Edge(const Handle(Standard_Transient) & instance) {
  auto found = _made.find(instance.get());
  if (found != _made.end())
    return QOR_var<QORExchangeModelEdge>(dynamic_cast<QORExchangeModelEdge*>(found->second.Ptr()));
  Handle(StepShape_EdgeCurve) edgeCurve = Handle(StepShape_EdgeCurve)::DownCast(instance);
  if (edgeCurve.IsNull())
    Fail("an edge that is not an edge curve");
  Visit visit(*this, instance);
  QOR_var<QORExchangeModelCurve> curve = Curve(edgeCurve->EdgeGeometry());
  QOR_var<QORExchangeModelVertex> start = Vertex(edgeCurve->EdgeStart());
  QOR_var<QORExchangeModelVertex> end = Vertex(edgeCurve->EdgeEnd());
  QOR_var<QORExchangeModelEdge> edge = _translation.Make<QORExchangeModelEdge>(EntityOf(instance));
  edge->SetCurve(curve.Ptr());
  edge->SetVertices(start.Ptr(), end.Ptr());
  // The edge runs from its start vertex to its end vertex, along its curve or against it.
  const bool along = edgeCurve->SameSense() != RunsAgainstItsCurve(edgeCurve->EdgeGeometry());
  // Bounded means a range that is short compared with where it starts: from 0 it must be shorter
  // than 10000. It decides whether a closed edge on a curve without a period may take the curve's
  // whole range.
  double low = 0.0, high = 0.0;
  const bool bounded = curve->GetRange(low, high) && high - low < 1.0e4 * (1.0 + std::fabs(low));
  double t0 = 0.0, t1 = 0.0;
  if (!QORHostStepParameterOf(*curve, start->Point(), t0) ||
      !QORHostStepParameterOf(*curve, end->Point(), t1))
    Fail("an edge whose vertices cannot be found on its curve");
  const double period = PeriodOf(*curve);
  // Closed either because both ends are one vertex element or because two vertices fall on the
  // same parameter. The tolerance grows with t0, as rounding in the parameter does.
  if (start.Ptr() == end.Ptr() || std::fabs(t1 - t0) < 1e-12 * (1.0 + std::fabs(t0))) {
    // A closed edge covers a whole turn (or the whole bounded curve).
    if (period > 0.0) {
      // From t0 = 0.5 along a circle the turn ends at 0.5 + 2 pi. Against it the turn ends at 0.5
      // - 2 pi, which leaves t0 the greater of the two and so marks the edge as reversed further
      // down.
      t1 = t0 + (along ? period : -period);
    } else if (bounded) {
      // Both parameters are replaced here, because the one vertex lies at both ends of the range
      // and the parameter found for it may be either.
      t0 = along ? low : high;
      t1 = along ? high : low;
    } else {
      Fail("a closed edge on an open curve");
    }
  } else if (period > 0.0) {
    // An arc across the start of the period needs one turn added. Along the curve from 3 pi/2 to
    // pi/2, t1 becomes 5 pi/2 and the range is 3 pi/2 to 5 pi/2; without the turn the edge would
    // cover the other half of the circle.
    if (along && t1 <= t0)
      t1 += period;
    // The same for an edge against its curve, where t0 has to be the greater. From pi/2 back to 3
    // pi/2, t0 becomes 5 pi/2, which gives the same range with the reversed flag set.
    if (!along && t0 <= t1)
      t0 += period;
  }
  if (!edge->SetLimits(std::min(t0, t1), std::max(t0, t1)))
    Fail("an edge of zero length");
  // Sorting the limits loses the direction, so it is kept here: t0 = 5 and t1 = 2 give the range 2
  // to 5, reversed. On a curve without a period the found parameters alone decide this for an open
  // edge.
  edge->SetParamReversed(t0 > t1 ? 1 : 0);
  Colour(instance, *edge);
  // Stored last, after the limits were accepted, so that a later oriented edge on the same edge
  // curve finds a finished edge.
  _made[instance.get()] = edge.Ptr();
  return edge;
}

// Builds the loop's edge uses in the order and direction the bound asks for. The result is still
// raw: Face passes it through QORHostPCurveMaker before adding it. It may also be null without an
// error, for a bound at a point, so callers have to test it.
QOR_var<QORExchangeModelLoop> QORHostStepMapper::Bound(const Handle(Standard_Transient) &
                                                       instance) {
  Handle(StepShape_FaceBound) bound = Handle(StepShape_FaceBound)::DownCast(instance);
  if (bound.IsNull())
    Fail("a face bound of the wrong type");
  Visit visit(*this, instance);
  Handle(StepShape_EdgeLoop) edgeLoop = Handle(StepShape_EdgeLoop)::DownCast(bound->Bound());
  if (edgeLoop.IsNull()) {
    if (!bound->Bound().IsNull() && TypeName(bound->Bound()) == "VERTEX_LOOP") {
      // The vertex loop gets no element and no call of its own, so its label is entered in _used
      // here.
      _used.insert(_model->IdentLabel(bound->Bound()));
      return QOR_var<QORExchangeModelLoop>(); // a bound at a point (an apex) bounds nothing
    }
    Fail("unsupported: a face bound that is not an edge loop");
  }
  Visit inner(*this, edgeLoop);
  const QORHostEntity identity = EntityOf(edgeLoop);
  QOR_var<QORExchangeModelLoop> loop = _translation.Make<QORExchangeModelLoop>(identity);
  std::vector<QOR_var<QORExchangeModelEdgeUse>> uses;
  for (int i = 1; i <= edgeLoop->NbEdgeList(); ++i) {
    Handle(StepShape_OrientedEdge) oriented = edgeLoop->EdgeListValue(i);
    if (oriented.IsNull())
      Fail("a reference to a missing oriented edge");
    // Oriented edges are read in place and not through a mapping method, so their labels are
    // entered in _used by hand.
    _used.insert(_model->IdentLabel(oriented));
    QOR_var<QORExchangeModelEdge> edge = Edge(oriented->EdgeElement());
    QOR_var<QORExchangeModelEdgeUse> use =
        _translation.Make<QORExchangeModelEdgeUse>(EntityOf(oriented));
    use->SetEdge(edge.Ptr());
    // A bound used against its loop flips every use as well as their order. With uses A and B
    // forward and C backward, such a bound gives C forward, B backward, A backward. Doing one
    // without the other would break the chain from end to start. The direction of the edge along
    // its curve is a separate flag, set in Edge.
    use->SetReversed(oriented->Orientation() != bound->Orientation());
    uses.push_back(use);
  }
  // A bound used against its loop runs the loop backwards.
  if (!bound->Orientation())
    std::reverse(uses.begin(), uses.end());
  for (const QOR_var<QORExchangeModelEdgeUse>& use : uses)
    loop->AddEdgeUse(use.Ptr());
  if (loop->Count() == 0)
    Fail("an edge loop without edges");
  return loop;
}

// Maps the surface, then the bounds, and hands the raw loops to QORHostPCurveMaker, whose finished
// loops are the ones added to the face. The result is kept in _made, so shells that share a face
// instance share the element.
QOR_var<QORExchangeModelFace> QORHostStepMapper::Face(const Handle(StepShape_Face) & instance) {
  auto found = _made.find(instance.get());
  if (found != _made.end())
    return QOR_var<QORExchangeModelFace>(dynamic_cast<QORExchangeModelFace*>(found->second.Ptr()));
  if (Handle(StepShape_OrientedFace) oriented =
          Handle(StepShape_OrientedFace)::DownCast(instance)) {
    Visit visit(*this, instance);
    QOR_var<QORExchangeModelFace> face = Face(oriented->FaceElement());
    if (!oriented->Orientation())
      face->SetParamReversed(!face->IsReversed());
    return face;
  }
  Handle(StepShape_FaceSurface) faceSurface = Handle(StepShape_FaceSurface)::DownCast(instance);
  if (faceSurface.IsNull())
    Fail("unsupported: a face that is not a face surface");
  Visit visit(*this, instance);
  const QORHostEntity identity = EntityOf(instance);
  QOR_var<QORExchangeModelSurface> surface = Surface(faceSurface->FaceGeometry());
  QOR_var<QORExchangeModelFace> face = _translation.Make<QORExchangeModelFace>(identity);
  face->SetSurface(surface.Ptr());
  // Two flips can meet here: the face may run against its surface, and the exchange surface's
  // normal may run against the file's. One flip alone reverses the face and both together cancel.
  // With SameSense true and the normal against the file, the comparison gives true and the face is
  // reversed.
  face->SetParamReversed(faceSurface->SameSense() == NormalAgainstFile(surface.Ptr()));
  // The outer bound first. A face that marks none (many writers give every bound alike) has
  // the loop round the largest region as its outer one: taking the first would turn an outer
  // loop listed after a hole into a hole of its own.
  int outerIndex = 0;
  for (int i = 1; i <= faceSurface->NbBounds() && outerIndex == 0; ++i)
    if (faceSurface->BoundsValue(i)->IsKind(STANDARD_TYPE(StepShape_FaceOuterBound)))
      outerIndex = i;
  // Loops are collected before any is finished, because the choice below depends on how many are
  // left once bounds at a point have dropped out.
  std::vector<QOR_var<QORExchangeModelLoop>> loops;
  if (outerIndex > 0)
    if (QOR_var<QORExchangeModelLoop> loop = Bound(faceSurface->BoundsValue(outerIndex)))
      loops.push_back(loop);
  // The other bounds follow in file order. With no outer bound marked outerIndex is 0, which
  // matches no index counted from 1, so every bound is taken here.
  for (int i = 1; i <= faceSurface->NbBounds(); ++i)
    if (i != outerIndex)
      if (QOR_var<QORExchangeModelLoop> loop = Bound(faceSurface->BoundsValue(i)))
        loops.push_back(loop);
  // With a marked outer bound, or at most one loop, the order is settled and the first loop is
  // finished as the outer one. A face whose bounds all dropped out passes through without any
  // loop.
  if (outerIndex > 0 || loops.size() < 2) {
    for (std::size_t i = 0; i < loops.size(); ++i) {
      QOR_var<QORExchangeModelLoop> finished =
          QORHostPCurveMaker::FinishLoop(_translation, *loops[i], *surface, identity, i == 0);
      if (!finished)
        Fail("a loop whose edges do not lie on the face's surface");
      face->AddLoop(finished.Ptr());
    }
  } else {
    // All loops go in together, since the largest region can only be found by comparing them. At
    // least two are passed, so an empty result can only mean failure.
    const std::vector<QOR_var<QORExchangeModelLoop>> finished =
        QORHostPCurveMaker::FinishBounds(_translation, loops, *surface, identity);
    if (finished.empty())
      Fail("a loop whose edges do not lie on the face's surface");
    for (const QOR_var<QORExchangeModelLoop>& loop : finished)
      face->AddLoop(loop.Ptr());
  }
  Colour(instance, *face);
  _made[instance.get()] = face.Ptr();
  return face;
}

// Maps each face through Face and collects them in one shell. A face that fails throws out of the
// loop, so the shell is then not stored in _made and the failure passes to the caller.
QOR_var<QORExchangeModelShell> QORHostStepMapper::Shell(const Handle(Standard_Transient) &
                                                        instance) {
  auto found = _made.find(instance.get());
  if (found != _made.end())
    return QOR_var<QORExchangeModelShell>(
        dynamic_cast<QORExchangeModelShell*>(found->second.Ptr()));
  Visit visit(*this, instance);
  if (Handle(StepShape_OrientedClosedShell) oriented =
          Handle(StepShape_OrientedClosedShell)::DownCast(instance)) {
    QOR_var<QORExchangeModelShell> shell = Shell(oriented->ClosedShellElement());
    if (!oriented->Orientation())
      shell->SetReversed(true);
    return shell;
  }
  Handle(StepShape_ConnectedFaceSet) faces = Handle(StepShape_ConnectedFaceSet)::DownCast(instance);
  if (faces.IsNull())
    Fail("a shell that is not a connected face set");
  QOR_var<QORExchangeModelShell> shell =
      _translation.Make<QORExchangeModelShell>(EntityOf(instance));
  // As a joined shell the faces are sewn within the file's own tolerance.
  shell->SetTolerance(static_cast<float>(_translation.Units().Tolerance()));
  for (int i = 1; i <= faces->NbCfsFaces(); ++i)
    shell->AddFace(Face(faces->CfsFacesValue(i)).Ptr(), 1);
  // Closedness is taken from the instance's type in the file; the faces are not checked for gaps
  // here.
  if (instance->IsKind(STANDARD_TYPE(StepShape_ClosedShell)))
    shell->SetClosed(true);
  Colour(instance, *shell);
  _made[instance.get()] = shell.Ptr();
  return shell;
}

// Takes the outer shell first and then one shell for each void. The volume is not entered in
// _made, so each call makes a new one, while its shells come from the lookup in Shell.
QOR_var<QORExchangeModelVolume> QORHostStepMapper::Volume(const Handle(Standard_Transient) &
                                                          instance) {
  Handle(StepShape_ManifoldSolidBrep) solid =
      Handle(StepShape_ManifoldSolidBrep)::DownCast(instance);
  if (solid.IsNull())
    Fail("a solid of the wrong type");
  Visit visit(*this, instance);
  QOR_var<QORExchangeModelVolume> volume =
      _translation.Make<QORExchangeModelVolume>(EntityOf(instance));
  volume->AddShell(Shell(solid->Outer()).Ptr());
  if (Handle(StepShape_BrepWithVoids) voids = Handle(StepShape_BrepWithVoids)::DownCast(solid))
    for (int i = 1; i <= voids->NbVoids(); ++i) {
      QOR_var<QORExchangeModelShell> hollow = Shell(voids->VoidsValue(i));
      hollow->SetReversed(true); // a void's shell bounds a hole in the material
      volume->AddShell(hollow.Ptr());
    }
  Colour(instance, *volume);
  return volume;
}

// Reads the boundaries through BoundedSurface, which also checks the instance's type, and moves
// the surface and the finished loops from that face to a trimmed surface. Loops are counted from
// 1.
QOR_var<QORExchangeModelTrimmedSurface>
QORHostStepMapper::BoundedTrimmedSurface(const Handle(Standard_Transient) & instance) {
  // Made first, so that the element handed over carries the instance's number (the face it is
  // read through takes a helper number).
  QOR_var<QORExchangeModelTrimmedSurface> trimmed =
      _translation.Make<QORExchangeModelTrimmedSurface>(EntityOf(instance));
  QOR_var<QORExchangeModelFace> face = BoundedSurface(instance);
  trimmed->SetSurface(face->Surface());
  for (int i = 1; i <= face->LoopCount(); ++i)
    trimmed->AddLoop(face->Loop(i));
  Colour(instance, *trimmed);
  return trimmed;
}

// Such a surface has no edges or vertices in the file, only composite curves. Each boundary is
// therefore turned into a loop of made-up edges, one for each segment, and finished on the basis
// surface as a face's loop would be. Without a boundary list the face keeps no loop.
QOR_var<QORExchangeModelFace> QORHostStepMapper::BoundedSurface(const Handle(Standard_Transient) &
                                                                instance) {
  Handle(StepGeom_CurveBoundedSurface) bounded =
      Handle(StepGeom_CurveBoundedSurface)::DownCast(instance);
  if (bounded.IsNull())
    Fail("a curve-bounded surface of the wrong type");
  Visit visit(*this, instance);
  const QORHostEntity identity = EntityOf(instance);
  QOR_var<QORExchangeModelSurface> surface = Surface(bounded->BasisSurface());
  QOR_var<QORExchangeModelFace> face = _translation.Make<QORExchangeModelFace>(identity);
  face->SetSurface(surface.Ptr());
  Handle(StepGeom_HArray1OfSurfaceBoundary) boundaries = bounded->Boundaries();
  for (int i = 1; !boundaries.IsNull() && i <= boundaries->Length(); ++i) {
    Handle(StepGeom_BoundaryCurve) boundary = boundaries->Value(i).BoundaryCurve();
    if (boundary.IsNull())
      Fail("unsupported: a boundary that is not a boundary curve");
    // Each boundary: one edge per segment of its composite curve, chained by position.
    QOR_var<QORExchangeModelLoop> loop = _translation.Make<QORExchangeModelLoop>(PartOf(identity));
    // Declared inside the loop over boundaries, so vertices are shared within one boundary and not
    // between two.
    std::vector<QOR_var<QORExchangeModelVertex>> vertices;
    // Returns the first vertex near the point or makes a new one. With a tolerance of 0.001 the
    // reach is 0.001001, so a segment starting 0.0005 from the end of the last one joins it, and
    // the last segment's end meets the first vertex again, which closes the loop.
    auto vertexAt = [&](const QORMathPoint& point) {
      for (const QOR_var<QORExchangeModelVertex>& vertex : vertices)
        if ((vertex->Point() - point).Norm() <= 1e-6 + _translation.Units().Tolerance())
          return vertex;
      QOR_var<QORExchangeModelVertex> vertex =
          _translation.Make<QORExchangeModelVertex>(PartOf(identity));
      vertex->SetPoint(point);
      vertices.push_back(vertex);
      return vertex;
    };
    for (int k = 1; k <= boundary->NbSegments(); ++k) {
      Handle(StepGeom_CompositeCurveSegment) segment = boundary->SegmentsValue(k);
      if (segment.IsNull())
        Fail("a reference to a missing segment");
      _used.insert(_model->IdentLabel(segment));
      QOR_var<QORExchangeModelCurve> curve = Curve(segment->ParentCurve());
      double start = 0.0, end = 0.0;
      QORMathVector d[2];
      // The edge covers the parent curve's whole range, as a segment brings no limits of its own.
      // A curve that cannot give a range has no end points to chain by.
      if (!curve->GetRange(start, end))
        Fail("a boundary segment without a range");
      // No derivatives are asked for, so d[0] is read as the position.
      curve->Evaluate(start, 0, d);
      const QORMathPoint a(d[0].GetX(), d[0].GetY(), d[0].GetZ());
      curve->Evaluate(end, 0, d);
      const QORMathPoint b(d[0].GetX(), d[0].GetY(), d[0].GetZ());
      QOR_var<QORExchangeModelEdge> edge =
          _translation.Make<QORExchangeModelEdge>(PartOf(EntityOf(segment)));
      edge->SetCurve(curve.Ptr());
      edge->SetLimits(start, end);
      // A segment closed in itself, such as a full circle, has a and b within reach of each other
      // and gets one vertex for both ends.
      edge->SetVertices(vertexAt(a).Ptr(), vertexAt(b).Ptr());
      QOR_var<QORExchangeModelEdgeUse> use =
          _translation.Make<QORExchangeModelEdgeUse>(PartOf(EntityOf(segment)));
      use->SetEdge(edge.Ptr());
      // A segment on a trimmed curve of the opposite sense runs against the exchange curve.
      use->SetReversed(segment->SameSense() == RunsAgainstItsCurve(segment->ParentCurve()));
      loop->AddEdgeUse(use.Ptr());
    }
    if (loop->Count() == 0)
      continue;
    // The first boundary in the list is finished as the outer one, the later ones as inner ones.
    QOR_var<QORExchangeModelLoop> finished =
        QORHostPCurveMaker::FinishLoop(_translation, *loop, *surface, identity, i == 1);
    if (!finished)
      Fail("a boundary that does not lie on its surface");
    face->AddLoop(finished.Ptr());
  }
  Colour(instance, *face);
  return face;
}
