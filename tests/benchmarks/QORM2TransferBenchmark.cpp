// Transfer of a grid of 10,000 planar M2 faces into one sewn shell, in faces per second, next to
// the kernel's own sewing (BRepBuilderAPI_Sewing) of the same faces measured in the same run, and
// the ratio of the two times.
#include "QORBody.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Face.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Shell.h"
#include "QORDXM2Surface.h"
#include "QORDXM2SurfaceImporter.h"
#include "QORGeoFactory.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 100; // 100 x 100 faces
constexpr double kConfusion = 0.1;

class OnePatch : public QORDXM2SurfaceImporter {
public:
  explicit OnePatch(QORSurface* patch) : _patch(patch) {}
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override {
    surfaces.Append(_patch);
    nbU = 1;
    nbV = 1;
  }

private:
  QORSurface* _patch;
};

// The grid as an importer hands it over: one plane patch per face, one M2 loop of four M2 edges,
// each edge with its p-line on the face. With shared edges a grid side between two faces is one
// M2 edge with two p-curves; without, each face has its own four (the engine sews them).
struct M2Grid {
  M2Grid(QORGeoFactory* container, bool shared)
      : engine(std::make_unique<QORDXM2Engine>(container, 0.001, kConfusion)) {
    shell = new QORDXM2Shell(engine.get(), 1);
    std::map<std::pair<int, int>, QORDXM2Edge*> horizontal, vertical;
    unsigned int id = 100;
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        QORPlane* plane = container->CreatePlane(
            QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
        plane->SetLimits(QORSurLimits(i, j, i + 1, j + 1));
        importers.push_back(std::make_unique<OnePatch>(plane));
        QORDXM2Surface* surface = new QORDXM2Surface(importers.back().get(), engine.get(), 0);
        QORDXM2Face* face = new QORDXM2Face(nullptr, engine.get(), id++);
        face->SetSurface(surface, 1);
        QORDXM2Loop* loop = new QORDXM2Loop(nullptr, engine.get(), face, 0);
        // Horizontal edges run +u, vertical ones +v; the loop goes round counter-clockwise.
        auto side = [&](std::map<std::pair<int, int>, QORDXM2Edge*>& table, int a, int b,
                        QORSurParam from, QORSurParam to, short sense) {
          QORDXM2Edge*& edge = table[{a, b}];
          if (!shared || !edge)
            edge = new QORDXM2Edge(engine.get(), id++);
          QORListPtrQORPCurve pieces;
          pieces.Append(container->CreatePLine(from, to, plane));
          edge->AddPCurve(new QORDXM2PCurve(&pieces, engine.get(), 0), 1);
          loop->AddEdge(edge, sense);
        };
        side(horizontal, i, j, QORSurParam(i, j), QORSurParam(i + 1, j), 1);
        side(vertical, i + 1, j, QORSurParam(i + 1, j), QORSurParam(i + 1, j + 1), 1);
        side(horizontal, i, j + 1, QORSurParam(i, j + 1), QORSurParam(i + 1, j + 1), -1);
        side(vertical, i, j, QORSurParam(i, j), QORSurParam(i, j + 1), -1);
        face->AddLoop(loop);
        shell->AddFace(face, 1);
      }
  }
  ~M2Grid() {
    engine.reset();
    importers.clear();
  }
  std::unique_ptr<QORDXM2Engine> engine;
  std::vector<std::unique_ptr<OnePatch>> importers;
  QORDXM2Shell* shell = nullptr;
};

// The same faces for the kernel alone: each a square face on edges of its own.
TopoDS_Compound KernelFaces() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      BRepBuilderAPI_MakePolygon square(gp_Pnt(i, j, 0), gp_Pnt(i + 1, j, 0),
                                        gp_Pnt(i + 1, j + 1, 0), gp_Pnt(i, j + 1, 0),
                                        Standard_True);
      builder.Add(compound, BRepBuilderAPI_MakeFace(square.Wire(), Standard_True).Face());
    }
  return compound;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

void BM_M2TransferGrid(benchmark::State& state) {
  const bool shared = state.range(0) != 0;
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  M2Grid grid(container, shared);
  const TopoDS_Compound faces = KernelFaces();
  double transfer = 0, sewing = 0;
  int made = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    QORBody* body = grid.engine->Transfer(grid.shell);
    const double elapsed = Seconds(start);
    transfer += elapsed;
    state.SetIterationTime(elapsed);
    if (!body || CountOf(QORKernelOf(body)->shape, TopAbs_SHELL) != 1) {
      state.SkipWithError("the transfer did not give one shell");
      break;
    }
    made = CountOf(QORKernelOf(body)->shape, TopAbs_FACE);
    container->Remove(body);

    start = std::chrono::steady_clock::now();
    BRepBuilderAPI_Sewing sew(kConfusion);
    sew.Add(faces);
    sew.Perform();
    sewing += Seconds(start);
    benchmark::DoNotOptimize(sew.SewedShape());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["faces"] = made;
  state.counters["m2_faces_per_s"] = transfer > 0 ? made * iterations / transfer : 0;
  state.counters["occt_sewing_faces_per_s"] = sewing > 0 ? kSide * kSide * iterations / sewing : 0;
  // The transfer's time over the kernel's sewing of the same faces, in the same run (the goal is
  // at most 1.2 for unshared edges).
  state.counters["m2_time_over_sewing"] = sewing > 0 ? transfer / sewing : 0;
}
BENCHMARK(BM_M2TransferGrid)
    ->ArgName("shared_edges")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
