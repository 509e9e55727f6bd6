// Base of the objects of the M2 conversion engine: their kind, identifier, owning engine and the
// modeler cells each became in the last transfer.
#pragma once

#include "QORCell.h"

#include <vector>

class QORMMMEngine;

/// Kinds answered by QORMMMObject::GetType. Faces and trimmed surfaces share the face kind, so a
/// caller that looks for failed faces finds both.
enum QORMMMObjectType : int {
  QORMMMTypeSurface = 1, ///< QORDXM2Surface: the C2 patches of a support surface
  QORMMMTypeCurve = 2,   ///< QORDXM2Curve: the C2 curves of a 3D curve
  QORMMMTypePCurve = 3,  ///< QORDXM2PCurve: one p-curve of an edge, in pieces on C2 patches
  QORMMMTypeEdge = 4,    ///< QORMMMEdge / QORDXM2Edge
  QORMMMTypeLoop = 5,    ///< QORDXM2Loop
  QORMMMTypeShell = 6,   ///< QORMMMShell / QORDXM2Shell
  QORMMMTypeFace = 7,    ///< QORMMMFace: QORDXM2TrimmedSurface and QORDXM2Face
};

/// Every M2 object is made on an engine (`new` with the engine as argument) and belongs to it: the
/// engine deletes it when it is deleted. A caller may delete an object earlier (a loop it never
/// handed on); the engine and every object that refers to it then forget it. An object made on a
/// null engine belongs to its caller and takes part in no assembly (every Add / Set refuses it).
///
/// Identifiers: an object made with a non-zero identifier is found again by
/// QORMMMEngine::Find (the first object made with an identifier wins). An object made with the
/// identifier 0 (a clone, such as the second M2 edge of an edge met twice in one loop) is never
/// found; it answers a generated identifier, counted down from 2147483647 and skipping every
/// identifier the engine knows, so that diagnostics tell it apart.
class QORMMMObject {
public:
  virtual ~QORMMMObject();
  QORMMMObject(const QORMMMObject&) = delete;
  QORMMMObject& operator=(const QORMMMObject&) = delete;

  /// The kind (QORMMMObjectType).
  int GetType() const { return _type; }
  /// The identifier given at construction, or the generated one of an object made with 0.
  unsigned int GetId() const { return _id; }
  /// Whether the object was made with the identifier 0 (and so is never found).
  bool IsClone() const { return _clone; }
  /// The engine the object belongs to (null for an object made on a null engine).
  QORMMMEngine* GetEngine() const { return _engine; }

  /// Replaces the content of cells with the modeler cells the object became in the last transfer
  /// that reached it (held by the transferred body; the object keeps a handle on each): a face its
  /// face or faces, an edge its edge or edges, a loop its wires (its edges when the loop was
  /// transferred alone), a surface the faces made on it, a shell the faces of its M2 faces, a curve
  /// or a p-curve the edges made of it. Returns their number: 0 before any transfer, after a
  /// transfer that failed for the object, or when the object's cells are not in the body.
  int GetResultingCells(QORListPtrQORCell& cells) const;

protected:
  QORMMMObject(QORMMMEngine* engine, unsigned int id, int type);

  /// Drops every reference the object holds to other, which is being deleted.
  virtual void ForgetObject(const QORMMMObject* other);

private:
  friend class QORMMMEngine;
  friend class QORM2Transfer;
  void SetResultingCells(const std::vector<QORCell*>& cells);

  QORMMMEngine* _engine;
  unsigned int _id;
  int _type;
  bool _clone;
  std::vector<QORCell_var> _cells;
};

using QORListPtrQORMMMObject = QORListPtr<QORMMMObject>;
