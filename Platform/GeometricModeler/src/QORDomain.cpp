// Base of the modeler's domains: their cells, closure and editing.
#include "QORDomain.h"

#include "QORTopologyShapeTools.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_CompSolid.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

// Answers which cells a domain has, in what orientation and whether it is closed, and adds or
// removes cells. Queries go through CellsOf, which derives the cell list from the kernel shape
// once and keeps it in the domain's kernel. Edits do not alter that shape: they copy the cells,
// build a new shape and have the body exchange the two. An operation on a detached domain gives an
// empty or failing result.
QOR_IMPLEMENT_CLASS(QORDomain, QORClassPlain, QORTopObject, QORNullLateType, "GeometricModeler")

using namespace QORTopologyShapeTools;

namespace {

// The kernel type of the cells of a domain of that dimension.
TopAbs_ShapeEnum CellType(int dimension) {
  switch (dimension) {
  case 3:
    return TopAbs_SOLID;
  case 2:
    return TopAbs_FACE;
  case 1:
    return TopAbs_EDGE;
  default:
    return TopAbs_VERTEX;
  }
}

// The flag, not the list's size, tells whether the list is known, so an empty domain is not
// searched again. The reference points into the kernel and is good only until the list changes.
const std::vector<QORTopChild>& CellsOf(QORTopObjectKernel& kernel, int dimension) {
  if (kernel.childrenKnown)
    return kernel.children;
  const TopoDS_Shape& shape = kernel.shape;
  const TopAbs_ShapeEnum type = shape.ShapeType();
  // A domain may be a bare solid or vertex with no container around it; it is then its own single
  // cell.
  if (type == TopAbs_SOLID || type == TopAbs_VERTEX)
    kernel.children = {{shape, OrientationOf(shape.Orientation())}};
  else if (dimension == 1)
    kernel.children = OrderedEdges(TopoDS::Wire(shape), nullptr);
  else
    kernel.children = Children(shape, CellType(dimension));
  // Set last, so that a failure while collecting leaves the list unknown and the next call tries
  // again.
  kernel.childrenKnown = true;
  return kernel.children;
}

bool HasClosedShells(const TopoDS_Shape& solid) {
  std::vector<QORTopChild> shells = Children(solid, TopAbs_SHELL);
  if (shells.empty())
    return false;
  // A shell without faces counts as open, and one open shell makes the whole solid open.
  for (const QORTopChild& shell : shells)
    if (!TopoDS_Iterator(shell.shape).More() || !BRep_Tool::IsClosed(shell.shape))
      return false;
  return true;
}

// A new kernel shape for a domain of that dimension holding children (orientations as given).
TopoDS_Shape BuildDomainShape(int dimension, const std::vector<TopoDS_Shape>& children) {
  BRep_Builder builder;
  // Dimension 3 gives a compsolid even for one solid, so a domain that was a bare solid changes
  // its shape type once edited.
  if (dimension == 3) {
    TopoDS_CompSolid lump;
    builder.MakeCompSolid(lump);
    for (const TopoDS_Shape& child : children)
      builder.Add(lump, child);
    return lump;
  }
  if (dimension == 2) {
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Shape& child : children)
      builder.Add(shell, child);
    // Computed after the children are in, as it depends on how they join. An empty shell is marked
    // open.
    shell.Closed(!children.empty() && BRep_Tool::IsClosed(shell));
    return shell;
  }
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  for (const TopoDS_Shape& child : children)
    builder.Add(wire, child);
  wire.Closed(!children.empty() && BRep_Tool::IsClosed(wire));
  return wire;
}

} // namespace

QORDomain::QORDomain() = default;
QORDomain::~QORDomain() = default;

int QORDomain::GetLocation() const { return IsAttached() ? QORKernelOf(this)->location : 0; }

int QORDomain::GetNumberOfCells() const {
  if (!IsAttached())
    return 0;
  return Guard(
      0, [&] { return static_cast<int>(CellsOf(*QORKernelOf(this), GetDimension()).size()); });
}

// Cells are numbered from 1, so i = 1 reads cells[0]. The orientation is preset, so every path
// that returns null leaves it at QORTopOrientationOther.
QORCell* QORDomain::GetCell(int i, short* orientation) const {
  if (orientation)
    *orientation = QORTopOrientationOther;
  if (!IsAttached() || i < 1)
    return nullptr;
  return Guard<QORCell*>(nullptr, [&]() -> QORCell* {
    const std::vector<QORTopChild>& cells = CellsOf(*QORKernelOf(this), GetDimension());
    if (i > static_cast<int>(cells.size()))
      return nullptr;
    const QORTopChild& child = cells[static_cast<std::size_t>(i - 1)];
    QORCell* cell = QORCellOf(GetBody(), child.shape);
    if (cell && orientation)
      *orientation = child.orientation;
    return cell;
  });
}

// Replaces the list's former content. Cells that cannot be resolved are left out, so the result
// can be less than GetNumberOfCells.
int QORDomain::GetCells(QORListPtrQORCell& cells) const {
  cells.RemoveAll();
  const int count = GetNumberOfCells();
  for (int i = 1; i <= count; ++i)
    if (QORCell* cell = GetCell(i))
      cells.Append(cell);
  return cells.Size();
}

bool QORDomain::IsClosed() const {
  if (!IsAttached())
    return false;
  return Guard(false, [&] {
    const TopoDS_Shape& shape = QORKernelOf(this)->shape;
    switch (shape.ShapeType()) {
    case TopAbs_SHELL:
    case TopAbs_WIRE:
      return TopoDS_Iterator(shape).More() && BRep_Tool::IsClosed(shape);
    case TopAbs_SOLID:
      return HasClosedShells(shape);
    case TopAbs_COMPSOLID: {
      std::vector<QORTopChild> solids = Children(shape, TopAbs_SOLID);
      // Starts false for a compsolid without solids, which would otherwise pass the loop as
      // closed.
      bool closed = !solids.empty();
      for (const QORTopChild& solid : solids)
        closed = closed && HasClosedShells(solid.shape);
      return closed;
    }
    default:
      return false;
    }
  });
}

bool QORDomain::HoldsCell(const QORCell* cell) const {
  if (!cell || !IsAttached() || cell->GetBody() != GetBody())
    return false;
  const TopoDS_Shape shape = QORShapeOf(cell);
  return Guard(false, [&] {
    for (const QORTopChild& child : CellsOf(*QORKernelOf(this), GetDimension()))
      if (child.shape.IsSame(shape))
        return true;
    return false;
  });
}

// Returns the body's cell for the shape, or null when the cell's type does not fit the domain's
// dimension, the orientation is unknown or the exchange fails.
QORCell* QORDomain::AddCell(QORCell* cell, int orientation) {
  const int dimension = GetDimension();
  TopAbs_Orientation kernelOrientation;
  if (!cell || !cell->IsAttached() || !IsAttached() || dimension < 1 ||
      !KernelOrientationOf(orientation, kernelOrientation))
    return nullptr;
  const TopoDS_Shape shape = QORShapeOf(cell);
  if (shape.ShapeType() != CellType(dimension))
    return nullptr;
  QORBody* body = GetBody();
  QORTopObjectKernel& kernel = *QORKernelOf(this);
  // The body must still list this domain's shape, as the exchange below replaces that entry.
  if (DomainIndex(*QORKernelOf(body), kernel.shape) < 0)
    return nullptr;
  return Guard<QORCell*>(nullptr, [&]() -> QORCell* {
    std::vector<TopoDS_Shape> children;
    for (const QORTopChild& child : CellsOf(kernel, dimension)) {
      // A cell already held is returned with nothing rebuilt, and the requested orientation is
      // ignored: adding a forward face again as reversed leaves it forward.
      if (child.shape.IsSame(shape))
        return QORCellOf(body, shape);
      children.push_back(child.shape);
    }
    children.push_back(shape.Oriented(kernelOrientation));
    // The new shape is complete before the body is touched, so a failure while building it leaves
    // the domain as it was.
    if (!ReplaceDomainShape(body, this, BuildDomainShape(dimension, children)))
      return nullptr;
    return QORCellOf(body, shape);
  });
}

// Rebuilds the domain from the cells that remain: removing B from A, B, C builds a shape of A and
// C. Removing the last cell leaves an empty, open domain.
bool QORDomain::RemoveCell(QORCell* cell) {
  const int dimension = GetDimension();
  if (!cell || !IsAttached() || dimension < 1 || cell->GetBody() != GetBody())
    return false;
  QORBody* body = GetBody();
  QORTopObjectKernel& kernel = *QORKernelOf(this);
  if (DomainIndex(*QORKernelOf(body), kernel.shape) < 0)
    return false;
  const TopoDS_Shape shape = QORShapeOf(cell);
  return Guard(false, [&] {
    std::vector<TopoDS_Shape> children;
    bool found = false;
    for (const QORTopChild& child : CellsOf(kernel, dimension)) {
      if (child.shape.IsSame(shape))
        found = true;
      else
        children.push_back(child.shape);
    }
    // When the cell was not found, the short circuit returns false without building or exchanging
    // a shape.
    return found && ReplaceDomainShape(body, this, BuildDomainShape(dimension, children));
  });
}
