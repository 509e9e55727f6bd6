// Base of the M2 edges: the p-curves of an edge on the faces that use it, an optional 3D curve and
// the tolerances of its vertices.
#pragma once

#include "QORCurve.h"
#include "QORMMMObject.h"
#include "QORVar.h"

class QORDXM2PCurve;

/// An edge runs from its start vertex to its end vertex. Its direction is that of its 3D curve
/// when it has one (Set3DCurve), else that of its first p-curve taken with its sense. Every other
/// p-curve given with sense 0 is oriented against that direction by its end points.
///
/// On each face that uses it the transfer takes the p-curve whose pieces lie on the face's
/// patches (two of them for a seam, matched to the two uses by where the loop runs), or, when
/// there is none, projects the 3D curve (the given one, else the one made from the edge's first
/// p-curve) onto the face.
class QORMMMEdge : public QORMMMObject {
public:
  ~QORMMMEdge() override;

  /// Adds pcurve (an M2 p-curve of the same engine) with sense 1 (it runs along the edge), -1
  /// (against) or 0 (not known). Returns 1, or 0 (nothing changed) for a null object, another
  /// kind or engine, a p-curve already added, or another sense.
  int AddPCurve(QORMMMObject* pcurve, int sense);
  /// Number of p-curves.
  int GetNumberOfPCurves() const { return static_cast<int>(_pcurves.size()); }
  /// P-curve i (1-based) and its sense as given when sense is not null; null (sense 0) out of
  /// range.
  QORDXM2PCurve* GetPCurve(int i, int* sense = nullptr) const;

  /// Gives the edge a 3D curve (a modeler curve that is not an edge curve; the edge holds a
  /// handle on it), used on its current limits from start to end, along the edge for sense 1 and
  /// against it for -1. Null removes it. Returns 1, or 0 (nothing changed) for another sense, a
  /// p-curve or an edge curve.
  int Set3DCurve(QORCurve* curve, int sense = 1);
  /// The 3D curve (held by the edge), or null; sense receives its sense when not null.
  QORCurve* Get3DCurve(int* sense = nullptr) const;

  /// Records the exchange vertex at the start (side -1) or end (side +1) of the edge, with its
  /// tolerance (not a positive finite number: the engine's geometric tolerance). Edges that name
  /// the same exchange vertex share one vertex; the vertex's tolerance is at least the largest
  /// given. The edge holds a reference on the vertex. Returns 1, or 0 (nothing changed) for
  /// another side. A null vertex keeps only the tolerance.
  int SetTolOnVertex(QORBaseUnknown* vertex, double tolerance, int side);
  /// The exchange vertex recorded at side -1 or +1 (held by the edge; no reference added), or
  /// null; tolerance receives its tolerance (-1.0 when none was given).
  QORBaseUnknown* GetVertex(int side, double* tolerance = nullptr) const;

protected:
  QORMMMEdge(QORMMMEngine* engine, unsigned int id);
  void ForgetObject(const QORMMMObject* other) override;

private:
  struct Use {
    QORDXM2PCurve* pcurve;
    int sense;
  };
  struct End {
    QOR_var<QORBaseUnknown> vertex;
    double tolerance = -1.0;
  };
  std::vector<Use> _pcurves;
  QORCurve_var _curve;
  int _curveSense = 1;
  End _start;
  End _end;
};
