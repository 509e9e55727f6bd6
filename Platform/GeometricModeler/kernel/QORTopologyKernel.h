// Kernel side of modeler bodies, domains, cells, journals and clouds, for the platform libraries
// only (never the module): the OpenCASCADE shapes behind them and the way to make and save them.
#pragma once

#include "QORBody.h"
#include "QORCell.h"
#include "QORDomain.h"
#include "QORHRXJournalList.h"
#include "QORSurLimits.h"
#include "QORVar.h"

#include <BRepTools_History.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <unordered_map>
#include <vector>

class QORCldBody;
class QORCldCell;
class QORCloudOfPoints;
class QORGeoFactory;
class QORTopObject;

/// One child of a domain, a volume, a face or a loop, with its orientation in its parent.
struct QORTopChild {
  TopoDS_Shape shape;
  short orientation = 0;
};

/// State of a domain or a cell.
///   `shape`: a cell's sub-shape in the forward orientation (cells are orientation-neutral); a
///     body's own domain as it sits in the body's compound; a shell bounding a volume forward
///     (the volume's use of it carries its orientation). The location is the one it has in the
///     body's shape.
///   `location`: a domain's location code (QORDomainLocationFree unless given).
///   `geometry`: the modeler geometry the cell handed out (a face's surface, an edge's curve), or
///     null; held by the kernel. A loader that re-creates the geometry sets it back here.
///   `face`: a loop's face, forward (the loop is that face's wire).
///   `children`, `limits`: caches rebuilt from the shape (a domain's cells, a volume's shells, a
///     face's loops outer first, a loop's edge uses; a face's (u, v) box); never saved.
/// What a saved file must hold per domain or cell: its tag (see QORListSubShapes), a domain's
/// `location` when it is not free, and the tag of `geometry` when it is set.
struct QORTopObjectKernel {
  QORBody* body = nullptr;
  TopoDS_Shape shape;
  int location = QORDomainLocationFree;
  QORIHRXObject_var geometry;
  TopoDS_Shape face;

  bool childrenKnown = false;
  std::vector<QORTopChild> children;
  bool limitsKnown = false;
  QORSurLimits limits;
  /// The body that made this lump or volume with CreateLump / CreateVolume while it awaits the
  /// body's completion (the object is not attached meanwhile); null otherwise.
  QORBody* builder = nullptr;

  /// Drops the caches (after the shape changed).
  void Forget() {
    childrenKnown = false;
    children.clear();
    limitsKnown = false;
    limits.SetEmpty();
  }
};

using QORTopCellMap = NCollection_DataMap<TopoDS_Shape, QORCell*, TopTools_ShapeMapHasher>;
using QORTopDomainMap = NCollection_DataMap<TopoDS_Shape, QORDomain*, TopTools_ShapeMapHasher>;

/// One modeler surface a body's faces share: the kernel surface (held, so that its address
/// stays its own) and the location of the faces on it, and the modeler surface made for them.
struct QORBodySurface {
  Handle(Geom_Surface) surface;
  TopLoc_Location location;
  QORIHRXObject_var made;
};

/// A volume that QORBody::CreateVolume made and its completion will build: the shells added, each
/// as used in its body, with the role the shell had (QORShell::GetOrientation: 1 outer, -1
/// cavity).
struct QORPendingVolume {
  QORCell* volume = nullptr;
  std::vector<QORTopChild> shells;
};
/// A lump that QORBody::CreateLump made: its volumes, and whether it was added to the body.
struct QORPendingLump {
  QORDomain* lump = nullptr;
  std::vector<QORCell*> volumes;
  bool added = false;
};

/// State of a body.
///   `surfaces`: the modeler surfaces its faces handed out, by kernel surface (address) and
///     location, so that the faces on one kernel surface answer one modeler surface. A cache,
///     never saved; an entry whose surface left the container is made again.
///   `shape`: a compound of the domains' shapes in domain order (`domainShapes`), with the
///     identity location; each domain shape is a solid or a compsolid (a lump), a shell, a wire
///     or a vertex. It is the only thing a saved file needs besides the body's name and the tags
///     of the objects in QORListSubShapes (the maps and the caches are rebuilt).
///   `cells`, `domains`: the objects made so far, keyed by sub-shape without orientation (same
///     TShape and location); the body holds one reference on each.
///   `subShapes`, `wireFaces`: caches of TopExp::MapShapes(shape) and of the faces using each
///     wire, rebuilt on demand after an edit (both cleared with subShapesKnown).
struct QORBodyKernel {
  std::string name = "Unknown";
  TopoDS_Compound shape;
  std::vector<TopoDS_Shape> domainShapes;
  QORTopCellMap cells;
  QORTopDomainMap domains;
  bool subShapesKnown = false;
  TopTools_IndexedMapOfShape subShapes;
  bool wireFacesKnown = false;
  TopTools_IndexedDataMapOfShapeListOfShape wireFaces;
  std::unordered_multimap<const Geom_Surface*, QORBodySurface> surfaces;
  /// The solid under construction (CreateLump, CreateVolume, completion), and every object made
  /// for it, held until the body dies so that callers' pointers stay valid.
  std::vector<QORPendingVolume> pendingVolumes;
  std::vector<QORPendingLump> pendingLumps;
  std::vector<QOR_var<QORIHRXObject>> builtObjects;
};

/// One record of a journal: origin became image. Relation: QORJournalSame (the sub-shape was
/// carried over unchanged), QORJournalModified, QORJournalGenerated.
enum QORJournalRelation { QORJournalSame = 0, QORJournalModified = 1, QORJournalGenerated = 2 };
struct QORJournalRecord {
  QORCell_var origin;
  QORCell_var image;
  int relation = QORJournalModified;
};
/// The records, only ever appended (or all cleared); a saved file holds them in order. The
/// indices over them are rebuilt by the journal when records grew past `indexed`.
struct QORJournalKernel {
  std::vector<QORJournalRecord> records;
  std::unordered_multimap<const QORCell*, std::size_t> byOrigin;
  std::unordered_multimap<const QORCell*, std::size_t> byImage;
  std::size_t indexed = 0;
};

/// State of a cloud cell or a cloud of points: the points in order, and for a polygon the
/// 1-based indices of its smooth vertices, ascending. A saved file holds both.
struct QORCloudKernel {
  std::vector<gp_Pnt> points;
  std::vector<int> smoothVertices;
};

/// State of a cloud body: its cells in order (one reference held on each) and the completion
/// flag. A saved file holds the cells' tags and the flag.
struct QORCldBodyKernel {
  std::vector<QOR_var<QORCldCell>> cells;
  bool complete = false;
};

/// The kernels of modeler objects (null for null).
QORBodyKernel* QORKernelOf(const QORBody* body);
QORTopObjectKernel* QORKernelOf(const QORTopObject* object);
QORJournalKernel* QORKernelOf(const QORHRXJournalList* journal);
QORCloudKernel* QORKernelOf(const QORCldCell* cell);
QORCloudKernel* QORKernelOf(const QORCloudOfPoints* cloud);
QORCldBodyKernel* QORKernelOf(const QORCldBody* body);

/// A new root body in container on shape (the container holds it; not referenced). The
/// sub-shapes are shared, not copied; the body's domains are the pieces of shape in order:
/// nested compounds are opened, each solid or compsolid is a lump, each shell, wire and vertex a
/// domain, a face outside any shell gets a shell of its own and an edge outside any wire a wire
/// of its own. A compound of such domains (a body's own shape) gives its children in place, so a
/// saved body is rebuilt with the same sub-shape order. The body gets tag when the container
/// has it free (a loader's), else a new one. Null for a null container, a null shape or a kernel
/// failure; an empty compound gives an empty body.
QORBody* QORMakeBodyFromShape(QORGeoFactory* container, const TopoDS_Shape& shape,
                              QORULONG32 tag = 0);

/// Gives body the new shape in place (its domains become the pieces of shape, as for
/// QORMakeBodyFromShape), keeping the identity of its objects: a cell whose sub-shape the new
/// shape holds stays on it, and a face, edge, vertex or volume whose sub-shape history modified
/// moves onto its first image of the same type that the new shape holds and that no other cell
/// stands for, with its tag, attributes, debug colour, extensions and handed-out geometry. The
/// other objects are detached. False (body unchanged) for a null body or shape or on a kernel
/// failure.
bool QORReshapeBody(QORBody* body, const TopoDS_Shape& shape, const BRepTools_History& history);

/// The body's cell for a sub-shape (a solid, face, wire of a face, edge or vertex of the body, in
/// any orientation), made on first request; not referenced. Null when body does not hold it.
QORCell* QORCellOf(QORBody* body, const TopoDS_Shape& subShape);
/// The body's domain for a sub-shape (one of its own domains, or a shell bounding one of its
/// volumes), made on first request; not referenced. Null when it is no domain of body.
QORDomain* QORDomainOf(QORBody* body, const TopoDS_Shape& subShape);
/// The kernel shape behind a domain or cell (a cell's forward); a null shape when detached.
TopoDS_Shape QORShapeOf(const QORTopObject* object);

/// One sub-shape of a body and the objects the body made for it so far (either may be null).
struct QORBodySubShape {
  TopoDS_Shape shape;
  QORCell* cell = nullptr;
  QORDomain* domain = nullptr;
};
/// Every sub-shape of the body, the body's compound included, in the order of
/// TopExp::MapShapes(QORKernelOf(body)->shape) (entry k is that map's index k + 1). The order
/// depends only on the shape's structure, so it is the same after the shape went through
/// BinTools. A saver writes the body's shape, then for each entry with an object the entry's
/// index and the object's tag (and the fields named at QORTopObjectKernel); a loader rebuilds the
/// body with QORMakeBodyFromShape and re-attaches them with QORAttachSubShapeObject. Empty for
/// null.
std::vector<QORBodySubShape> QORListSubShapes(const QORBody* body);
/// One entry of QORListSubShapes that has an object: its 0-based index there and the objects.
struct QORBodySubShapeObjects {
  int index = 0;
  QORCell* cell = nullptr;
  QORDomain* domain = nullptr;
};
/// The entries of QORListSubShapes(body) that have a cell or a domain, in index order, without
/// listing the others (a saver needs only these; a body holds far more sub-shapes than objects).
/// Empty for null.
std::vector<QORBodySubShapeObjects> QORListSubShapeObjects(const QORBody* body);
/// The number of entries of QORListSubShapes(body) without making the list; 0 for null.
int QORCountSubShapes(const QORBody* body);
/// Which object of a sub-shape QORAttachSubShapeObject makes.
enum QORSubShapeRole { QORSubShapeCell = 0, QORSubShapeDomain = 1 };
/// The cell or domain of the sub-shape of 0-based entry index of QORListSubShapes(body), made if
/// needed and numbered with tag (the tag goes to the object when the container has it free, else
/// the object gets a new one; a present object is re-numbered). Not referenced. Null for a null
/// body, an index out of range or a sub-shape that has no object of that role.
QORIHRXObject* QORAttachSubShapeObject(QORBody* body, int index, QORSubShapeRole role,
                                       QORULONG32 tag);

/// Records into journal how the sub-shapes (vertices, edges, faces, solids) of oldBody became
/// those of newBody through history: each modified or generated image that newBody holds, and
/// each sub-shape of oldBody that newBody holds unchanged. Makes the cells needed in both bodies.
/// Returns the number of records added; 0 for a null journal or body or on a kernel failure.
int QORRecordJournal(QORHRXJournalList* journal, QORBody* oldBody, QORBody* newBody,
                     const BRepTools_History& history);

/// The same from an algorithm with the standard history queries (Modified, Generated,
/// IsDeleted: BRepBuilderAPI_MakeShape, BRepAlgoAPI_*, BRepBuilderAPI_Sewing ...) run on
/// arguments.
template <class TheAlgo>
int QORRecordJournal(QORHRXJournalList* journal, QORBody* oldBody, QORBody* newBody,
                     const TopTools_ListOfShape& arguments, TheAlgo& algorithm) {
  try {
    BRepTools_History history(arguments, algorithm);
    return QORRecordJournal(journal, oldBody, newBody, history);
  } catch (const Standard_Failure&) {
    return 0;
  }
}
