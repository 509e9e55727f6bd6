// Vertices shared by the ends of M2 edges, and services on kernel shapes.
#include "QORM2Topology.h"

#include "QORMMMEdge.h"

#include <BRepCheck.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRep_Builder.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeFix_Shell.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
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
// Hashes the three indices of a grid cell. Two cells with the same hash cost only time, since the
// map still compares the whole arrays.
struct CellHash {
  std::size_t operator()(const std::array<long long, 3>& k) const {
    return std::hash<long long>()(k[0] * 73856093LL ^ k[1] * 19349663LL ^ k[2] * 83492791LL);
  }
};

} // namespace

QORM2VertexPool::QORM2VertexPool(const QORM2EdgeTable& edges, const std::vector<bool>& used,
                                 double tolerance)
    : _edges(edges), _used(used), _tolerance(tolerance) {
  // Edge e owns two slots: 2e for its start and 2e + 1 for its end, so edge 3 has slots 6 and 7.
  // Unused edges keep their slots, which lets s / 2 give the edge and s % 2 the side everywhere.
  const std::size_t slots = 2 * static_cast<std::size_t>(edges.Size());
  _parent.resize(slots);
  for (std::size_t i = 0; i < slots; ++i)
    _parent[i] = static_cast<int>(i);
  _vertices.resize(slots);
  // Holds the first slot met for each modeler vertex. Later ends naming the same object join that
  // slot however far apart the points lie.
  std::map<const QORBaseUnknown*, int> byVertex;
  for (int e = 0; e < edges.Size(); ++e) {
    if (!used[static_cast<std::size_t>(e)])
      continue;
    const QORM2Geometry::EdgeGeometry& g = edges.Geometry(e);
    // An edge that shrinks to a point or closes on itself has one vertex at both ends.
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
  // Runs last, over the ends of used edges, and adds to the unions already made by identity.
  UnionByPosition();
}

void QORM2VertexPool::Union(int a, int b) {
  a = Find(a);
  b = Find(b);
  // The smaller root wins, so a set is always represented by its lowest slot: joining roots 7 and
  // 2 sets the parent of 7 to 2.
  if (a != b)
    _parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
}

// Makes the vertex of a slot's set on first request and returns the same one afterwards, which is
// how edges come to share it. The slot must belong to a used edge, because only those are grouped
// and the mean point needs at least one member.
TopoDS_Vertex QORM2VertexPool::VertexOf(int slot) {
  const int root = Find(slot);
  // A reference into the cache, so MakeVertex below fills the entry of the root itself.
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
  // The vertex sits at the mean of its ends, so no single edge decides the position: ends at x = 0
  // and x = 0.002 give 0.001.
  const gp_Pnt point(sum / static_cast<double>(members.size()));
  double tolerance = _tolerance;
  for (int s : members) {
    double given = -1.0;
    _edges.Edge(s / 2)->GetVertex(s % 2 == 0 ? -1 : 1, &given);
    // The initial -1 never passes this test, so an end without a tolerance of its own leaves the
    // value as it is. NaN and infinity are rejected too.
    if (std::isfinite(given) && given > tolerance)
      tolerance = given;
    // The tolerance grows until its sphere reaches every joined end, with one percent to spare for
    // rounding: an end 0.001 away asks for 0.00101. This matters for ends joined by identity or
    // through a chain, which can lie beyond the pool's tolerance.
    tolerance = std::max(tolerance, point.Distance(PointOf(s)) * 1.01);
  }
  BRep_Builder().MakeVertex(vertex, point, tolerance);
  return vertex;
}

int QORM2VertexPool::Find(int a) {
  while (_parent[static_cast<std::size_t>(a)] != a) {
    // Each step points a slot at its grandparent, which shortens later searches. With 6 -> 4 -> 2
    // -> 0, a search from 6 links 6 to 2, moves to 2 and then reaches 0.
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
  // The tolerance must be above zero, as the cell size divides the coordinates. With tolerance
  // 0.01 the cell is 0.02, so x = 0.019 and x = 0.021 fall in cells 0 and 1 and still meet through
  // the neighbour search.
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
    // A point that is not finite has no cell to convert to; its slot can be joined only by the
    // constructor's earlier unions.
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
    // Stored after the search, so a slot is compared only with earlier ones. Every slot is kept,
    // not one per set, so nearness chains: with tolerance 1, ends at 0, 0.9 and 1.8 become one
    // vertex although the outer two are 1.8 apart.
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
  if (shape.ShapeType() == type) {
    result.push_back(shape);
    return result;
  }
  TopTools_IndexedMapOfShape map;
  // The map ignores orientation, so an edge used forward and reversed by two faces comes out once,
  // as first met. Its indices start at 1.
  TopExp::MapShapes(shape, type, map);
  for (int i = 1; i <= map.Extent(); ++i)
    result.push_back(map(i));
  return result;
}

namespace {
// Indexed directly by TopAbs_ShapeEnum, so the order must stay that of the enumeration, from
// TopAbs_COMPOUND = 0 to TopAbs_SHAPE = 8.
constexpr const char* kShapeKinds[] = {"compound", "compsolid", "solid",  "shell", "face",
                                       "wire",     "edge",      "vertex", "shape"};

// The findings of a check, once each, as "<status> on a <kind>".
class FindingList {
public:
  void Note(const BRepCheck_ListOfStatus& statuses, TopAbs_ShapeEnum kind) {
    for (BRepCheck_ListIteratorOfListOfStatus it(statuses); it.More(); it.Next()) {
      if (it.Value() == BRepCheck_NoError)
        continue;
      std::ostringstream text;
      BRepCheck::Print(it.Value(), text);
      std::string line = text.str();
      // The kernel's printed status ends with a line break, which would split the joined text.
      while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
      line += std::string(" on a ") + kShapeKinds[kind];
      if (std::find(_lines.begin(), _lines.end(), line) == _lines.end())
        _lines.push_back(line);
    }
  }
  void NoteOn(const Handle(BRepCheck_Result) & result, const TopoDS_Shape& context,
              TopAbs_ShapeEnum kind) {
    // Statuses exist only for a context already examined through InContext; the test keeps the
    // lookup from failing on any other.
    if (result->IsStatusOnShape(context))
      Note(result->StatusOnShape(context), kind);
  }
  std::string Text() const {
    std::string text;
    for (const std::string& line : _lines)
      text += (text.empty() ? "" : ", ") + line;
    return text;
  }

private:
  std::vector<std::string> _lines;
};

// An edge finding that keeps the analyser from going on to the face's wires.
bool StopsTheWires(const BRepCheck_ListOfStatus& statuses) {
  for (BRepCheck_ListIteratorOfListOfStatus it(statuses); it.More(); it.Next())
    if (it.Value() == BRepCheck_NoCurveOnSurface || it.Value() == BRepCheck_InvalidCurveOnSurface ||
        it.Value() == BRepCheck_InvalidRange || it.Value() == BRepCheck_InvalidCurveOnClosedSurface)
      return true;
  return false;
}
} // namespace

// Keeps the results for edges and vertices across calls, so an edge shared by two faces is checked
// by itself only once. The keys ignore orientation, and each further face is added to the same
// result as another context.
struct QORM2FaceCheck::Results {
  NCollection_DataMap<TopoDS_Shape, Handle(BRepCheck_Edge), TopTools_ShapeMapHasher> edges;
  NCollection_DataMap<TopoDS_Shape, Handle(BRepCheck_Vertex), TopTools_ShapeMapHasher> vertices;

  Handle(BRepCheck_Vertex) Vertex(const TopoDS_Shape& vertex) {
    if (const Handle(BRepCheck_Vertex)* known = vertices.Seek(vertex))
      return *known;
    Handle(BRepCheck_Vertex) result = new BRepCheck_Vertex(TopoDS::Vertex(vertex));
    vertices.Bind(vertex, result);
    return result;
  }
  // The edge alone, with its vertices on it.
  Handle(BRepCheck_Edge) Edge(const TopoDS_Shape& edge) {
    if (const Handle(BRepCheck_Edge)* known = edges.Seek(edge))
      return *known;
    Handle(BRepCheck_Edge) result = new BRepCheck_Edge(TopoDS::Edge(edge));
    result->GeometricControls(Standard_True);
    // Examines each vertex against this edge while the edge is first checked; Findings later reads
    // those statuses back with the edge as context.
    for (TopoDS_Iterator vertex(edge); vertex.More(); vertex.Next())
      Vertex(vertex.Value())->InContext(edge);
    edges.Bind(edge, result);
    return result;
  }
};

QORM2FaceCheck::QORM2FaceCheck() : _results(std::make_unique<Results>()) {}

// Defined here, where Results is complete, because the unique_ptr has to delete it.
QORM2FaceCheck::~QORM2FaceCheck() = default;

// Goes from edges to vertices, then wires, then the face, and returns the distinct findings joined
// by commas; an empty string means none were found.
std::string QORM2FaceCheck::Findings(const TopoDS_Face& face) {
  try {
    FindingList found;
    TopTools_IndexedMapOfShape edges, vertices;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
    bool wires = true;
    for (int i = 1; i <= edges.Extent(); ++i) {
      Handle(BRepCheck_Edge) edge = _results->Edge(edges(i));
      found.Note(edge->Status(), TopAbs_EDGE);
      for (TopoDS_Iterator vertex(edges(i)); vertex.More(); vertex.Next())
        found.NoteOn(_results->Vertex(vertex.Value()), edges(i), TopAbs_VERTEX);
      edge->InContext(face);
      if (edge->IsStatusOnShape(face)) {
        found.Note(edge->StatusOnShape(face), TopAbs_EDGE);
        // Once one edge clears the flag it stays cleared, but the remaining edges are still
        // checked and reported.
        wires = wires && !StopsTheWires(edge->StatusOnShape(face));
      }
    }
    for (int i = 1; i <= vertices.Extent(); ++i) {
      Handle(BRepCheck_Vertex) vertex = _results->Vertex(vertices(i));
      found.Note(vertex->Status(), TopAbs_VERTEX);
      vertex->InContext(face);
      found.NoteOn(vertex, face, TopAbs_VERTEX);
    }
    Handle(BRepCheck_Face) faceCheck = new BRepCheck_Face(face);
    faceCheck->GeometricControls(Standard_True);
    if (wires) {
      for (TopoDS_Iterator wire(face); wire.More(); wire.Next()) {
        // A face can also hold vertices directly, and the cast to a wire would fail on them.
        if (wire.Value().ShapeType() != TopAbs_WIRE)
          continue;
        Handle(BRepCheck_Wire) wireCheck = new BRepCheck_Wire(TopoDS::Wire(wire.Value()));
        wireCheck->GeometricControls(Standard_True);
        found.Note(wireCheck->Status(), TopAbs_WIRE);
        wireCheck->InContext(face);
        found.NoteOn(wireCheck, face, TopAbs_WIRE);
      }
      // Each step relies on the one before: nesting means little for wires that cross, and
      // orientation needs the nesting. Standard_True records the result in the face's own
      // statuses, which are read below.
      if (faceCheck->IntersectWires(Standard_True) == BRepCheck_NoError &&
          faceCheck->ClassifyWires(Standard_True) == BRepCheck_NoError)
        faceCheck->OrientationOfWires(Standard_True);
    } else {
      // Leaves a status on the face, so the text names the face as well as the edge that stopped
      // the wire checks.
      faceCheck->SetUnorientable();
    }
    found.Note(faceCheck->Status(), TopAbs_FACE);
    return found.Text();
  } catch (const Standard_Failure& failure) {
    // A kernel exception becomes a finding of its own, replacing those gathered so far for this
    // face.
    return std::string("the kernel's checker failed on it: ") + failure.GetMessageString();
  }
}

// The checker lives for this call only; to reuse results over faces that share edges, keep one
// QORM2FaceCheck and call Findings on it.
std::string QORM2CheckFace(const TopoDS_Face& face) { return QORM2FaceCheck().Findings(face); }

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
  // The result can be a compound of shells when the faces do not form a single one, hence the
  // general return type.
  return fix.Shape();
}
} // namespace

// Handles a shell or the direct children of a compound; solids and shells nested deeper pass
// through as they are. The shape must not be null, since its type is read at once.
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
  // Without a change the original compound is returned, so its identity is kept. The iterator has
  // already applied the compound's location and orientation to the pieces, so a rebuilt one stays
  // in place.
  return changed ? TopoDS_Shape(QORM2CompoundOf(pieces)) : shape;
}
