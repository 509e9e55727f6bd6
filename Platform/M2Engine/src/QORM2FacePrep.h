// Private to the transfer: an M2 face made ready for the kernel (each edge use with its trace on
// the face's support) and the checks that fail it.
#pragma once

#include "QORM2Geometry.h"

#include <Geom2d_BSplineCurve.hxx>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QORDXM2Loop;
class QORMMMEdge;
class QORMMMError;
class QORMMMFace;

/// Every M2 edge met in a transfer, numbered from 0 in the order met, with its geometry.
class QORM2EdgeTable {
public:
  explicit QORM2EdgeTable(double tolerance) : _tolerance(tolerance) {}
  /// The number of edge (its geometry computed on the first call).
  int IndexOf(QORMMMEdge* edge);
  int Size() const { return static_cast<int>(_edges.size()); }
  QORMMMEdge* Edge(int index) const { return _edges[static_cast<std::size_t>(index)]; }
  const QORM2Geometry::EdgeGeometry& Geometry(int index) const {
    return _geometry[static_cast<std::size_t>(index)];
  }
  /// Makes the 3D curve of an edge known only by its p-curves (see QORM2Geometry::EnsureCurve).
  bool EnsureCurve(int index) {
    return QORM2Geometry::EnsureCurve(_geometry[static_cast<std::size_t>(index)], _tolerance);
  }

private:
  double _tolerance;
  std::vector<QORMMMEdge*> _edges;
  std::vector<QORM2Geometry::EdgeGeometry> _geometry;
  std::map<const QORMMMEdge*, int> _index;
};

/// One edge use of a loop: the edge, the sense the loop runs it (+1 along the edge, -1 against)
/// and its trace on the support in loop direction.
struct QORM2Use {
  int edge = -1;
  int dir = 1;
  Handle(Geom2d_BSplineCurve) trace;
  /// The M2 p-curve used (0-based in the edge), -1 when the 3D curve was projected.
  int pcurve = -1;
};

struct QORM2LoopPrep {
  const QORDXM2Loop* loop = nullptr;
  int position = 0; ///< 1-based position of the loop in its face, for messages
  std::vector<QORM2Use> uses;
};

struct QORM2FacePrep {
  QORMMMFace* face = nullptr;
  /// +1 when the OpenCASCADE face is forward on the support: the face's orientation on its
  /// surface, its sense in the shell and the support's normal sign together.
  int orientation = 1;
  std::shared_ptr<const QORM2Support> support;
  /// The loops, the outer one first, oriented around the face (the outer counter-clockwise in
  /// the support's kernel (u, v), the others clockwise).
  std::vector<QORM2LoopPrep> loops;
  /// A loop closes in 3D but not in (u, v) (a missing seam, a pole): the kernel's face fixing
  /// runs on the face.
  bool needsFix = false;
};

struct QORM2PrepSettings {
  double geometric = 0.001;
  double confusion = 0.1;
  bool iges143 = false;
};

/// Fills prep (face, orientation and support set by the caller): the uses of every loop, checked
/// (closure, domain, crossing loops) and oriented. Returns null on success, else a new error (one
/// reference, for the caller).
QORMMMError* QORM2PrepareFace(QORM2FacePrep& prep, QORM2EdgeTable& edges,
                              const QORM2PrepSettings& settings);

/// printf-like text of bounded size (the format is always a literal of ours).
std::string QORM2Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
