// A body of the modeler: its domains and cells, handles onto the kernel shape that is the truth.
#pragma once

#include "QORCell.h"
#include "QORDomain.h"

#include <memory>

class QORLump;
class QORMathBox;
class QORPoint;
class QORVertexDomain;
class QORVolume;
struct QORBodyKernel;

/// A body is a kernel shape seen as domains (lumps, shells, wires, vertex domains, in the order
/// of the shape) made of cells (volumes, faces, edges, vertices; loops bound faces). The shape is
/// the truth: the body makes one domain or cell object per distinct sub-shape when it is first
/// asked for, and returns the same object afterwards, so its tag, attributes and extensions stay
/// attached to that sub-shape. The body holds one reference on each object it made and registers
/// it as a part of its container (which gives it its tag); when the body dies, or no longer holds
/// the sub-shape, it detaches and releases the object.
///
/// A body is made empty by QORGeoFactory::CreateBody, or on a kernel shape by the platform
/// libraries (kernel/QORTopologyKernel.h). Its shape is never changed in place: the editing
/// operations give it a new shape that keeps the sub-shapes not concerned.
class QORBody : public QORIHRXObject {
  QOR_DECLARE_CLASS(QORBody)
public:
  ~QORBody() override;
  QORBody(const QORBody&) = delete;
  QORBody& operator=(const QORBody&) = delete;

  /// The body's name ("Unknown" unless set); owned by the body.
  const char* GetName() const;
  /// Replaces the name; null gives "Unknown".
  void SetName(const char* name);

  /// The highest dimension of its domains (0 to 3); -1 for an empty body.
  int GetDimension() const;
  /// Whether the body has no domain.
  bool IsEmpty() const { return GetNumberOfDomains() == 0; }
  /// Number of the body's own domains (shells bounding a volume are the volume's domains).
  int GetNumberOfDomains() const;
  /// Domain i (1-based, in the order of the shape; not referenced, held by the body); null for i
  /// out of range.
  QORDomain* GetDomain(int i) const;

  /// A new empty domain at the end of the body: dimension 3 a lump, 2 a shell, 1 a wire (fill it
  /// with QORDomain::AddCell). Not referenced, held by the body. Null for another dimension (a
  /// vertex domain needs its vertex) or on a kernel failure. The mode is accepted for
  /// compatibility.
  QORDomain* CreateDomain(int dimension, int locationCode = QORDomainLocationFree, int mode = 3);
  /// A new vertex domain at the end of the body holding one vertex at point's position. The
  /// vertex follows a cartesian point: when QORCartesianPoint::SetPoint moves the point, the
  /// vertex moves with it (in this body and every body holding the vertex), so operators run
  /// afterwards measure from the new place. Not referenced, held by the body. Null (nothing
  /// changed) for a null point, a position that is not finite or a kernel failure.
  QORVertexDomain* CreateVertexDomain(QORPoint* point, int locationCode = QORDomainLocationFree);
  /// Adds the sub-shape of domain (a domain of another body, kept there) as a new domain at the
  /// end of this body, with that location code. Returns this body's domain for it (domain itself
  /// when it already is one of this body's domains). Null (nothing changed) for a null or
  /// detached domain, one whose sub-shape this body already holds in another place, or a kernel
  /// failure. The mode is accepted for compatibility.
  QORDomain* AddDomain(QORDomain* domain, int locationCode = QORDomainLocationFree, int mode = 3);
  /// Moves domain (a domain of another body of the same container) to the end of this body
  /// with that location code, as the same object: the domain and the cells of its sub-shapes
  /// that its former body holds nowhere else come along, with their tags, attributes, debug
  /// colours and extensions; the former body no longer holds the domain. Returns domain; domain
  /// itself when it already is one of this body's domains. Null (nothing changed) for a null or
  /// detached domain, a shell bounding a volume (it moves with its lump), a domain of another
  /// container, one whose sub-shape this body already holds, or a kernel failure.
  QORDomain* MoveDomain(QORDomain* domain, int locationCode = QORDomainLocationFree);
  /// Takes domain out of the body. The domain and the cells the body no longer holds anywhere
  /// are detached and released. False (nothing changed) when domain is not one of this body's own
  /// domains.
  bool RemoveDomain(QORDomain* domain);

  /// Replaces the content of cells with the body's cells of dimension 0 (vertices), 1 (edges),
  /// 2 (faces) or 3 (volumes), each once, in the kernel's order of the sub-shapes (stable for a
  /// given shape); the objects are held by the body. Returns their number; 0 (cells emptied) for
  /// another dimension or on a kernel failure.
  int GetCells(int dimension, QORListPtrQORCell& cells) const;
  /// Replaces the content of cells with every cell: volumes, faces, edges, then vertices (loops
  /// are reached through their faces). Returns their number.
  int GetAllCells(QORListPtrQORCell& cells) const;
  /// The number of distinct vertices, edges, faces and volumes (solids) of the body, without
  /// making their cells. False (all 0) for a body without shape or on a kernel failure.
  bool GetCellCounts(int& vertices, int& edges, int& faces, int& volumes) const;
  /// Empties box, then sets it to the bounding box of the body (as QORTopObject::GetBoundingBox);
  /// false with an empty box for an empty body or on a kernel failure.
  bool GetBoundingBox(QORMathBox& box) const;

  // --- A solid built from shells ---------------------------------------------------------------
  // CreateLump and CreateVolume make the pieces of a solid, QORVolume::AddShell gives the volume
  // its shells (each with its role, QORShell::SetOrientation: 1 the outer shell, -1 a cavity),
  // QORLump::AddVolume puts the volume in the lump and AddLump the lump in the body; Complete then
  // builds the solid. Until then the lump and the volume are not attached (they answer their
  // detached values); afterwards the body's new lump is its last domain (GetDomain), not the
  // object CreateLump gave.

  /// A new lump awaiting completion; held by the body (not referenced). Null on a failure.
  QORLump* CreateLump();
  /// A new volume awaiting completion; held by the body (not referenced). Null on a failure.
  QORVolume* CreateVolume();
  /// Puts a lump that CreateLump of this body made into the body at the next Complete; dimension
  /// must be 3. False (nothing changed) for another lump, a lump already added or another
  /// dimension.
  bool AddLump(QORLump* lump, int dimension = 3);
  /// This body's cell standing on the same kernel sub-shape as cell (a cell of any body: this
  /// body's own cell is itself; a cell of a body whose shells this body shares, through AddDomain
  /// or a solid built from them, gives this body's cell on it). Not referenced, held by the body;
  /// null for null or when this body does not hold that sub-shape.
  QORCell* FindCell(const QORCell* cell) const;

  /// Completion after a body was built or edited. First the solids awaiting it are built: for each
  /// added lump, each volume's solid of its outer shell (exactly one shell of role 1) and cavities
  /// (role -1), every shell closed, the outer one oriented so that its signed volume is positive
  /// and each cavity so that its own is negative whatever the faces' orientations as given, every
  /// cavity inside the outer shell, and the solid valid for the kernel's checker (after the
  /// kernel's solid healing when the checker first finds fault); the lump becomes the body's last domain. When any of that fails nothing
  /// is added and false is answered. Then the objects of sub-shapes the body no longer holds are
  /// dropped and the closed flags of its shells and volumes are brought up to date (the kernel's
  /// algorithms read them). The arguments are accepted for compatibility. False also on a kernel
  /// failure.
  bool Complete(int mode = 0, const char* info = "", int flags = 0);

  /// QORKindBody.
  int GetKindCode() const override;
  /// The geometry the body's cells handed out (the surfaces of its faces, the curves of its
  /// edges), which must be kept and saved with it.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QORBody();

private:
  friend QORBodyKernel* QORKernelOf(const QORBody* body);
  std::unique_ptr<QORBodyKernel> _kernel;
};

/// The body of the modeler, under its late type.
class QORCXBody : public QORBody {
  QOR_DECLARE_CLASS(QORCXBody)
public:
  QORCXBody();
  ~QORCXBody() override;
};

using QORBody_var = QOR_var<QORBody>;
using QORListPtrQORBody = QORListPtr<QORBody>;
