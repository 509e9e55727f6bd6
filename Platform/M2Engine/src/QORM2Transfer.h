// Private to the engine: one transfer of an M2 object into a modeler body.
#pragma once

#include "QORGeometry.h"
#include "QORListPtr.h"
#include "QORM2FacePrep.h"
#include "QORMMMError.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QORBody;
class QORDXM2Curve;
class QORDXM2Surface;
class QORMMMEdge;
class QORMMMEngine;
class QORMMMFace;
class QORMMMObject;
class QORMMMShell;
class QORM2VertexPool;

/// Runs one QORMMMEngine::Transfer: prepares the faces (QORM2PrepareFace), shares vertices and
/// edges, builds the kernel faces, makes the edges same-parameter, drops the thin faces, splits
/// closed faces in the split-surface mode, sews, drops the faces the kernel's checker rejects,
/// makes the body, and gives every object reached its resulting cells. Failures are recorded on
/// the engine; kernel failures outside one face's work raise a QORMMMError.
class QORM2Transfer {
public:
  explicit QORM2Transfer(QORMMMEngine& engine);
  ~QORM2Transfer();
  QORM2Transfer(const QORM2Transfer&) = delete;
  QORM2Transfer& operator=(const QORM2Transfer&) = delete;

  QORBody* Run(QORMMMObject* object);

  /// Appends the modeler geometry of object (see QORMMMEngine::GetUnsuccessfullObjects).
  static void CollectGeometry(const QORMMMObject* object, QORListPtr<QORGeometry>& geometries);

private:
  struct FaceJob {
    QORMMMFace* face = nullptr;
    int sense = 1;
  };
  struct EdgeJob {
    QORMMMEdge* edge = nullptr;
    int dir = 1;
  };
  /// How a built shape became shapes of the result: through the split of closed faces, then the
  /// sewing (each step may be absent).
  using FinalMap = std::function<std::vector<TopoDS_Shape>(const TopoDS_Shape&, int type)>;

  /// final, each shape's images computed once (a face is asked for its cells, its surface's and
  /// its loops'; an edge for its M2 edge's, its p-curve's and its loop's). A shape is always asked
  /// for images of its own type.
  static FinalMap Remembered(const FinalMap& final);
  QORBody* TransferFaces(const std::vector<FaceJob>& jobs, QORMMMObject* owner);
  QORBody* TransferSurface(QORDXM2Surface* surface);
  QORBody* TransferEdges(const std::vector<EdgeJob>& jobs, QORMMMObject* owner, bool closed);
  QORBody* TransferCurve(QORDXM2Curve* curve);

  std::shared_ptr<const QORM2Support> SupportOf(QORDXM2Surface* surface, std::string& why);
  /// The vertices of the used edges' ends, shared as QORM2VertexPool decides; then the edges.
  /// With faceOf (the face using each edge once, negative otherwise), edges of two faces that run
  /// between the same two vertices and lie on one another become one (MergeCoincidentEdges).
  void BuildEdges(const std::vector<bool>& used, const std::vector<std::pair<int, int>>& joints,
                  const std::vector<int>* faceOf = nullptr);
  /// Two M2 edges of two faces between the same vertices whose 3D points agree within g are one
  /// kernel edge: the vertices already say they meet, so the sewing need not find them again.
  void MergeCoincidentEdges(QORM2VertexPool& pool, const std::vector<int>& faceOf);
  /// The built edge a use runs on (another M2 edge's when merged) and its sense along it.
  int Target(const QORM2Use& use) const { return _alias[static_cast<std::size_t>(use.edge)].first; }
  int BuiltDir(const QORM2Use& use) const {
    return use.dir * _alias[static_cast<std::size_t>(use.edge)].second;
  }
  const TopoDS_Edge& Built(const QORM2Use& use) const {
    return _built[static_cast<std::size_t>(Target(use))];
  }
  TopoDS_Face BuildFace(const QORM2FacePrep& prep, std::string& why);
  /// Brings the p-curves of every built edge onto its 3D curve's parameter (the 3D curve made
  /// first for an edge known by its p-curves); a face on an edge whose curves then disagree by
  /// more than the confusion tolerance fails.
  void MakeSameParameter(const std::vector<QORM2FacePrep>& preps, std::vector<bool>& alive);
  /// The area and perimeter of a face whose loops are straight segments on a plane, from its
  /// traces (the plane's parameters are lengths); false for any other face.
  static bool PolygonOnPlane(const QORM2FacePrep& prep, double& area, double& perimeter);
  /// The kernel's checker on each face still alive, as it is in shape (after the split and the
  /// sewing): a face it rejects fails and is removed from shape. Null when no face is left.
  TopoDS_Shape WithoutRejectedFaces(const TopoDS_Shape& shape,
                                    const std::vector<QORM2FacePrep>& preps,
                                    const std::vector<TopoDS_Face>& faces, const FinalMap& final,
                                    std::vector<bool>& alive);
  /// The end of a transfer of faces that made no body: the shell fails, every face importer is
  /// told. Returns null.
  QORBody* NothingTransferred(const std::vector<FaceJob>& jobs, QORMMMShell* shell);
  TopoDS_Shape SplitClosedFaces(const TopoDS_Shape& shape, FinalMap& split);
  QORBody* MakeBody(const TopoDS_Shape& shape);
  void SetCells(QORMMMObject* object, QORBody* body, const std::vector<TopoDS_Shape>& shapes,
                const FinalMap& final, int type);
  void Fail(QORMMMObject* object, QORMMMErrorCode code, const std::string& text);
  [[noreturn]] void Raise(QORMMMErrorCode code, const std::string& text);

  QORMMMEngine& _engine;
  double _geometric;
  double _confusion;
  QORM2EdgeTable _edges;
  std::vector<TopoDS_Edge> _built;
  /// Per M2 edge: the edge it is built as (itself unless merged) and +1 when it runs along it.
  std::vector<std::pair<int, int>> _alias;
  /// The parameter range of each built edge (its p-curves are put on it).
  std::vector<std::pair<double, double>> _ranges;
  std::map<const QORDXM2Surface*, std::shared_ptr<const QORM2Support>> _supports;
  std::map<const QORDXM2Surface*, std::string> _supportErrors;
};
