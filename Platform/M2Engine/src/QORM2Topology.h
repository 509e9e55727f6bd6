// Private to the transfer: the vertices shared by the ends of M2 edges, and small services on
// kernel shapes.
#pragma once

#include "QORM2FacePrep.h"

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <string>
#include <vector>

/// Shape types asked of a transfer's results.
constexpr int QORM2TypeFace = TopAbs_FACE;
constexpr int QORM2TypeEdge = TopAbs_EDGE;

/// The vertices of the edge ends of one transfer: slot 2 e is the start of edge e, 2 e + 1 its
/// end. Slots are one vertex when they name the same exchange vertex, when a loop joins them
/// (Union), when an edge is closed, or when they lie within the tolerance of each other.
class QORM2VertexPool {
public:
  /// The slots of the used edges, joined by exchange vertex, closed edge and position.
  QORM2VertexPool(const QORM2EdgeTable& edges, const std::vector<bool>& used, double tolerance);

  /// Makes two slots one vertex (before the first VertexOf).
  void Union(int a, int b);
  /// The slot standing for every slot of a's vertex (slots of one vertex answer the same).
  int Root(int a) { return Find(a); }
  /// The vertex of a slot, made on first request: at the mean of its slots' points, with a
  /// tolerance that covers them and the tolerances the edges gave.
  TopoDS_Vertex VertexOf(int slot);

  static int StartSlot(const QORM2Use& use) { return 2 * use.edge + (use.dir > 0 ? 0 : 1); }
  static int EndSlot(const QORM2Use& use) { return 2 * use.edge + (use.dir > 0 ? 1 : 0); }

private:
  int Find(int a);
  gp_Pnt PointOf(int slot) const;
  void UnionByPosition();

  const QORM2EdgeTable& _edges;
  const std::vector<bool>& _used;
  double _tolerance;
  std::vector<int> _parent;
  std::vector<std::vector<int>> _members;
  std::vector<TopoDS_Vertex> _vertices;
};

/// A compound of the shapes.
TopoDS_Compound QORM2CompoundOf(const std::vector<TopoDS_Shape>& shapes);
/// The sub-shapes of one type of shape (itself when it is of that type), each once.
std::vector<TopoDS_Shape> QORM2SubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type);
/// The kernel's checker (BRepCheck, geometric controls on) on face alone with its wires, edges and
/// vertices: empty when it finds nothing wrong, else the findings (status names and the kind of
/// sub-shape each was found on).
std::string QORM2CheckFace(const TopoDS_Face& face);

/// The kernel's checker on the faces of one shape, face by face, as the kernel's analyser
/// (BRepCheck_Analyzer, geometric controls on) runs it on a face: each vertex and edge alone and in
/// the context of the face (the vertices also on their edges), then, unless an edge's curves are
/// not on the face, each wire in the context of the face and the face's own checks (crossing
/// wires, wires inside one another, their orientation). What an edge or vertex is alone is
/// checked once for all the faces that share it. Findings of shells and compounds are not asked.
class QORM2FaceCheck {
public:
  QORM2FaceCheck();
  ~QORM2FaceCheck();
  QORM2FaceCheck(const QORM2FaceCheck&) = delete;
  QORM2FaceCheck& operator=(const QORM2FaceCheck&) = delete;
  /// Empty when the checker finds nothing wrong with face, else the findings (as QORM2CheckFace).
  std::string Findings(const TopoDS_Face& face);

private:
  struct Results;
  std::unique_ptr<Results> _results;
};
/// shape (a shell or a compound of shells and faces) with the faces of each shell oriented to
/// agree with one another.
TopoDS_Shape QORM2WithConsistentShells(const TopoDS_Shape& shape);
