// Private helpers of the topology family.
#include "QORTopologyShapeTools.h"

#include "QORMathBox.h"

#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <limits>

namespace QORTopologyShapeTools {

// Reads orientations, boxes, children and domain indexes straight from kernel shapes. Lists of
// sub-shapes start from Children, which pairs each child with its translated orientation;
// OrderedEdges and FaceLoops then settle the order. Nothing is cached here, so each call walks the
// shape again. Apart from the edge walk in OrderedEdges, kernel exceptions pass through to the
// caller, who needs Guard or a handler of its own.
short OrientationOf(TopAbs_Orientation orientation) {
  switch (orientation) {
  case TopAbs_FORWARD:
    return QORTopOrientationForward;
  case TopAbs_REVERSED:
    return QORTopOrientationReversed;
  default:
    return QORTopOrientationOther;
  }
}

// Leaves result as it was when it refuses, so a caller must test the answer before using it.
bool KernelOrientationOf(int orientation, TopAbs_Orientation& result) {
  if (orientation == QORTopOrientationForward) {
    result = TopAbs_FORWARD;
    return true;
  }
  if (orientation == QORTopOrientationReversed) {
    result = TopAbs_REVERSED;
    return true;
  }
  return false;
}

bool IsUnbounded(const TopoDS_Shape& shape) {
  if (shape.IsNull())
    return false;
  // The plain box opens a side for every infinite parameter range (a whole plane, a whole line).
  Bnd_Box coarse;
  // False keeps any stored triangulation out of the box, so the answer rests on the exact geometry
  // alone.
  BRepBndLib::Add(shape, coarse, Standard_False);
  return coarse.IsOpen();
}

bool FillBox(const TopoDS_Shape& shape, QORMathBox& box) {
  box.SetToEmpty();
  if (shape.IsNull())
    return false;
  Bnd_Box coarse;
  BRepBndLib::Add(shape, coarse, Standard_False);
  // Bnd_Box::Get raises on a void box, so a shape without geometry has to leave here.
  if (coarse.IsVoid())
    return false;
  Bnd_Box result = coarse;
  if (!coarse.IsOpen()) {
    // The plain box is grown by the tolerances and bounds B-splines by their poles; the optimal
    // one follows the geometry itself.
    Bnd_Box tight;
    BRepBndLib::AddOptimal(shape, tight, Standard_False, Standard_False);
    if (!tight.IsVoid())
      result = tight;
  }
  double low[3], high[3];
  result.Get(low[0], low[1], low[2], high[0], high[1], high[2]);
  // Get reports an open side as a huge finite number; each such side becomes a true infinity
  // below. A whole plane z = 0 thus runs from -inf to inf in x and y.
  const double inf = std::numeric_limits<double>::infinity();
  if (result.IsOpenXmin())
    low[0] = -inf;
  if (result.IsOpenYmin())
    low[1] = -inf;
  if (result.IsOpenZmin())
    low[2] = -inf;
  if (result.IsOpenXmax())
    high[0] = inf;
  if (result.IsOpenYmax())
    high[1] = inf;
  if (result.IsOpenZmax())
    high[2] = inf;
  box = QORMathBox(QORMathPoint(low[0], low[1], low[2]), QORMathPoint(high[0], high[1], high[2]));
  return !box.IsEmpty();
}

std::vector<QORTopChild> Children(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  std::vector<QORTopChild> children;
  if (shape.IsNull())
    return children;
  for (TopoDS_Iterator it(shape); it.More(); it.Next())
    if (it.Value().ShapeType() == type)
      children.push_back({it.Value(), OrientationOf(it.Value().Orientation())});
  return children;
}

std::vector<QORTopChild> OrderedEdges(const TopoDS_Wire& wire, const TopoDS_Face* face) {
  std::vector<QORTopChild> stored = Children(wire, TopAbs_EDGE);
  std::vector<QORTopChild> oriented, others;
  // Only forward and reversed edges count for the chain test below. With four of them and one
  // internal edge, an explorer that yields four keeps its order and the internal edge comes fifth;
  // if it yields three, the stored four are used instead.
  for (const QORTopChild& child : stored)
    (child.orientation == QORTopOrientationOther ? others : oriented).push_back(child);
  std::vector<QORTopChild> ordered;
  try {
    BRepTools_WireExplorer explorer;
    if (face)
      explorer.Init(wire, *face);
    else
      explorer.Init(wire);
    for (; explorer.More(); explorer.Next())
      ordered.push_back({explorer.Current(), OrientationOf(explorer.Current().Orientation())});
  } catch (const Standard_Failure&) {
    // A partial chain is dropped; its count then falls short of the oriented edges and the stored
    // order takes over.
    ordered.clear();
  }
  // The explorer stops at a branch or a gap: then the stored order is the only faithful one.
  if (ordered.size() != oriented.size())
    ordered = oriented;
  ordered.insert(ordered.end(), others.begin(), others.end());
  return ordered;
}

std::vector<QORTopChild> FaceLoops(const TopoDS_Face& face) {
  // Taken forward, the wires keep the orientations stored in the face; a reversed face would flip
  // them.
  TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  std::vector<QORTopChild> loops = Children(forward, TopAbs_WIRE);
  if (loops.size() < 2)
    return loops;
  TopoDS_Wire outer = BRepTools::OuterWire(forward);
  // Index 0 needs no move. The copy is taken before erase invalidates the element. Wires A, B, C
  // with C outer become C, A, B, so the other loops keep their relative order.
  for (std::size_t i = 1; i < loops.size(); ++i)
    if (loops[i].shape.IsSame(outer)) {
      QORTopChild first = loops[i];
      loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(i));
      loops.insert(loops.begin(), first);
      break;
    }
  return loops;
}

int DomainDimension(TopAbs_ShapeEnum type) {
  switch (type) {
  case TopAbs_COMPSOLID:
  case TopAbs_SOLID:
    return 3;
  case TopAbs_SHELL:
    return 2;
  case TopAbs_WIRE:
    return 1;
  case TopAbs_VERTEX:
    return 0;
  default:
    return -1;
  }
}

// IsSame matches the same underlying shape at the same location whatever its orientation, so a
// reversed use of a domain still finds it.
int DomainIndex(const QORBodyKernel& body, const TopoDS_Shape& shape) {
  for (std::size_t i = 0; i < body.domainShapes.size(); ++i)
    if (body.domainShapes[i].IsSame(shape))
      return static_cast<int>(i);
  return -1;
}

} // namespace QORTopologyShapeTools
