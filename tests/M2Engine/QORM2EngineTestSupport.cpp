// Test helpers of the M2 engine.
#include "QORM2EngineTestSupport.h"

#include "QORHRXChecker.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORMathVector.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORSurLimits.h"
#include "QORTopologyKernel.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace {
// Relative precision of the area integration, well below the 1e-6 the tests compare to.
constexpr double kAreaPrecision = 1e-9;
} // namespace

double QORM2FaceArea(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  // Without a precision the kernel integrates with a fixed number of points per edge and span,
  // which misses curved boundaries by about 0.5%; with one it refines until the relative error is
  // below it.
  BRepGProp::SurfaceProperties(shape, properties, kAreaPrecision);
  // The integration runs with unit density over the surface, so the mass it reports is the area.
  return properties.Mass();
}

double QORM2Area(const QORBody* body) {
  // NaN equals nothing and fails every tolerance comparison, so a test that measures a missing
  // body cannot pass by chance.
  if (!body)
    return std::nan("");
  return QORM2FaceArea(QORKernelOf(body)->shape);
}

namespace {
// Keeps every error the checker reports, with its rule and message.
// The geometric checks and the crossing-boundary rule are on.
class CollectingBehavior : public QORHRXCheckBehavior {
public:
  CollectingBehavior() : QORHRXCheckBehavior(QORHRXCheckGeometric) {
    AddHRXCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  }
  unsigned char CancelError(QORHRXCheck::Category, const QORIHRXObject*) const override {
    QORUnicodeString message;
    int rule = 0;
    GetCurrentErrorMsg(message, rule);
    report += "[rule " + std::to_string(rule) + "] " + message.ConvertToChar() + "\n";
    return 0;
  }
  // Mutable because CancelError is const yet appends to it; the text gathers over the whole run of
  // the checker.
  mutable std::string report;
};
} // namespace

bool QORM2IsValid(QORBody* body) { return QORM2CheckReport(body).empty(); }

// Runs the checker once with a collecting behavior. A non-zero error count never gives an empty
// string, even when no message was gathered, because QORM2IsValid takes an empty report to mean a
// valid body.
std::string QORM2CheckReport(QORBody* body) {
  CollectingBehavior behavior;
  const int errors = QORHRXChecker::Check(body, &behavior);
  if (errors == 0)
    return std::string();
  return behavior.report.empty() ? "invalid body" : behavior.report;
}

// A null body or one without domains counts as not closed; without that test the loop would find
// nothing open and answer true. Domains are numbered from 1.
bool QORM2IsClosed(const QORBody* body) {
  if (!body || body->GetNumberOfDomains() == 0)
    return false;
  for (int i = 1; i <= body->GetNumberOfDomains(); ++i)
    if (!body->GetDomain(i)->IsClosed())
      return false;
  return true;
}

// Appends to the caller's list without clearing it, and hands out the same patch pointers on each
// call.
void QORM2FakeSurfaceImporter::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  ++_calls;
  for (QORSurface* patch : _patches)
    surfaces.Append(patch);
  nbU = _nbU;
  nbV = _nbV;
}

// The container is declared before the engine in the class, so it already exists when the engine's
// initializer takes its raw pointer.
QORM2EngineTest::QORM2EngineTest()
    : _container(QORGeoFactory_var::Adopt(new QORGeoFactory(0.001))),
      _engine(std::make_unique<QORDXM2Engine>(_container.Ptr(), 0.001, 0.1)) {}

// The order matters: bodies are checked while the container still holds them, then the engine goes
// before the importers and container it was given as raw pointers, and the live-object count comes
// last.
void QORM2EngineTest::TearDown() {
  // Whatever a test transferred, no body the checker rejects was made.
  for (QORIHRXObject* root = _container->Next(nullptr); root; root = _container->Next(root))
    if (QORBody* body = dynamic_cast<QORBody*>(root)) {
      // An EXPECT rather than an ASSERT, so that each bad body is reported and the releases below
      // still run.
      EXPECT_EQ(QORM2CheckReport(body), "") << "a body in the container fails the checker";
    }
  _engine.reset();
  _importers.clear();
  _container.Reset();
  _live.ExpectBalanced();
}

QORDXM2Surface* QORM2EngineTest::Surface(std::vector<QORSurface*> patches, int nbU, int nbV,
                                         unsigned int id, QORMMMEngine* engine) {
  // The M2 surface gets a raw pointer, so the fixture owns the importer. Holding it through
  // unique_ptr keeps its address fixed when the vector grows.
  _importers.push_back(std::make_unique<QORM2FakeSurfaceImporter>(std::move(patches), nbU, nbV));
  return new QORDXM2Surface(_importers.back().get(), engine ? engine : Engine(), id);
}

std::vector<QORM2Failure> QORM2EngineTest::Failures() const {
  QORListPtr<QORMMMObject> objects;
  QORListPtr<QORMMMError> errors;
  QORListPtr<QORGeometry> geometries;
  const int count = Engine()->GetUnsuccessfullObjects(objects, errors, geometries);
  std::vector<QORM2Failure> failures;
  EXPECT_EQ(objects.Size(), count);
  EXPECT_EQ(errors.Size(), count);
  for (int i = 1; i <= count; ++i) {
    QORM2Failure failure;
    failure.object = objects[i];
    failure.catalog = errors[i]->GetMsgCatalog().ConvertToChar();
    failure.key = errors[i]->GetMsgId().ConvertToChar();
    failure.diagnostic = errors[i]->GetNLSDiagnostic().ConvertToChar();
    failures.push_back(failure);
    // The texts were copied into strings above, so the error object can go; the failure keeps only
    // a plain pointer to the M2 object.
    delete errors[i];
  }
  return failures;
}

int QORM2EngineTest::CellsOf(const QORMMMObject* object) {
  QORListPtrQORCell cells;
  return object->GetResultingCells(cells);
}

QORPlane* QORM2EngineTest::Plane(const QORMathPoint& origin, const QORMathVector& x,
                                 const QORMathVector& y, double u1, double v1, double u2,
                                 double v2) {
  QORPlane* plane = Container()->CreatePlane(QORMathPlane(origin, x, y));
  if (plane)
    plane->SetLimits(QORSurLimits(u1, v1, u2, v2));
  return plane;
}

namespace {
struct V3 {
  double x, y, z;
};
V3 Of(const QORMathPoint& p) { return {p.GetX(), p.GetY(), p.GetZ()}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must not be zero, as its length is the divisor.
V3 Unit(V3 a) {
  const double n = std::sqrt(Dot(a, a));
  return {a.x / n, a.y / n, a.z / n};
}
} // namespace

int QORM2PlanarModel::AddVertex(double x, double y, double z) {
  _vertices.emplace_back(x, y, z);
  return static_cast<int>(_vertices.size()) - 1;
}

// The smaller index comes first in the key, so (2, 5) and (5, 2) find the same edge. Edges made
// with shareEdges off are not recorded and give null here.
QORDXM2Edge* QORM2PlanarModel::Edge(int a, int b) const {
  auto it = _edges.find({std::min(a, b), std::max(a, b)});
  return it == _edges.end() ? nullptr : it->second;
}

QORDXM2Face* QORM2PlanarModel::AddFace(const std::vector<std::vector<int>>& loops, unsigned int id,
                                       bool closeLoops) {
  const std::vector<int>& outer = loops.front();
  // Newell's normal of the outer loop, the first side as the plane's first direction.
  V3 normal{0, 0, 0};
  // For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the third side contributes, (1 -
  // 0) * (1 + 1) = 2 in z: twice the area, pointing along +z. The outer loop therefore needs a
  // non-zero area.
  for (std::size_t k = 0; k < outer.size(); ++k) {
    const V3 a = Of(_vertices[static_cast<std::size_t>(outer[k])]);
    const V3 b = Of(_vertices[static_cast<std::size_t>(outer[(k + 1) % outer.size()])]);
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
  }
  normal = Unit(normal);
  const V3 origin = Of(_vertices[static_cast<std::size_t>(outer[0])]);
  const V3 x = Unit(Sub(Of(_vertices[static_cast<std::size_t>(outer[1])]), origin));
  // Normal cross x, in this order, makes x, y and the normal right-handed.
  const V3 y = Unit(Cross(normal, x));
  // Maps a vertex to plane parameters. As x and y are unit and orthogonal, two dot products
  // suffice, and the first outer vertex lands on (0, 0).
  auto uv = [&](int vertex) {
    const V3 d = Sub(Of(_vertices[static_cast<std::size_t>(vertex)]), origin);
    return QORSurParam(Dot(d, x), Dot(d, y));
  };
  // The box starts inverted so that the first vertex sets all four bounds.
  double u1 = 1e300, v1 = 1e300, u2 = -1e300, v2 = -1e300;
  for (const std::vector<int>& loop : loops)
    for (int vertex : loop) {
      const QORSurParam p = uv(vertex);
      u1 = std::min(u1, p.GetParamU());
      v1 = std::min(v1, p.GetParamV());
      u2 = std::max(u2, p.GetParamU());
      v2 = std::max(v2, p.GetParamV());
    }
  QORPlane* plane =
      _test.Plane(QORMathPoint(origin.x, origin.y, origin.z), QORMathVector(x.x, x.y, x.z),
                  QORMathVector(y.x, y.y, y.z), u1 - options.margin, v1 - options.margin,
                  u2 + options.margin, v2 + options.margin);
  QORDXM2Surface* surface = _test.Surface({plane}, 1, 1, 0, _engine);
  QORDXM2Face* face = new QORDXM2Face(nullptr, _engine, id);
  face->SetSurface(surface, 1);
  for (const std::vector<int>& vertices : loops) {
    QORDXM2Loop* loop = new QORDXM2Loop(nullptr, _engine, face, 0);
    // An open loop of 4 vertices gets 3 edges, so the wrap-around index below is not reached.
    const std::size_t sides = closeLoops ? vertices.size() : vertices.size() - 1;
    for (std::size_t k = 0; k < sides; ++k) {
      const int a = vertices[k], b = vertices[(k + 1) % vertices.size()];
      const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
      QORDXM2Edge* edge = options.shareEdges ? Edge(a, b) : nullptr;
      // The vertex the M2 edge starts from: a for a new edge, the recorded one for a shared edge.
      int start = a;
      if (edge) {
        start = _edgeStart[key];
      } else {
        edge = new QORDXM2Edge(_engine, _nextEdgeId++);
        if (options.shareEdges) {
          _edges[key] = edge;
          _edgeStart[key] = a;
        }
        if (!options.pcurves)
          edge->Set3DCurve(_container->CreateLine(_vertices[static_cast<std::size_t>(a)],
                                                  _vertices[static_cast<std::size_t>(b)]));
      }
      // If one face made the edge from 2 to 5 and another walks it from 5 to 2, start is 2 and a
      // is 5, giving -1.
      const int along = start == a ? 1 : -1;
      loop->AddEdge(edge, static_cast<short>(along));
      if (options.pcurves) {
        QORListPtrQORPCurve pieces;
        // Each use of the edge adds a p-line on this face's own plane. It runs from a to b, as the
        // loop does, so its sense against the edge equals the loop's.
        pieces.Append(_container->CreatePLine(uv(a), uv(b), plane));
        QORDXM2PCurve* pcurve = new QORDXM2PCurve(&pieces, _engine, 0, 0);
        edge->AddPCurve(pcurve, options.giveSenses ? along : 0);
      }
    }
    face->AddLoop(loop);
  }
  return face;
}

QORDXM2Shell* QORM2MakeCube(QORM2PlanarModel& model, QORDXM2Engine* engine, double size,
                            double dx) {
  int v[8];
  // The bits of k select the corner: k = 5 is binary 101, giving (dx + size, 0, size).
  for (int k = 0; k < 8; ++k)
    v[k] = model.AddVertex(dx + size * (k & 1), size * ((k >> 1) & 1), size * ((k >> 2) & 1));
  // Each side is listed counter-clockwise as seen from outside, so its Newell normal points
  // outwards and neighbouring sides walk their common edge in opposite directions.
  const std::vector<std::vector<int>> sides = {{v[0], v[2], v[3], v[1]}, {v[4], v[5], v[7], v[6]},
                                               {v[0], v[1], v[5], v[4]}, {v[2], v[6], v[7], v[3]},
                                               {v[0], v[4], v[6], v[2]}, {v[1], v[3], v[7], v[5]}};
  QORDXM2Shell* shell = new QORDXM2Shell(engine, 1);
  // The six faces take identifiers 11 to 16.
  unsigned int id = 11;
  for (const std::vector<int>& side : sides)
    shell->AddFace(model.AddFace({side}, id++), 1);
  return shell;
}
