// The free boundary of a body's faces as a wire body.
#include "QORTopBoundary.h"

#include "QORCell.h"
#include "QORDomain.h"
#include "QOROperatorKernel.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

using namespace QOROperatorKernel;

// Finds the edges that just one face uses and returns them as a body of wires. The run picks the
// shape to look at, which is the cell, the domain or the whole body, maps its edges to the faces
// that use them and keeps the edges with a single use. It then groups these by walking from edge
// to edge over common vertices. Two maps steer the walk: one numbers the free edges, the other
// lists them by vertex.
QOR_IMPLEMENT_CLASS(QORTopBoundary, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORTopBoundary::QORTopBoundary(QORGeoFactory* container, QORTopData* data, QORBody* body,
                               QORDomain* domain, QORCell* cell, int propagation)
    : QOROperator(container, nullptr, data), _body(body), _domain(domain), _cell(cell),
      _propagation(propagation) {}

QORTopBoundary::~QORTopBoundary() = default;

void QORTopBoundary::ClearResults() { _result = nullptr; }

int QORTopBoundary::RunOperator() {
  TopoDS_Shape looked = ShapeOf(_body.Ptr());
  if (looked.IsNull())
    return QORRunInvalidInput;
  // A cell takes precedence over a domain, and the one used must belong to the same body. Only the
  // chosen shape is searched, so one face of a closed box gives its four edges, though the box as
  // a whole has no free edge.
  if (_cell) {
    if (_cell->GetBody() != _body.Ptr() || _cell->GetDimension() != 2)
      return QORRunInvalidInput;
    looked = ShapeOf(_cell.Ptr());
  } else if (_domain) {
    if (_domain->GetBody() != _body.Ptr())
      return QORRunInvalidInput;
    looked = ShapeOf(_domain.Ptr());
  }
  if (looked.IsNull())
    return QORRunInvalidInput;

  // An edge's ancestor list holds a face once per use: one entry is a free edge, two are an
  // edge shared by two faces or a seam used twice by one face.
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
  TopExp::MapShapesAndAncestors(looked, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
  std::vector<TopoDS_Edge> free;
  for (int i = 1; i <= facesOfEdge.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdge.FindKey(i));
    // The side face of a cylinder shows both cases: the seam is listed twice and drops out, the
    // two circles are listed once and stay. An edge outside any face has an empty list and is left
    // out too, as is a degenerated edge, which has no length in space.
    if (facesOfEdge(i).Extent() == 1 && !BRep_Tool::Degenerated(edge))
      free.push_back(edge);
  }
  if (free.empty())
    return QORRunNoSolution;

  // One wire per connected run, its edges in the order of the walk along shared vertices.
  TopTools_IndexedMapOfShape freeEdges;
  for (const TopoDS_Edge& edge : free)
    freeEdges.Add(edge);
  TopTools_IndexedDataMapOfShapeListOfShape edgesOfVertex;
  for (const TopoDS_Edge& edge : free) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last);
    for (const TopoDS_Vertex& vertex : {first, last}) {
      if (vertex.IsNull())
        continue;
      int index = edgesOfVertex.FindIndex(vertex);
      if (index == 0)
        index = edgesOfVertex.Add(vertex, TopTools_ListOfShape());
      // A closed edge enters the list of its vertex twice; the taken flags keep it from being
      // walked twice.
      edgesOfVertex(index).Append(edge);
    }
  }
  BRep_Builder builder;
  TopoDS_Compound wires;
  builder.MakeCompound(wires);
  // Map indices start at 1, hence the extra slot. The edges in free come from map keys and are
  // distinct, so freeEdges has the same number of entries.
  std::vector<bool> taken(free.size() + 1, false);
  for (int start = 1; start <= freeEdges.Extent(); ++start) {
    if (taken[static_cast<std::size_t>(start)])
      continue;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    std::vector<int> pending = {start};
    taken[static_cast<std::size_t>(start)] = true;
    // Depth-first walk with a stack. For a square with edges 1 = AB, 2 = BC, 3 = CD, 4 = DA it
    // takes 1, pushes 2 through B and 4 through A, pops 4, reaches 3 through D and ends with 2. An
    // edge is flagged when pushed, not when popped, so that it cannot be queued from both of its
    // ends.
    while (!pending.empty()) {
      const int index = pending.back();
      pending.pop_back();
      const TopoDS_Edge& edge = TopoDS::Edge(freeEdges(index));
      builder.Add(wire, edge);
      TopoDS_Vertex first, last;
      TopExp::Vertices(edge, first, last);
      for (const TopoDS_Vertex& vertex : {last, first}) {
        if (vertex.IsNull() || !edgesOfVertex.Contains(vertex))
          continue;
        for (const TopoDS_Shape& next : edgesOfVertex.FindFromKey(vertex)) {
          const int nextIndex = freeEdges.FindIndex(next);
          if (nextIndex > 0 && !taken[static_cast<std::size_t>(nextIndex)]) {
            taken[static_cast<std::size_t>(nextIndex)] = true;
            pending.push_back(nextIndex);
          }
        }
      }
    }
    builder.Add(wires, wire);
  }
  _result = MakeBody(GetContainer(), wires);
  return _result ? QORRunOk : QORRunKernelFailure;
}

QORTopBoundary* QORCreateTopBoundary(QORGeoFactory* container, QORTopData* data, QORBody* body,
                                     QORDomain* domain, QORCell* cell, int propagation) {
  if (!container || !body)
    return nullptr;
  return new QORTopBoundary(container, data, body, domain, cell, propagation);
}
