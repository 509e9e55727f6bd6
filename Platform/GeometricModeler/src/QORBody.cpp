// A body of the modeler: the kernel shape and the domain and cell objects made for its
// sub-shapes.
#include "QORBody.h"

#include "QORCartesianPoint.h"
#include "QORCurveKernel.h"
#include "QOREdge.h"
#include "QORFace.h"
#include "QORGeoFactory.h"
#include "QORLoop.h"
#include "QORLump.h"
#include "QORMathBox.h"
#include "QORShell.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"
#include "QORVertex.h"
#include "QORVertexDomain.h"
#include "QORVolume.h"
#include "QORWire.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

// Keeps a body as an ordered list of domain shapes, joined into one compound, and makes cell and
// domain objects for its sub-shapes when they are first asked for. Two maps keyed by shape lead
// from a sub-shape to its object, and the object points back to the body. An edit follows one
// order: change the domain list, rebuild the compound, which drops the cached sub-shape maps, then
// prune the objects whose sub-shape is gone. Loading, reshaping and moving between bodies go
// through the same maps, so an object can outlive a change of the shape under it.
QOR_IMPLEMENT_CLASS(QORBody, QORClassPlain, QORIHRXObject, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXBody, QORClassPlain, QORBody, QORNullLateType, "GeometricModeler")

using namespace QORTopologyShapeTools;

namespace {

constexpr const char* kDefaultName = "Unknown";

// The domains go in by list order, which fixes the sub-shape numbering. Both caches are dropped
// with the old compound, so an edit of domainShapes has to be followed by this call before
// SubShapes is read; otherwise the look-ups would still answer for the former shape.
void RebuildCompound(QORBodyKernel& body) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& domain : body.domainShapes)
    builder.Add(compound, domain);
  body.shape = compound;
  body.subShapesKnown = false;
  body.subShapes.Clear();
  body.wireFacesKnown = false;
  body.wireFaces.Clear();
}

// The shapes of the body's own domains, for membership tests in one look-up.
TopTools_MapOfShape OwnDomains(const QORBodyKernel& body) {
  // The map compares TShape and location and ignores orientation, so a reversed use of a domain is
  // found as well.
  TopTools_MapOfShape domains;
  for (const TopoDS_Shape& domain : body.domainShapes)
    domains.Add(domain);
  return domains;
}

// Gives a present object the tag a loader asks for (a new one when the container has it taken).
void Retag(QORIHRXObject* object, QORULONG32 tag) {
  // Tag 0 means that the caller asks for no particular number: an object already made keeps the
  // one it has.
  QORGeoFactory* container = object->GetContainer();
  if (!container || tag == 0 || object->GetPersistentTag() == tag)
    return;
  container->UnregisterPart(object);
  container->RegisterPartWithTag(object, tag);
}

// Puts a new object on its sub-shape and numbers it in the body's container.
void Attach(QORTopObject* object, QORBody* body, const TopoDS_Shape& shape, QORULONG32 tag) {
  // The caller still has to bind the object in the body's cell or domain map. Without that, the
  // next request would make a second object for the same sub-shape, and Prune and the destructor,
  // which walk the maps, would miss this one.
  QORTopObjectKernel* kernel = QORKernelOf(object);
  kernel->body = body;
  kernel->shape = shape;
  if (QORGeoFactory* container = body->GetContainer())
    container->RegisterPartWithTag(object, tag);
}

// Cuts an object off its body (it answers its failure values from now on) and releases the
// body's reference.
void Detach(QORTopObject* object) {
  // The caller takes the object out of the body's maps first, because they hold plain pointers and
  // the release at the end may destroy it.
  QORTopObjectKernel* kernel = QORKernelOf(object);
  kernel->body = nullptr;
  kernel->shape.Nullify();
  kernel->face.Nullify();
  kernel->geometry = nullptr;
  kernel->Forget();
  if (QORGeoFactory* container = object->GetContainer())
    container->UnregisterPart(object);
  // Comes last: the object may be gone after this call, and the steps above still use it and its
  // kernel.
  object->Release();
}

// Null has two meanings here: the type has no cell (shells, compsolids and compounds), or the
// allocation failed. Callers treat both as no cell.
QORCell* NewCell(TopAbs_ShapeEnum type) {
  switch (type) {
  case TopAbs_SOLID:
    return new (std::nothrow) QORCXVolume;
  case TopAbs_FACE:
    return new (std::nothrow) QORCXFace;
  case TopAbs_WIRE:
    return new (std::nothrow) QORCXLoop;
  case TopAbs_EDGE:
    return new (std::nothrow) QORCXEdge;
  case TopAbs_VERTEX:
    return new (std::nothrow) QORCXVertex;
  default:
    return nullptr;
  }
}

// A single solid and a compsolid both become a lump. Faces and edges have no domain of their own,
// which is why CollectDomains wraps them in a shell or a wire before they reach the list.
QORDomain* NewDomain(TopAbs_ShapeEnum type) {
  switch (type) {
  case TopAbs_COMPSOLID:
  case TopAbs_SOLID:
    return new (std::nothrow) QORLump;
  case TopAbs_SHELL:
    return new (std::nothrow) QORCXShell;
  case TopAbs_WIRE:
    return new (std::nothrow) QORCXWire;
  case TopAbs_VERTEX:
    return new (std::nothrow) QORVertexDomain;
  default:
    return nullptr;
  }
}

// The shells that bound the volumes of the body's lumps.
void CollectBoundingShells(const QORBodyKernel& body, TopTools_MapOfShape& shells) {
  for (const TopoDS_Shape& domain : body.domainShapes) {
    if (DomainDimension(domain.ShapeType()) != 3)
      continue;
    // The search includes the domain itself, so a plain solid yields one entry and a compsolid of
    // three solids yields three.
    TopTools_IndexedMapOfShape solids;
    TopExp::MapShapes(domain, TopAbs_SOLID, solids);
    for (int i = 1; i <= solids.Extent(); ++i)
      for (const QORTopChild& shell : Children(solids(i).Oriented(TopAbs_FORWARD), TopAbs_SHELL))
        shells.Add(shell.shape);
  }
}

// An existing loop is returned whichever face is passed, so a wire used by two faces stays with
// the face it was first made for. A new loop needs a face that uses the wire directly. Whether the
// body holds that face is not tested here; the caller answers for it.
QORCell* MakeLoop(QORBody* body, const TopoDS_Shape& face, const TopoDS_Shape& wire,
                  QORULONG32 tag) {
  QORBodyKernel& kernel = *QORKernelOf(body);
  QORCell* cell = nullptr;
  if (kernel.cells.Find(wire, cell)) {
    Retag(cell, tag);
    return cell;
  }
  bool used = false;
  // IsSame ignores orientation, so the wire matches even if the caller holds it reversed.
  for (TopoDS_Iterator it(face); it.More() && !used; it.Next())
    used = it.Value().IsSame(wire);
  if (!used)
    return nullptr;
  cell = NewCell(TopAbs_WIRE);
  if (!cell)
    return nullptr;
  Attach(cell, body, wire.Oriented(TopAbs_FORWARD), tag);
  // Prune and MoveDomain read this face: a loop goes when its face goes, even if the wire itself
  // is still held.
  QORKernelOf(cell)->face = face.Oriented(TopAbs_FORWARD);
  kernel.cells.Bind(wire, cell);
  return cell;
}

// Looks for a cell already made before testing membership, which relies on Prune having run after
// the last change of shape. A new cell is made just for a sub-shape the body holds, so a foreign
// shape gives null.
QORCell* MakeCell(QORBody* body, const TopoDS_Shape& shape, QORULONG32 tag) {
  if (shape.IsNull())
    return nullptr;
  QORBodyKernel& kernel = *QORKernelOf(body);
  QORCell* cell = nullptr;
  if (kernel.cells.Find(shape, cell)) {
    Retag(cell, tag);
    return cell;
  }
  const TopAbs_ShapeEnum type = shape.ShapeType();
  const TopTools_IndexedMapOfShape& subShapes = SubShapes(kernel);
  if (!subShapes.Contains(shape))
    return nullptr;
  if (type == TopAbs_WIRE) {
    // A wire is a cell only as a face's loop: the first face that uses it is its face.
    if (!kernel.wireFacesKnown) {
      TopExp::MapShapesAndAncestors(kernel.shape, TopAbs_WIRE, TopAbs_FACE, kernel.wireFaces);
      kernel.wireFacesKnown = true;
    }
    // A wire that stands as a domain of its own lies under no face and can be listed with an empty
    // list, hence the two tests. It gets no cell.
    const TopTools_ListOfShape* faces = kernel.wireFaces.Seek(shape);
    if (!faces || faces->IsEmpty())
      return nullptr;
    return MakeLoop(body, faces->First(), shape, tag);
  }
  cell = NewCell(type);
  if (!cell)
    return nullptr;
  // The cell keeps the forward shape, and the map ignores orientation. An edge used forward by one
  // face and reversed by its neighbour therefore gives one cell, whichever use is asked for first.
  Attach(cell, body, shape.Oriented(TopAbs_FORWARD), tag);
  kernel.cells.Bind(shape, cell);
  return cell;
}

// index: the position of shape among the body's own domains when the caller knows it, else -1.
QORDomain* MakeDomain(QORBody* body, const TopoDS_Shape& shape, QORULONG32 tag, int index = -1) {
  if (shape.IsNull())
    return nullptr;
  // A domain object can stand for an entry of domainShapes or for a shell that bounds one of the
  // volumes. The second kind is not in the list, so GetNumberOfDomains does not count it and
  // GetDomain does not reach it.
  QORBodyKernel& kernel = *QORKernelOf(body);
  QORDomain* domain = nullptr;
  if (kernel.domains.Find(shape, domain)) {
    Retag(domain, tag);
    return domain;
  }
  TopoDS_Shape stored;
  if (index < 0)
    index = DomainIndex(kernel, shape);
  if (index >= 0) {
    // The body's own entry is stored in place of the caller's shape, so the object carries the
    // orientation the body was given.
    stored = kernel.domainShapes[static_cast<std::size_t>(index)];
  } else if (shape.ShapeType() == TopAbs_SHELL) {
    TopTools_MapOfShape shells;
    CollectBoundingShells(kernel, shells);
    if (!shells.Contains(shape))
      return nullptr;
    // A bounding shell is kept forward: its orientation belongs to the volume's use of it.
    stored = shape.Oriented(TopAbs_FORWARD);
  } else {
    return nullptr;
  }
  domain = NewDomain(stored.ShapeType());
  if (!domain)
    return nullptr;
  Attach(domain, body, stored, tag);
  kernel.domains.Bind(stored, domain);
  return domain;
}

// Detaches the objects whose sub-shape the body no longer holds.
void Prune(QORBody* body) {
  // Expects domainShapes and the compound to be up to date already, since the compound decides
  // which cells stay and the list decides which domains stay.
  QORBodyKernel& kernel = *QORKernelOf(body);
  const TopTools_IndexedMapOfShape& subShapes = SubShapes(kernel);
  // Doomed objects are gathered first and unbound afterwards, because removing entries would upset
  // the iterator walking the map. The keys are copied, as unbinding destroys the map's own.
  std::vector<std::pair<TopoDS_Shape, QORTopObject*>> doomedCells, doomedDomains;
  for (QORTopCellMap::Iterator it(kernel.cells); it.More(); it.Next()) {
    // A loop has two conditions to meet: its wire and the face it was made for must both still be
    // in the body. Other cells have a null face and depend on their own sub-shape alone.
    const TopoDS_Shape& loopFace = QORKernelOf(it.Value())->face;
    if (!subShapes.Contains(it.Key()) || (!loopFace.IsNull() && !subShapes.Contains(loopFace)))
      doomedCells.emplace_back(it.Key(), it.Value());
  }
  TopTools_MapOfShape kept = OwnDomains(kernel);
  CollectBoundingShells(kernel, kept);
  for (QORTopDomainMap::Iterator it(kernel.domains); it.More(); it.Next())
    if (!kept.Contains(it.Key()))
      doomedDomains.emplace_back(it.Key(), it.Value());
  for (auto& [shape, object] : doomedCells) {
    kernel.cells.UnBind(shape);
    Detach(object);
  }
  for (auto& [shape, object] : doomedDomains) {
    kernel.domains.UnBind(shape);
    Detach(object);
  }
}

// The domains of a shape given to a new body: nested compounds opened, free faces and edges put
// in a shell or a wire of their own. Walks with a stack so that deep nesting costs no recursion.
void CollectDomains(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& domains) {
  // Pieces come out in the order they are met, a nested compound's pieces taking its place. For
  // example, a compound of a solid, a compound of a face and an edge, and a vertex gives four
  // domains: the solid, a shell holding the face, a wire holding the edge, and the vertex.
  BRep_Builder builder;
  auto take = [&](const TopoDS_Shape& piece) {
    switch (piece.ShapeType()) {
    case TopAbs_COMPSOLID:
    case TopAbs_SOLID:
    case TopAbs_SHELL:
    case TopAbs_WIRE:
    case TopAbs_VERTEX:
      domains.push_back(piece);
      return;
    case TopAbs_FACE: {
      TopoDS_Shell shell;
      builder.MakeShell(shell);
      builder.Add(shell, piece);
      // A new shell does not work this out for itself. One face can be enough to close it: a full
      // sphere meets itself along its seam.
      shell.Closed(BRep_Tool::IsClosed(shell));
      domains.push_back(shell);
      return;
    }
    case TopAbs_EDGE: {
      TopoDS_Wire wire;
      builder.MakeWire(wire);
      builder.Add(wire, piece);
      // A full circle starts and ends at the same vertex, so that single edge makes a closed wire.
      wire.Closed(BRep_Tool::IsClosed(wire));
      domains.push_back(wire);
      return;
    }
    default:
      return;
    }
  };
  if (shape.ShapeType() != TopAbs_COMPOUND) {
    take(shape);
    return;
  }
  // The stack holds one iterator for each open compound. The iterators compose the compound's
  // location and orientation into the pieces, so a domain keeps its place once its compound is
  // dropped.
  std::vector<TopoDS_Iterator> stack;
  stack.emplace_back(shape);
  while (!stack.empty()) {
    TopoDS_Iterator& top = stack.back();
    if (!top.More()) {
      stack.pop_back();
      continue;
    }
    // The piece is copied and the iterator advanced before anything is pushed: growing the vector
    // may move its elements, and top would then refer to freed memory.
    TopoDS_Shape piece = top.Value();
    top.Next();
    if (piece.ShapeType() == TopAbs_COMPOUND)
      stack.emplace_back(piece);
    else
      take(piece);
  }
}

} // namespace

namespace QORTopologyShapeTools {

// Indices run from 1, a shape coming before its own sub-shapes, so entry 1 is the body's compound.
// A shared sub-shape has a single entry. The reference stays good, but the map behind it is
// emptied by the next RebuildCompound, so indices must not be kept across an edit.
const TopTools_IndexedMapOfShape& SubShapes(QORBodyKernel& body) {
  if (!body.subShapesKnown) {
    body.subShapes.Clear();
    TopExp::MapShapes(body.shape, body.subShapes);
    body.subShapesKnown = true;
  }
  return body.subShapes;
}

QORCell* LoopOf(QORBody* body, const TopoDS_Shape& face, const TopoDS_Shape& wire) {
  return body ? MakeLoop(body, face, wire, 0) : nullptr;
}

// Gives a domain a new shape while its object, and with it its tag, stays the same. It works for
// the body's own domains; a shell known just as the boundary of a volume has no place in the list
// and is refused.
bool ReplaceDomainShape(QORBody* body, QORDomain* domain, const TopoDS_Shape& shape) {
  QORBodyKernel& kernel = *QORKernelOf(body);
  QORTopObjectKernel& domainKernel = *QORKernelOf(domain);
  const int index = DomainIndex(kernel, domainKernel.shape);
  if (index < 0 || shape.IsNull())
    return false;
  // Unbinding needs the old shape as its key, so it comes before domainKernel.shape is
  // overwritten.
  kernel.domains.UnBind(domainKernel.shape);
  kernel.domainShapes[static_cast<std::size_t>(index)] = shape;
  domainKernel.shape = shape;
  domainKernel.Forget();
  kernel.domains.Bind(shape, domain);
  RebuildCompound(kernel);
  // Runs after the new binding and the rebuild. Earlier, it would find the domain under a shape no
  // longer listed, or judge the cells by the old compound.
  Prune(body);
  return true;
}

} // namespace QORTopologyShapeTools

// Starting from an empty compound means that the shape is not null even before the first domain,
// and SubShapes then has one entry, the compound.
QORBody::QORBody() : _kernel(std::make_unique<QORBodyKernel>()) { RebuildCompound(*_kernel); }

// The maps are emptied before the first object is let go, so no look-up can reach an object
// already released. An object that someone else still references lives on without a body.
QORBody::~QORBody() {
  std::vector<QORTopObject*> objects;
  for (QORTopCellMap::Iterator it(_kernel->cells); it.More(); it.Next())
    objects.push_back(it.Value());
  for (QORTopDomainMap::Iterator it(_kernel->domains); it.More(); it.Next())
    objects.push_back(it.Value());
  _kernel->cells.Clear();
  _kernel->domains.Clear();
  for (QORTopObject* object : objects)
    Detach(object);
}

// A const body still gives a kernel that can be changed: const methods need this to fill the
// caches and bind the objects they make.
QORBodyKernel* QORKernelOf(const QORBody* body) { return body ? body->_kernel.get() : nullptr; }

const char* QORBody::GetName() const { return _kernel->name.c_str(); }

// Null gives the default name, while an empty string is kept as it is.
void QORBody::SetName(const char* name) { _kernel->name = name ? name : kDefaultName; }

// The highest dimension among the domains, or -1 for a body without domains. A lump beside a wire
// gives 3.
int QORBody::GetDimension() const {
  int dimension = -1;
  for (const TopoDS_Shape& domain : _kernel->domainShapes)
    dimension = std::max(dimension, DomainDimension(domain.ShapeType()));
  return dimension;
}

int QORBody::GetNumberOfDomains() const { return static_cast<int>(_kernel->domainShapes.size()); }

QORDomain* QORBody::GetDomain(int i) const {
  if (i < 1 || i > GetNumberOfDomains())
    return nullptr;
  // Making the object on first request changes the maps but not the shape, so it is allowed from a
  // const method.
  QORBody* self = const_cast<QORBody*>(this);
  return Guard<QORDomain*>(nullptr, [&] {
    return MakeDomain(self, _kernel->domainShapes[static_cast<std::size_t>(i - 1)], 0, i - 1);
  });
}

// Dimensions 3, 2 and 1 start an empty compsolid, shell or wire. Any other value gives null, 0
// included, because a vertex needs a position and has CreateVertexDomain.
QORDomain* QORBody::CreateDomain(int dimension, int locationCode, int) {
  return Guard<QORDomain*>(nullptr, [&]() -> QORDomain* {
    BRep_Builder builder;
    TopoDS_Shape shape;
    if (dimension == 3) {
      TopoDS_CompSolid lump;
      builder.MakeCompSolid(lump);
      shape = lump;
    } else if (dimension == 2) {
      TopoDS_Shell shell;
      builder.MakeShell(shell);
      shape = shell;
    } else if (dimension == 1) {
      TopoDS_Wire wire;
      builder.MakeWire(wire);
      shape = wire;
    } else {
      return nullptr;
    }
    // The shape is listed first because MakeDomain refuses one that it cannot find among the
    // body's domains.
    _kernel->domainShapes.push_back(shape);
    RebuildCompound(*_kernel);
    QORDomain* domain = MakeDomain(this, shape, 0);
    if (domain)
      QORKernelOf(domain)->location = locationCode;
    return domain;
  });
}

QORVertexDomain* QORBody::CreateVertexDomain(QORPoint* point, int locationCode) {
  if (!point)
    return nullptr;
  // A coordinate that is infinite or not a number is refused here, before a vertex is built or the
  // body is touched.
  const QORMathPoint position = point->GetPoint();
  if (!std::isfinite(position.GetX()) || !std::isfinite(position.GetY()) ||
      !std::isfinite(position.GetZ()))
    return nullptr;
  return Guard<QORVertexDomain*>(nullptr, [&]() -> QORVertexDomain* {
    const TopoDS_Vertex vertex =
        BRepBuilderAPI_MakeVertex(gp_Pnt(position.GetX(), position.GetY(), position.GetZ()))
            .Vertex();
    _kernel->domainShapes.push_back(vertex);
    RebuildCompound(*_kernel);
    auto* domain = dynamic_cast<QORVertexDomain*>(MakeDomain(this, vertex, 0));
    if (!domain)
      return nullptr;
    QORKernelOf(domain)->location = locationCode;
    // The vertex is recorded on the point if it is a QORCartesianPoint. Other points contribute
    // just the position read above.
    if (dynamic_cast<QORCartesianPoint*>(point))
      QORKernelOf(point)->vertices.push_back(vertex);
    return domain;
  });
}

// The shape is shared with the domain's present body, which keeps its object; this body makes
// another one. If the shape is already a domain here, the result is the given object when it
// belongs to this body, else this body's own object for it.
QORDomain* QORBody::AddDomain(QORDomain* domain, int locationCode, int) {
  if (!domain || !domain->GetBody())
    return nullptr;
  const TopoDS_Shape shape = QORKernelOf(domain)->shape;
  const int present = DomainIndex(*_kernel, shape);
  if (present >= 0)
    return domain->GetBody() == this ? domain : GetDomain(present + 1);
  return Guard<QORDomain*>(nullptr, [&]() -> QORDomain* {
    // The shape is not a domain here but may lie inside one, such as the shell bounding a lump of
    // this body. Listing it as well would put it in the compound twice, so it is refused.
    if (SubShapes(*_kernel).Contains(shape))
      return nullptr;
    _kernel->domainShapes.push_back(shape);
    RebuildCompound(*_kernel);
    QORDomain* added = MakeDomain(this, shape, 0);
    if (added)
      QORKernelOf(added)->location = locationCode;
    return added;
  });
}

// Unlike AddDomain, this hands over the objects themselves: the domain, its cells and its bounding
// shells change body, and their pointers and tags stay good.
QORDomain* QORBody::MoveDomain(QORDomain* domain, int locationCode) {
  if (!domain)
    return nullptr;
  QORBody* source = domain->GetBody();
  if (!source)
    return nullptr;
  if (source == this)
    return domain;
  // Tags are numbers of one container: an object cannot keep its tag in another.
  if (source->GetContainer() != GetContainer())
    return nullptr;
  QORBodyKernel& from = *source->_kernel;
  const TopoDS_Shape shape = QORKernelOf(domain)->shape;
  // A shell that merely bounds a lump has no index in the list, so it cannot be moved without its
  // lump.
  const int index = DomainIndex(from, shape);
  if (index < 0)
    return nullptr;
  return Guard<QORDomain*>(nullptr, [&]() -> QORDomain* {
    if (SubShapes(*_kernel).Contains(shape))
      return nullptr;
    // Everything the kernel computes comes first, so that a kernel failure changes nothing.
    TopTools_IndexedMapOfShape moving;
    TopExp::MapShapes(shape, moving);
    std::vector<TopoDS_Shape> remaining = from.domainShapes;
    remaining.erase(remaining.begin() + index);
    BRep_Builder builder;
    // A trial compound of what would remain. It answers which sub-shapes the source still needs
    // while the source itself is unchanged.
    TopoDS_Compound rest;
    builder.MakeCompound(rest);
    for (const TopoDS_Shape& kept : remaining)
      builder.Add(rest, kept);
    TopTools_IndexedMapOfShape staying;
    TopExp::MapShapes(rest, staying);

    // A cell goes with the domain unless its former body still holds its sub-shape (a vertex
    // shared with another domain): that body keeps it, and this one makes its own.
    std::vector<std::pair<TopoDS_Shape, QORCell*>> cells;
    for (QORTopCellMap::Iterator it(from.cells); it.More(); it.Next()) {
      const TopoDS_Shape& loopFace = QORKernelOf(it.Value())->face;
      if (moving.Contains(it.Key()) && !staying.Contains(it.Key()) &&
          (loopFace.IsNull() || moving.Contains(loopFace)))
        cells.emplace_back(it.Key(), it.Value());
    }
    // The domain and, for a lump, the domains bounding its volumes.
    std::vector<std::pair<TopoDS_Shape, QORDomain*>> domains;
    for (QORTopDomainMap::Iterator it(from.domains); it.More(); it.Next())
      if (moving.Contains(it.Key()))
        domains.emplace_back(it.Key(), it.Value());

    // From here both bodies change. The objects were picked out above against the old state, so
    // the rebuild cannot affect the choice.
    from.domainShapes = std::move(remaining);
    RebuildCompound(from);
    // No reference is added or dropped: the one held by the former body passes to this one, and
    // the container registration is left alone since both bodies share the container.
    for (auto& [key, cell] : cells) {
      from.cells.UnBind(key);
      _kernel->cells.Bind(key, cell);
      QORKernelOf(cell)->body = this;
    }
    for (auto& [key, moved] : domains) {
      from.domains.UnBind(key);
      _kernel->domains.Bind(key, moved);
      QORKernelOf(moved)->body = this;
    }
    _kernel->domainShapes.push_back(shape);
    RebuildCompound(*_kernel);
    QORKernelOf(domain)->location = locationCode;
    // What the former body made for sub-shapes it no longer holds and that did not come along.
    Prune(source);
    return domain;
  });
}

// Prune releases the body's reference to the domain and to the cells that go with it, so the
// caller's pointer stays usable only if it holds a reference of its own. Cells on sub-shapes
// shared with another domain remain.
bool QORBody::RemoveDomain(QORDomain* domain) {
  if (!domain || domain->GetBody() != this)
    return false;
  const int index = DomainIndex(*_kernel, QORKernelOf(domain)->shape);
  if (index < 0)
    return false;
  return Guard(false, [&] {
    _kernel->domainShapes.erase(_kernel->domainShapes.begin() + index);
    RebuildCompound(*_kernel);
    Prune(this);
    return true;
  });
}

// Dimensions 0 to 3 stand for vertices, edges, faces and solids; others give an empty list. Shells
// and wires are not cells in this sense. Missing cells are made on the way, and the list follows
// the sub-shape order.
int QORBody::GetCells(int dimension, QORListPtrQORCell& cells) const {
  cells.RemoveAll();
  static constexpr TopAbs_ShapeEnum kTypeOfDimension[] = {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE,
                                                          TopAbs_SOLID};
  if (dimension < 0 || dimension > 3)
    return 0;
  const TopAbs_ShapeEnum type = kTypeOfDimension[dimension];
  QORBody* self = const_cast<QORBody*>(this);
  const bool done = Guard(false, [&] {
    const TopTools_IndexedMapOfShape& subShapes = SubShapes(*_kernel);
    for (int i = 1; i <= subShapes.Extent(); ++i)
      if (subShapes(i).ShapeType() == type)
        if (QORCell* cell = MakeCell(self, subShapes(i), 0))
          cells.Append(cell);
    return true;
  });
  // A failure midway would leave a partial list, so it is emptied and the count is 0. The cells
  // already made stay in the body.
  if (!done)
    cells.RemoveAll();
  return cells.Size();
}

// Counts sub-shapes without making objects. Shared ones count once, so a plain box gives 8
// vertices, 12 edges, 6 faces and 1 volume. The results are written after the whole walk, so a
// failure leaves four zeros.
bool QORBody::GetCellCounts(int& vertices, int& edges, int& faces, int& volumes) const {
  vertices = edges = faces = volumes = 0;
  int counts[4] = {0, 0, 0, 0};
  const bool done = Guard(false, [&] {
    const TopTools_IndexedMapOfShape& subShapes = SubShapes(*_kernel);
    for (int i = 1; i <= subShapes.Extent(); ++i) {
      switch (subShapes(i).ShapeType()) {
      case TopAbs_VERTEX:
        ++counts[0];
        break;
      case TopAbs_EDGE:
        ++counts[1];
        break;
      case TopAbs_FACE:
        ++counts[2];
        break;
      case TopAbs_SOLID:
        ++counts[3];
        break;
      default:
        break;
      }
    }
    return true;
  });
  if (!done)
    return false;
  vertices = counts[0];
  edges = counts[1];
  faces = counts[2];
  volumes = counts[3];
  return true;
}

// Volumes come first and vertices last. GetCells empties its list on entry, so the one helper list
// serves all four passes; a plain box gives 1 + 6 + 12 + 8 = 27 cells.
int QORBody::GetAllCells(QORListPtrQORCell& cells) const {
  cells.RemoveAll();
  QORListPtrQORCell ofDimension;
  for (int dimension = 3; dimension >= 0; --dimension) {
    GetCells(dimension, ofDimension);
    for (int i = 1; i <= ofDimension.Size(); ++i)
      cells.Append(ofDimension[i]);
  }
  return cells.Size();
}

bool QORBody::GetBoundingBox(QORMathBox& box) const {
  // Emptied first, so that a body with nothing in it leaves an empty box beside the false result.
  box.SetToEmpty();
  if (IsEmpty())
    return false;
  return Guard(false, [&] { return FillBox(_kernel->shape, box); });
}

bool QORBody::Complete(int, const char*, int) {
  return Guard(false, [&] {
    // Comes first so that pruning and the closed flags work on the sub-shapes as they are
    // afterwards. A false result is handed back at the end but skips neither step.
    const bool built = BuildPendingSolids(this);
    Prune(this);
    const TopTools_IndexedMapOfShape& subShapes = SubShapes(*_kernel);
    // A shell without faces has no open edge to find, yet it encloses nothing, so it counts as
    // open.
    auto closedShell = [](const TopoDS_Shape& shell) {
      TopoDS_Iterator faces(shell);
      return faces.More() && BRep_Tool::IsClosed(shell);
    };
    for (int i = 1; i <= subShapes.Extent(); ++i) {
      // The flag lives on the shared TShape; it is a cache of the truth computed here.
      TopoDS_Shape shape = subShapes(i);
      if (shape.ShapeType() == TopAbs_SHELL) {
        shape.Closed(closedShell(shape));
      } else if (shape.ShapeType() == TopAbs_SOLID) {
        // A solid is closed if it has at least one shell and all of them are closed. The shells
        // are tested anew, not by their flags, because the map lists a solid before its shells,
        // whose flags may still be out of date.
        std::vector<QORTopChild> shells = Children(shape, TopAbs_SHELL);
        bool closed = !shells.empty();
        for (const QORTopChild& shell : shells)
          closed = closed && closedShell(shell.shape);
        shape.Closed(closed);
      }
    }
    return built;
  });
}

int QORBody::GetKindCode() const { return QORKindBody; }

void QORBody::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  // In sub-shape order, so that a saver writes the geometry in the same order every time.
  const TopTools_IndexedMapOfShape& subShapes = SubShapes(*_kernel);
  for (int i = 1; i <= subShapes.Extent(); ++i) {
    // Cells are looked up, not made: a sub-shape without a cell, or a cell without geometry, adds
    // nothing to the list.
    QORCell* cell = nullptr;
    if (_kernel->cells.Find(subShapes(i), cell))
      // Geometry taken out of the container is no longer the cell's: it is made again on request.
      if (QORIHRXObject* geometry = QORKernelOf(cell)->geometry.Ptr())
        if (geometry->GetContainer() == GetContainer())
          used.push_back(geometry);
  }
}

QORCXBody::QORCXBody() = default;
QORCXBody::~QORCXBody() = default;

QORBody* QORGeoFactory::CreateBody(int, const char* name, QORSoftwareConfiguration*, int) {
  QORBody* body = new (std::nothrow) QORCXBody;
  if (!body)
    return nullptr;
  body->SetName(name);
  return static_cast<QORBody*>(AdoptRoot(body));
}

// The body is filled before the container sees it, so a kernel failure leaves nothing registered.
// Cells and domain objects are not made here; they follow on request or through
// QORAttachSubShapeObject.
QORBody* QORMakeBodyFromShape(QORGeoFactory* container, const TopoDS_Shape& shape, QORULONG32 tag) {
  if (!container || shape.IsNull())
    return nullptr;
  QORCXBody* body = new (std::nothrow) QORCXBody;
  if (!body)
    return nullptr;
  QORBodyKernel& kernel = *QORKernelOf(body);
  // A body's own compound gives back its domains in place, so its sub-shape order is kept. The
  // body always makes its own compound: the caller's may still be edited.
  const bool built = Guard(false, [&] {
    CollectDomains(shape, kernel.domainShapes);
    RebuildCompound(kernel);
    return true;
  });
  if (!built) {
    body->Release();
    return nullptr;
  }
  return static_cast<QORBody*>(container->AdoptRootWithTag(body, tag));
}

// Swaps the whole shape after a modelling operation and keeps as many cells as possible, so that
// their pointers and tags survive. Domain objects do not follow the history: one stays if its
// shape is among the new domains or bounds one of their volumes, else Prune detaches it.
bool QORReshapeBody(QORBody* body, const TopoDS_Shape& shape, const BRepTools_History& history) {
  if (!body || shape.IsNull())
    return false;
  QORBodyKernel& kernel = *QORKernelOf(body);
  return Guard(false, [&] {
    std::vector<TopoDS_Shape> domains;
    CollectDomains(shape, domains);
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& domain : domains)
      builder.Add(compound, domain);
    // The sub-shapes of the coming shape, taken from a trial compound so that the body is still
    // unchanged if the kernel fails up to this point.
    TopTools_IndexedMapOfShape held;
    TopExp::MapShapes(compound, held);

    // The sub-shapes that keep their cell, then the first free image of each cell that lost
    // its sub-shape. Loops follow their faces' wires, which the kernel's histories seldom
    // record: they are made again on request.
    TopTools_MapOfShape taken;
    for (QORTopCellMap::Iterator it(kernel.cells); it.More(); it.Next())
      if (held.Contains(it.Key()))
        taken.Add(it.Key());
    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> moves;
    for (QORTopCellMap::Iterator it(kernel.cells); it.More(); it.Next()) {
      const TopoDS_Shape& old = it.Key();
      if (held.Contains(old) || old.ShapeType() == TopAbs_WIRE || !history.HasModified())
        continue;
      for (const TopoDS_Shape& image : history.Modified(old)) {
        // One image goes to one cell. A face split into A and B passes its cell to A, or to B if A
        // is taken; B otherwise starts without a cell. When two faces merge into one, the first
        // cell visited gets it and Prune drops the other.
        if (image.ShapeType() != old.ShapeType() || !held.Contains(image) || taken.Contains(image))
          continue;
        taken.Add(image);
        moves.emplace_back(old, image);
        break;
      }
    }

    kernel.domainShapes = std::move(domains);
    RebuildCompound(kernel);
    for (const auto& [old, image] : moves) {
      // No two cells can meet on one key: an old shape here is not held by the new compound, and
      // an image was chosen because no remaining cell had it.
      QORCell* cell = kernel.cells.Find(old);
      kernel.cells.UnBind(old);
      QORTopObjectKernel& cellKernel = *QORKernelOf(cell);
      cellKernel.shape = image.Oriented(TopAbs_FORWARD);
      cellKernel.Forget();
      kernel.cells.Bind(image, cell);
    }
    // Detaches the cells left without an image, loops whose wire or face was replaced, and domains
    // no longer in use.
    Prune(body);
    return true;
  });
}

QORCell* QORCellOf(QORBody* body, const TopoDS_Shape& subShape) {
  if (!body)
    return nullptr;
  return Guard<QORCell*>(nullptr, [&] { return MakeCell(body, subShape, 0); });
}

QORDomain* QORDomainOf(QORBody* body, const TopoDS_Shape& subShape) {
  if (!body)
    return nullptr;
  return Guard<QORDomain*>(nullptr, [&] { return MakeDomain(body, subShape, 0); });
}

// An entry's position in the list, counted from 0, is the index that QORAttachSubShapeObject
// takes. Objects are looked up and not made.
std::vector<QORBodySubShape> QORListSubShapes(const QORBody* body) {
  std::vector<QORBodySubShape> list;
  if (!body)
    return list;
  QORBodyKernel& kernel = *QORKernelOf(body);
  const TopTools_IndexedMapOfShape& subShapes = SubShapes(kernel);
  list.reserve(static_cast<std::size_t>(subShapes.Extent()));
  for (int i = 1; i <= subShapes.Extent(); ++i) {
    QORBodySubShape entry;
    entry.shape = subShapes(i);
    kernel.cells.Find(entry.shape, entry.cell);
    kernel.domains.Find(entry.shape, entry.domain);
    list.push_back(entry);
  }
  return list;
}

std::vector<QORBodySubShapeObjects> QORListSubShapeObjects(const QORBody* body) {
  std::vector<QORBodySubShapeObjects> list;
  if (!body)
    return list;
  QORBodyKernel& kernel = *QORKernelOf(body);
  const TopTools_IndexedMapOfShape& subShapes = SubShapes(kernel);
  list.reserve(static_cast<std::size_t>(kernel.cells.Extent() + kernel.domains.Extent()));
  // Objects are keyed like the map's entries (same TShape and location): a key that is not a
  // sub-shape of the body's shape has no entry and is left out, as QORListSubShapes leaves it.
  for (QORTopCellMap::Iterator it(kernel.cells); it.More(); it.Next())
    if (const int index = subShapes.FindIndex(it.Key()))
      list.push_back({index - 1, it.Value(), nullptr});
  // FindIndex counts from 1 and answers 0 for a shape it does not hold, so 0 ends the test and
  // index - 1 gives the position used by QORListSubShapes.
  for (QORTopDomainMap::Iterator it(kernel.domains); it.More(); it.Next())
    if (const int index = subShapes.FindIndex(it.Key()))
      list.push_back({index - 1, nullptr, it.Value()});
  // At equal indices the cell goes before the domain, so that the merge below starts from the
  // cell's entry and just adds the domain to it.
  std::sort(list.begin(), list.end(),
            [](const QORBodySubShapeObjects& a, const QORBodySubShapeObjects& b) {
              return a.index < b.index || (a.index == b.index && a.cell && !b.cell);
            });
  // A sub-shape with both a cell and a domain is one entry.
  std::vector<QORBodySubShapeObjects> merged;
  merged.reserve(list.size());
  for (const QORBodySubShapeObjects& entry : list) {
    // In a body made of one solid, the solid has index 1, after the compound at 0. Its volume cell
    // and its lump arrive as two entries with index 1 and leave as one.
    if (!merged.empty() && merged.back().index == entry.index) {
      if (entry.domain)
        merged.back().domain = entry.domain;
      continue;
    }
    merged.push_back(entry);
  }
  return merged;
}

// The compound itself is counted. A body holding one plain box has 1 compound, 1 solid, 1 shell, 6
// faces, 6 wires, 12 edges and 8 vertices: 35 sub-shapes, with indices 0 to 34.
int QORCountSubShapes(const QORBody* body) {
  return body ? SubShapes(*QORKernelOf(body)).Extent() : 0;
}

// Makes the object for a numbered sub-shape, or finds the present one and gives it the tag. The
// numbers hold as long as the body's shape is unchanged, so a loader has to attach its objects
// before any edit.
QORIHRXObject* QORAttachSubShapeObject(QORBody* body, int index, QORSubShapeRole role,
                                       QORULONG32 tag) {
  if (!body)
    return nullptr;
  return Guard<QORIHRXObject*>(nullptr, [&]() -> QORIHRXObject* {
    const TopTools_IndexedMapOfShape& subShapes = SubShapes(*QORKernelOf(body));
    if (index < 0 || index >= subShapes.Extent())
      return nullptr;
    // The index counts from 0 and the map from 1. Index 0 is the body's compound, which has
    // neither a cell nor a domain, so it gives null.
    const TopoDS_Shape shape = subShapes(index + 1);
    if (role == QORSubShapeDomain)
      return MakeDomain(body, shape, tag);
    return MakeCell(body, shape, tag);
  });
}
