// An edge: a 1-D cell of a body, a piece of a curve between two vertices.
#pragma once

#include "QORCell.h"

class QORCurve;
class QORFace;
class QORPCurve;
class QORVertex;

/// The edge runs along its curve from its start vertex to its end vertex (a closed edge has one
/// vertex at both ends). A degenerated edge (a surface's pole) has a vertex but no 3D curve.
class QOREdge : public QORCell {
  QOR_DECLARE_CLASS(QOREdge)
public:
  ~QOREdge() override;

  /// 1.
  int GetDimension() const override;
  /// The start and end vertices (not referenced, held by the body); null when detached or when
  /// the edge has no vertex at that end (an infinite edge).
  QORVertex* GetStartVertex() const;
  QORVertex* GetEndVertex() const;
  /// Whether the edge is degenerated (collapsed to its vertex on a surface's pole).
  bool IsDegenerated() const;
  /// Whether the edge's start and end vertex are one.
  bool IsClosed() const;
  /// The edge's tolerance (how far its geometry may be from the true edge); 0 when detached.
  double GetTolerance() const;
  /// The edge's curve (held by the edge and by the container; not referenced), made in the body's
  /// container on the first call and returned again afterwards. Its current limits run from the
  /// edge's start to its end. When orientation is not null it receives 1 (the edge runs along the
  /// curve as it is returned). Null (orientation 0) for a degenerated edge, when detached, when
  /// the body is in no container or when the kernel fails.
  QORCurve* GetCurve(short* orientation = nullptr) const;
  /// Parameters of the start and end vertices on GetCurve()'s parameter; false (values unchanged)
  /// where GetCurve answers null.
  bool GetParameters(double& start, double& end) const;
  /// A new p-curve of the edge on face, made in the body's container on the face's surface
  /// (GetSurface()), in that surface's (u, v): a p-line for a straight trace, else a p-NURBS, run
  /// from the edge's start to its end on its own parameter (a p-line's length in (u, v), the
  /// B-spline's knots). The caller owns it and removes it from the container when done. side
  /// chooses the use on a seam (1 the use in the edge's own sense, -1 the other; 0 the first use
  /// found); sense, when not null, receives the sense of the chosen use in the face's loop. Null
  /// (sense 0) for a null face, a face that the edge does not bound, a side the face does not use,
  /// when detached or on a kernel failure.
  QORPCurve* CreatePCurve(const QORFace* face, short side = 0, short* sense = nullptr) const;
  /// The curve the edge uses.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QOREdge();
};

/// The edge of the modeler, under its late type.
class QORCXEdge : public QOREdge {
  QOR_DECLARE_CLASS(QORCXEdge)
public:
  QORCXEdge();
  ~QORCXEdge() override;
  /// QORKindEdge.
  int GetKindCode() const override;
};

using QOREdge_var = QOR_var<QOREdge>;
