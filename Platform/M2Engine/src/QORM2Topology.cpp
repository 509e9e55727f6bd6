// Vertices shared by the ends of M2 edges, and services on kernel shapes.
#include "QORM2Topology.h"

#include "QORMMMEdge.h"

#include <BRepCheck.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRep_Builder.hxx>
#include <ShapeFix_Shell.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <unordered_map>

namespace {
struct CellHash {
  std::size_t operator()(const std::array<long long, 3>& k) const {
    return std::hash<long long>()(k[0] * 73856093LL ^ k[1] * 19349663LL ^ k[2] * 83492791LL);
  }
};

} // namespace

QORM2VertexPool::QORM2VertexPool(const QORM2EdgeTable& edges, const std::vector<bool>& used,
                                 double tolerance)
    : _edges(edges), _used(used), _tolerance(tolerance) {
  const std::size_t slots = 2 * static_cast<std::size_t>(edges.Size());
  _parent.resize(slots);
  for (std::size_t i = 0; i < slots; ++i)
    _parent[i] = static_cast<int>(i);
  _vertices.resize(slots);
  std::map<const QORBaseUnknown*, int> byVertex;
  for (int e = 0; e < edges.Size(); ++e) {
    if (!used[static_cast<std::size_t>(e)])
      continue;
    const QORM2Geometry::EdgeGeometry& g = edges.Geometry(e);
    if (g.degenerated || g.start.Distance(g.end) <= tolerance)
      Union(2 * e, 2 * e + 1);
    for (int side = 0; side < 2; ++side) {
      double given = -1.0;
      const QORBaseUnknown* vertex = edges.Edge(e)->GetVertex(side == 0 ? -1 : 1, &given);
      if (!vertex)
        continue;
      auto found = byVertex.emplace(vertex, 2 * e + side);
      if (!found.second)
        Union(found.first->second, 2 * e + side);
    }
  }
  UnionByPosition();
}

void QORM2VertexPool::Union(int a, int b) {
  a = Find(a);
  b = Find(b);
  if (a != b)
    _parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
}

TopoDS_Vertex QORM2VertexPool::VertexOf(int slot) {
  const int root = Find(slot);
  TopoDS_Vertex& vertex = _vertices[static_cast<std::size_t>(root)];
  if (!vertex.IsNull())
    return vertex;
  if (_members.empty()) {
    // Unions are over once vertices are asked for: group the slots once.
    _members.resize(_parent.size());
    for (std::size_t s = 0; s < _parent.size(); ++s)
      if (_used[s / 2])
        _members[static_cast<std::size_t>(Find(static_cast<int>(s)))].push_back(
            static_cast<int>(s));
  }
  const std::vector<int>& members = _members[static_cast<std::size_t>(root)];
  gp_XYZ sum(0, 0, 0);
  for (int s : members)
    sum += PointOf(s).XYZ();
  const gp_Pnt point(sum / static_cast<double>(members.size()));
  double tolerance = _tolerance;
  for (int s : members) {
    double given = -1.0;
    _edges.Edge(s / 2)->GetVertex(s % 2 == 0 ? -1 : 1, &given);
    if (std::isfinite(given) && given > tolerance)
      tolerance = given;
    tolerance = std::max(tolerance, point.Distance(PointOf(s)) * 1.01);
  }
  BRep_Builder().MakeVertex(vertex, point, tolerance);
  return vertex;
}

int QORM2VertexPool::Find(int a) {
  while (_parent[static_cast<std::size_t>(a)] != a) {
    _parent[static_cast<std::size_t>(a)] =
        _parent[static_cast<std::size_t>(_parent[static_cast<std::size_t>(a)])];
    a = _parent[static_cast<std::size_t>(a)];
  }
  return a;
}

gp_Pnt QORM2VertexPool::PointOf(int slot) const {
  const QORM2Geometry::EdgeGeometry& g = _edges.Geometry(slot / 2);
  return slot % 2 == 0 ? g.start : g.end;
}

// Ends within the tolerance of each other are one vertex; cells of twice the tolerance hold the
// candidates, so only the neighbouring cells are searched.
void QORM2VertexPool::UnionByPosition() {
  const double cell = 2.0 * _tolerance;
  std::unordered_map<std::array<long long, 3>, std::vector<int>, CellHash> grid;
  auto keyOf = [&](const gp_Pnt& p) {
    return std::array<long long, 3>{static_cast<long long>(std::floor(p.X() / cell)),
                                    static_cast<long long>(std::floor(p.Y() / cell)),
                                    static_cast<long long>(std::floor(p.Z() / cell))};
  };
  for (std::size_t s = 0; s < _parent.size(); ++s) {
    if (!_used[s / 2])
      continue;
    const gp_Pnt p = PointOf(static_cast<int>(s));
    if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z()))
      continue;
    const std::array<long long, 3> key = keyOf(p);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz) {
          auto it = grid.find({key[0] + dx, key[1] + dy, key[2] + dz});
          if (it == grid.end())
            continue;
          for (int other : it->second)
            if (PointOf(other).Distance(p) <= _tolerance)
              Union(other, static_cast<int>(s));
        }
    grid[key].push_back(static_cast<int>(s));
  }
}

TopoDS_Compound QORM2CompoundOf(const std::vector<TopoDS_Shape>& shapes) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& shape : shapes)
    builder.Add(compound, shape);
  return compound;
}

// The sub-shapes of a given type of shape (itself when it is of that type), each once.
std::vector<TopoDS_Shape> QORM2SubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  std::vector<TopoDS_Shape> result;
  if (shape.IsNull())
    return result;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  for (int i = 1; i <= map.Extent(); ++i)
    result.push_back(map(i));
  return result;
}

std::string QORM2CheckFace(const TopoDS_Face& face) {
  try {
    BRepCheck_Analyzer analyzer(face, Standard_True);
    if (analyzer.IsValid())
      return std::string();
    // What was found, once per status and kind of sub-shape.
    static const char* const kKinds[] = {"compound", "compsolid", "solid",  "shell", "face",
                                         "wire",     "edge",      "vertex", "shape"};
    std::vector<std::string> found;
    auto note = [&](BRepCheck_Status status, TopAbs_ShapeEnum kind) {
      if (status == BRepCheck_NoError)
        return;
      std::ostringstream text;
      BRepCheck::Print(status, text);
      std::string line = text.str();
      while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
      line += std::string(" on a ") + kKinds[kind];
      if (std::find(found.begin(), found.end(), line) == found.end())
        found.push_back(line);
    };
    TopTools_IndexedMapOfShape subShapes;
    TopExp::MapShapes(face, subShapes);
    for (int i = 1; i <= subShapes.Extent(); ++i) {
      const Handle(BRepCheck_Result)& result = analyzer.Result(subShapes(i));
      if (result.IsNull())
        continue;
      for (BRepCheck_ListIteratorOfListOfStatus it(result->Status()); it.More(); it.Next())
        note(it.Value(), subShapes(i).ShapeType());
      for (result->InitContextIterator(); result->MoreShapeInContext();
           result->NextShapeInContext())
        for (BRepCheck_ListIteratorOfListOfStatus it(result->StatusOnShape()); it.More(); it.Next())
          note(it.Value(), subShapes(i).ShapeType());
    }
    std::string why;
    for (const std::string& line : found)
      why += (why.empty() ? "" : ", ") + line;
    return why.empty() ? std::string("the kernel's checker rejects it") : why;
  } catch (const Standard_Failure& failure) {
    return std::string("the kernel's checker failed on it: ") + failure.GetMessageString();
  }
}

namespace {
// Faces of a shell oriented against their neighbours are turned to agree with the first one.
TopoDS_Shape ConsistentShell(const TopoDS_Shape& shell, bool& changed) {
  BRepCheck_Shell check(TopoDS::Shell(shell));
  if (check.Orientation(Standard_True) == BRepCheck_NoError)
    return shell;
  ShapeFix_Shell fix;
  if (!fix.FixFaceOrientation(TopoDS::Shell(shell), Standard_True, Standard_False))
    return shell;
  changed = true;
  return fix.Shape();
}
} // namespace

TopoDS_Shape QORM2WithConsistentShells(const TopoDS_Shape& shape) {
  bool changed = false;
  if (shape.ShapeType() == TopAbs_SHELL)
    return ConsistentShell(shape, changed);
  if (shape.ShapeType() != TopAbs_COMPOUND)
    return shape;
  std::vector<TopoDS_Shape> pieces;
  for (TopoDS_Iterator it(shape); it.More(); it.Next())
    pieces.push_back(it.Value().ShapeType() == TopAbs_SHELL ? ConsistentShell(it.Value(), changed)
                                                            : it.Value());
  return changed ? TopoDS_Shape(QORM2CompoundOf(pieces)) : shape;
}
