// A loop: one boundary of a face (a face's wire), as a chain of edge uses.
#pragma once

#include "QORCell.h"

class QOREdge;
class QORFace;
class QORLoop;

/// Kinds answered by QORLoop::GetKind.
enum QORLoopKind {
  QORLoopKindInner = 0, ///< a hole's boundary (or any loop after the outer one)
  QORLoopKindOuter = 1, ///< the face's outer boundary
};

/// One use of an edge in a loop: the edge (not referenced, held by its body), the loop, and the
/// sense in which the loop runs along the edge (a QORTopOrientation: 1 along the edge's own
/// direction, -1 against it, 0 for an internal edge). With the face's normal up, the face lies on
/// the left of each use. A seam edge of a closed surface is used twice, once in each sense.
struct QOREdgeUse {
  QOREdge* edge = nullptr;
  QORLoop* loop = nullptr;
  short sense = 0;
};

/// The cells of a loop are its edges in the order the loop runs (each use's end is the next
/// use's start), counted once per use.
class QORLoop : public QORCell {
  QOR_DECLARE_CLASS(QORLoop)
public:
  ~QORLoop() override;

  /// 1.
  int GetDimension() const override;
  /// QORLoopKindOuter for the face's outer loop, QORLoopKindInner for the others; the mode is
  /// accepted for compatibility (0). QORLoopKindInner when detached.
  int GetKind(int mode = 0) const;
  /// The face the loop bounds (not referenced); null when detached.
  QORFace* GetFace() const;
  /// Number of edge uses; 0 when detached.
  int GetNumberOfCells() const;
  /// The edge of use i (1-based; not referenced) and, when sense is not null, the use's sense.
  /// Null (sense 0) for i out of range or when detached. The mode is accepted for compatibility.
  QOREdge* GetCell(int i, int mode = 0, short* sense = nullptr) const;
  /// Use i (1-based); a use with a null edge for i out of range or when detached.
  QOREdgeUse GetEdgeUse(int i) const;

protected:
  QORLoop();
};

/// The loop of the modeler, under its late type.
class QORCXLoop : public QORLoop {
  QOR_DECLARE_CLASS(QORCXLoop)
public:
  QORCXLoop();
  ~QORCXLoop() override;
  /// QORKindLoop.
  int GetKindCode() const override;
};

using QORLoop_var = QOR_var<QORLoop>;
