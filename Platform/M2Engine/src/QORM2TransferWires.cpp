// The transfers into wire bodies (an edge, a loop, an M2 curve) and the geometry of failed objects.
#include "QORM2Transfer.h"

#include "QORBody.h"
#include "QORCurveKernel.h"
#include "QORDXM2Curve.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Surface.h"
#include "QORM2Topology.h"
#include "QORMMMEdge.h"
#include "QORMMMEngine.h"
#include "QORMMMFace.h"
#include "QORMMMShell.h"
#include "QORMMMTools.h"
#include "QORTopologyKernel.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>

// Builds wire bodies without any face, either from M2 edges or from the C2 curves of an M2 curve,
// and gathers the modeler geometry of an object. TransferEdges works through the shared edge
// table: it checks the edges first, then lists which ends meet, and only then has BuildEdges make
// the vertices and edges. TransferCurve bypasses that table and makes its own vertices while
// walking the chain. Both clear old resulting cells first, return null after a recorded failure,
// and turn a kernel exception into a raised error. CollectGeometry is independent of both and
// touches no transfer state.
QORBody* QORM2Transfer::TransferEdges(const std::vector<EdgeJob>& jobs, QORMMMObject* owner,
                                      bool closed) {
  if (owner)
    owner->SetResultingCells({});
  std::vector<int> indices;
  for (const EdgeJob& job : jobs) {
    job.edge->SetResultingCells({});
    const int index = _edges.IndexOf(job.edge);
    const QORM2Geometry::EdgeGeometry& g = _edges.Geometry(index);
    // One unusable edge ends the whole transfer before anything is built, so a loop never becomes
    // a partial wire. The failure goes to the owner when there is one, otherwise to the edge.
    if (!g.ok || g.degenerated || !_edges.EnsureCurve(index)) {
      Fail(owner ? owner : job.edge, QORMMMErrorEdgeGeometry,
           QORM2Format("edge %u cannot be made: %s", job.edge->GetId(),
                       g.ok ? "it is a point in 3D" : g.why.c_str()));
      return nullptr;
    }
    indices.push_back(index);
  }
  // Indexed by position in the edge table, not by job, so an edge used by two jobs is marked once.
  std::vector<bool> used(static_cast<std::size_t>(_edges.Size()), false);
  std::vector<std::pair<int, int>> joints;
  for (std::size_t k = 0; k < indices.size(); ++k) {
    used[static_cast<std::size_t>(indices[k])] = true;
    // The modulo matters only when closed: with three jobs, k = 2 gives next = 0 and joins the
    // last end to the first start. A single closed job joins its own end to its own start.
    if (k + 1 < indices.size() || closed) {
      const std::size_t next = (k + 1) % indices.size();
      QORM2Use a, b;
      a.edge = indices[k];
      a.dir = jobs[k].dir;
      b.edge = indices[next];
      b.dir = jobs[next].dir;
      // Loop order joins only ends that meet within the confusion tolerance.
      const QORM2Geometry::EdgeGeometry& ga = _edges.Geometry(a.edge);
      const QORM2Geometry::EdgeGeometry& gb = _edges.Geometry(b.edge);
      // A use with negative dir runs from the edge's end to its start, so the point where it
      // finishes is ga.start.
      const gp_Pnt end = a.dir > 0 ? ga.end : ga.start;
      const gp_Pnt start = b.dir > 0 ? gb.start : gb.end;
      if (end.Distance(start) <= _confusion)
        joints.emplace_back(QORM2VertexPool::EndSlot(a), QORM2VertexPool::StartSlot(b));
    }
  }
  QORBody* body = nullptr;
  try {
    BuildEdges(used, joints);
    BRep_Builder builder;
    std::vector<TopoDS_Shape> edges;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (std::size_t k = 0; k < indices.size(); ++k) {
      // No faceOf was passed to BuildEdges, so no edges were merged and the table index can be
      // used directly, without going through _alias.
      const TopoDS_Edge& edge = _built[static_cast<std::size_t>(indices[k])];
      edges.push_back(edge);
      builder.Add(wire, edge.Oriented(jobs[k].dir > 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
    }
    body = MakeBody(wire);
    // Nothing was split or sewn here, so a shape's images are simply its own sub-shapes of the
    // type asked for.
    const FinalMap final = [](const TopoDS_Shape& s, int type) {
      return QORM2SubShapes(s, static_cast<TopAbs_ShapeEnum>(type));
    };
    for (std::size_t k = 0; k < indices.size(); ++k)
      SetCells(jobs[k].edge, body, {edges[k]}, final, QORM2TypeEdge);
    if (owner)
      SetCells(owner, body, edges, final, QORM2TypeEdge);
  } catch (const Standard_Failure& failure) {
    Raise(QORMMMErrorKernelFailure,
          QORM2Format("the kernel failed on a wire: %s", failure.GetMessageString()));
  }
  return body;
}

// Chains the valid curves, converts each to a kernel curve, then walks them in order and starts a
// new wire wherever there is a gap wider than the confusion tolerance. The result is one wire, or
// a compound when the chain has several runs.
QORBody* QORM2Transfer::TransferCurve(QORDXM2Curve* curve) {
  curve->SetResultingCells({});
  const QORListPtrQORCurve& curves = curve->GetC2Curves();
  const int n = curves.Size();
  std::vector<QORCurve*> chained(static_cast<std::size_t>(std::max(n, 1)));
  std::vector<QORCrvLimits> limits(static_cast<std::size_t>(std::max(n, 1)));
  std::vector<short> orientations(static_cast<std::size_t>(std::max(n, 1)));
  int count = 0;
  const int status =
      n > 0 ? QORMMMTools::GetValidCurvesWithOri(curves, n, _confusion, chained.data(), count,
                                                 limits.data(), orientations.data())
            : QORMMMChainNoWire;
  // The count decides, not the status: a chain with any status goes on as long as it kept a curve.
  // The status only appears in the message, and an empty list arrives here with count still 0.
  if (count == 0) {
    Fail(curve, QORMMMErrorEdgeGeometry,
         QORM2Format("curve %u has no curve that is not degenerate (status %d)", curve->GetId(),
                     status));
    return nullptr;
  }
  QORBody* body = nullptr;
  try {
    struct Piece {
      Handle(Geom_Curve) curve;
      double first = 0.0, last = 0.0;
      gp_Pnt start, end;
    };
    std::vector<Piece> pieces;
    for (int k = 0; k < count; ++k) {
      Piece piece;
      piece.curve = QORM2Geometry::CurveOf(chained[static_cast<std::size_t>(k)],
                                           orientations[static_cast<std::size_t>(k)], piece.first,
                                           piece.last);
      // A dropped curve leaves its neighbours to be compared directly with each other, which
      // usually opens a new run if it had real length.
      if (piece.curve.IsNull())
        continue;
      piece.start = piece.curve->Value(piece.first);
      piece.end = piece.curve->Value(piece.last);
      pieces.push_back(piece);
    }
    BRep_Builder builder;
    std::vector<TopoDS_Shape> wires, edges;
    TopoDS_Wire wire;
    // runStart is the first vertex of the current wire, kept to close it; previous is the vertex
    // where the next edge begins.
    TopoDS_Vertex runStart, previous;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const Piece& piece = pieces[k];
      // False for the first piece, so a wire and its start vertex exist before any edge is added.
      // This is the opposite of the runEnds test made for the piece before, and the two must stay
      // so. If A meets B but C lies apart, the wires are {A, B} and {C}.
      const bool continues = k > 0 && pieces[k - 1].end.Distance(piece.start) <= _confusion;
      if (!continues) {
        if (k > 0)
          wires.push_back(wire);
        // MakeWire puts a new shape in the variable, so the edges added next do not end up in the
        // wire just stored.
        builder.MakeWire(wire);
        builder.MakeVertex(runStart, piece.start, _geometric);
        previous = runStart;
      } else {
        // The shared vertex sits at the previous piece's end, so its tolerance must also reach
        // this piece's start. With a tolerance of 0.001 and a gap of 0.004 it becomes 0.004.
        builder.UpdateVertex(previous, std::max(BRep_Tool::Tolerance(previous),
                                                pieces[k - 1].end.Distance(piece.start)));
      }
      // The run ends here when the next curve does not continue it; it closes when it comes
      // back to where it started.
      const bool runEnds =
          k + 1 == pieces.size() || piece.end.Distance(pieces[k + 1].start) > _confusion;
      TopoDS_Vertex end;
      const double back = piece.end.Distance(BRep_Tool::Pnt(runStart));
      // Closing is tried only at the end of a run, so a chain passing through its start midway
      // stays one wire. A single closed curve gets the same vertex at both ends.
      if (runEnds && back <= _confusion) {
        end = runStart;
        builder.UpdateVertex(end, std::max(BRep_Tool::Tolerance(end), back));
      } else {
        builder.MakeVertex(end, piece.end, _geometric);
      }
      TopoDS_Edge edge;
      builder.MakeEdge(edge, piece.curve, _geometric);
      builder.Add(edge, previous.Oriented(TopAbs_FORWARD));
      builder.Add(edge, end.Oriented(TopAbs_REVERSED));
      // The range holds the parameters at which start and end were computed, so the forward vertex
      // matches first and the reversed one last.
      builder.Range(edge, piece.first, piece.last);
      builder.Add(wire, edge);
      edges.push_back(edge);
      previous = end;
    }
    // The loop stores a wire only when the next one begins, so the last run is stored here. If no
    // piece had a curve, wires stays empty and the transfer fails below.
    if (!pieces.empty())
      wires.push_back(wire);
    if (wires.empty()) {
      Fail(curve, QORMMMErrorEdgeGeometry,
           QORM2Format("curve %u has no curve with geometry", curve->GetId()));
      return nullptr;
    }
    body = MakeBody(wires.size() == 1 ? wires.front() : TopoDS_Shape(QORM2CompoundOf(wires)));
    const FinalMap final = [](const TopoDS_Shape& s, int type) {
      return QORM2SubShapes(s, static_cast<TopAbs_ShapeEnum>(type));
    };
    SetCells(curve, body, edges, final, QORM2TypeEdge);
  } catch (const Standard_Failure& failure) {
    Raise(QORMMMErrorKernelFailure, QORM2Format("curve %u: the kernel failed: %s", curve->GetId(),
                                                failure.GetMessageString()));
  }
  return body;
}

// Appends the geometry an object was defined with, not what a transfer made of it. Lists are
// counted from 1, null patches are skipped, and a face without surface adds nothing. Types without
// a case leave the list unchanged.
void QORM2Transfer::CollectGeometry(const QORMMMObject* object,
                                    QORListPtr<QORGeometry>& geometries) {
  auto patches = [&](const QORDXM2Surface* surface) {
    int nbU = 0, nbV = 0;
    if (const QORListPtrQORSurface* list = surface ? surface->GetSurfaces(nbU, nbV) : nullptr)
      for (int i = 1; i <= list->Size(); ++i)
        if ((*list)[i])
          geometries.Append((*list)[i]);
  };
  switch (object->GetType()) {
  case QORMMMTypeSurface:
    patches(static_cast<const QORDXM2Surface*>(object));
    break;
  case QORMMMTypeFace:
    patches(static_cast<const QORMMMFace*>(object)->GetSurface());
    break;
  case QORMMMTypeShell: {
    const QORMMMShell* shell = static_cast<const QORMMMShell*>(object);
    for (int i = 1; i <= shell->GetNumberOfFaces(); ++i)
      patches(shell->GetFace(i)->GetSurface());
    break;
  }
  case QORMMMTypeEdge: {
    const QORMMMEdge* edge = static_cast<const QORMMMEdge*>(object);
    if (QORCurve* curve = edge->Get3DCurve())
      geometries.Append(curve);
    for (int i = 1; i <= edge->GetNumberOfPCurves(); ++i)
      for (int k = 1; k <= edge->GetPCurve(i)->GetNumberOfPieces(); ++k)
        geometries.Append(edge->GetPCurve(i)->GetPiece(k));
    break;
  }
  case QORMMMTypePCurve: {
    const QORDXM2PCurve* pcurve = static_cast<const QORDXM2PCurve*>(object);
    for (int k = 1; k <= pcurve->GetNumberOfPieces(); ++k)
      geometries.Append(pcurve->GetPiece(k));
    break;
  }
  case QORMMMTypeCurve: {
    const QORListPtrQORCurve& curves = static_cast<const QORDXM2Curve*>(object)->GetC2Curves();
    for (int i = 1; i <= curves.Size(); ++i)
      geometries.Append(curves[i]);
    break;
  }
  default:
    break;
  }
}
