// A loop: one boundary of a face, as a chain of edge uses.
#include "QORLoop.h"

#include "QOREdge.h"
#include "QORFace.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"

#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

// Answers questions about one boundary of a face from the wire and face held in the loop's
// topology kernel. The edge queries go through UsesOf, which builds the ordered list of edge uses
// on first demand and keeps it in the kernel, so counting and indexing share one numbering that
// starts at 1. A loop that is not attached answers with defaults: inner, null or zero.
QOR_IMPLEMENT_CLASS(QORLoop, QORClassPlain, QORCell, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXLoop, QORClassPlain, QORLoop, QORNullLateType, "GeometricModeler")

using namespace QORTopologyShapeTools;

namespace {
// The uses in the order the face runs the wire: the wire as the face holds it (its orientation
// in the face matters), explored on the face for seams.
const std::vector<QORTopChild>& UsesOf(QORTopObjectKernel& kernel) {
  // The flag, not an empty list, marks the work as done, so a wire not found in the face is not
  // searched for again.
  if (kernel.childrenKnown)
    return kernel.children;
  const TopoDS_Face face = TopoDS::Face(kernel.face);
  // IsSame ignores orientation, so the match works either way round and it.Value() then supplies
  // the orientation the wire has in the face.
  for (TopoDS_Iterator it(face); it.More(); it.Next())
    if (it.Value().IsSame(kernel.shape)) {
      kernel.children = OrderedEdges(TopoDS::Wire(it.Value()), &face);
      break;
    }
  kernel.childrenKnown = true;
  return kernel.children;
}
} // namespace

QORLoop::QORLoop() = default;
QORLoop::~QORLoop() = default;

int QORLoop::GetDimension() const { return 1; }

int QORLoop::GetKind(int) const {
  if (!IsAttached())
    return QORLoopKindInner;
  return Guard<int>(QORLoopKindInner, [&] {
    const QORTopObjectKernel& kernel = *QORKernelOf(this);
    std::vector<QORTopChild> loops = FaceLoops(TopoDS::Face(kernel.face));
    return !loops.empty() && loops.front().shape.IsSame(kernel.shape) ? QORLoopKindOuter
                                                                      : QORLoopKindInner;
  });
}

QORFace* QORLoop::GetFace() const {
  if (!IsAttached())
    return nullptr;
  return static_cast<QORFace*>(QORCellOf(GetBody(), QORKernelOf(this)->face));
}

int QORLoop::GetNumberOfCells() const {
  if (!IsAttached())
    return 0;
  return Guard(0, [&] { return static_cast<int>(UsesOf(*QORKernelOf(this)).size()); });
}

QOREdgeUse QORLoop::GetEdgeUse(int i) const {
  QOREdgeUse use;
  if (!IsAttached() || i < 1)
    return use;
  return Guard(use, [&] {
    const std::vector<QORTopChild>& uses = UsesOf(*QORKernelOf(this));
    if (i > static_cast<int>(uses.size()))
      return use;
    // Uses count from 1 outside and from 0 in the vector: i = 1 reads uses[0].
    const QORTopChild& child = uses[static_cast<std::size_t>(i - 1)];
    use.edge = static_cast<QOREdge*>(QORCellOf(GetBody(), child.shape));
    if (use.edge) {
      use.loop = const_cast<QORLoop*>(this);
      use.sense = child.orientation;
    }
    return use;
  });
}

QOREdge* QORLoop::GetCell(int i, int, short* sense) const {
  const QOREdgeUse use = GetEdgeUse(i);
  // sense is written even when i is out of range; it then holds the default of QOREdgeUse.
  if (sense)
    *sense = use.sense;
  return use.edge;
}

QORCXLoop::QORCXLoop() = default;
QORCXLoop::~QORCXLoop() = default;

int QORCXLoop::GetKindCode() const { return QORKindLoop; }
