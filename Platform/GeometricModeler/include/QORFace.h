// A face: a 2-D cell of a body, a piece of a surface bounded by loops.
#pragma once

#include "QORCell.h"

class QORFaceBoundaryIterator;
class QORLoop;
class QORSurLimits;
class QORSurface;

/// The face is the piece of its surface inside its loops; its own normal is the surface's (the
/// uses in shells carry their orientation). A face without loops is the whole surface.
class QORFace : public QORCell {
  QOR_DECLARE_CLASS(QORFace)
public:
  ~QORFace() override;

  /// 2.
  int GetDimension() const override;
  /// The face's surface (held by the face and by the container; not referenced), made in the
  /// body's container on the first call as the modeler surface of the matching kind (a foreign
  /// surface for a kernel surface no kind stands for) and returned again afterwards; a surface
  /// that was removed from the container is replaced by a new one. When orientation is not null it
  /// receives 1 (the face's normal is the surface's). Null (orientation 0) when detached, when the
  /// body is in no container or when the kernel fails.
  QORSurface* GetSurface(short* orientation = nullptr) const;
  /// Whether the face has handed out its surface already (one still in the face's container),
  /// so that GetSurface will make nothing.
  bool HasSurface() const;
  /// The box of the face in its surface's (u, v) (owned by the face, valid while it lives), or
  /// null when detached or where GetSurface answers null.
  const QORSurLimits* GetSurLimits() const;
  /// Number of loops; 0 when detached.
  int GetNumberOfLoops() const;
  /// Loop i (1-based, the outer loop first; not referenced, held by the body); null for i out of
  /// range or when detached.
  QORLoop* GetLoop(int i) const;
  /// A new walk over the face's boundary (owned by the caller, who deletes it); null when
  /// detached or when the kernel fails.
  QORFaceBoundaryIterator* CreateBoundaryIterator() const;
  /// The surface the face uses.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QORFace();
};

/// The face of the modeler, under its late type.
class QORCXFace : public QORFace {
  QOR_DECLARE_CLASS(QORCXFace)
public:
  QORCXFace();
  ~QORCXFace() override;
  /// QORKindFace.
  int GetKindCode() const override;
};

using QORFace_var = QOR_var<QORFace>;
using QORListPtrQORFace = QORListPtr<QORFace>;
