// Shell recovery on a closed box shell subdivided into N unit squares (the box [0, k]^3, N = 6k^2:
// k = 13 and 41, 1,014 and 10,086 faces, shared vertices and edges), imported through the shell
// importer's Create with QORDXNoM2Y7Merge in the environment, so that no shell transfer runs and
// every face is rebuilt alone and then joined; next to the kernel's BRepBuilderAPI_Sewing of the
// same squares (BRepBuilderAPI_MakeFace on the same planes and polygons) followed by
// BRepBuilderAPI_MakeSolid, measured in the same run. Reports the ratio recovery time / kernel
// time. A result that is not one closed shell of N faces stops the benchmark: a fast wrong result
// does not count. Run by hand: QORDXNoM2Y7Merge=1 build/bin/QORShellRecoveryBenchmark.
#include "QORPartImportedElementTestSupport.h"

#include "QORBodyCounts.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVertex.h"
#include "QORIExchangeElement.h"
#include "QORPartImportedShell.h"
#include "QORPartSettings.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

using namespace paxdrel_import_test;

namespace {

// The engine's confusion tolerance at the resolution 0.001.
constexpr double kConfusion = 0.1;

// A side of the box: its origin, its square directions u and v (u x v the outward normal).
struct Side {
  std::array<int, 3> origin;
  std::array<int, 3> u;
  std::array<int, 3> v;
};

std::vector<Side> Sides(int k) {
  return {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, k}, {1, 0, 0}, {0, 1, 0}},
          {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, k, 0}, {0, 0, 1}, {1, 0, 0}},
          {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{k, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

// The four corners of square (i, j) of side, counter-clockwise about its outward normal.
std::array<std::array<int, 3>, 4> Corners(const Side& side, int i, int j) {
  std::array<std::array<int, 3>, 4> corners;
  const int steps[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
  for (int c = 0; c < 4; ++c)
    for (int d = 0; d < 3; ++d)
      corners[c][d] = side.origin[d] + steps[c][0] * side.u[d] + steps[c][1] * side.v[d];
  return corners;
}

QORMathVector Vector(const std::array<int, 3>& a) { return QORMathVector(a[0], a[1], a[2]); }
QORMathPoint Point(const std::array<int, 3>& a) { return QORMathPoint(a[0], a[1], a[2]); }

// The box as an exchange shell, vertices and edges shared.
QOR_var<QORExchangeModelShell> BoxShell(QORExchangeModel& model, int k) {
  std::map<std::array<int, 3>, QOR_var<QORExchangeModelVertex>> vertices;
  std::map<std::pair<std::array<int, 3>, std::array<int, 3>>, QOR_var<QORExchangeModelEdge>> edges;
  auto vertex = [&](const std::array<int, 3>& p) {
    QOR_var<QORExchangeModelVertex>& known = vertices[p];
    if (!known)
      known = QORExchangeModelBuilder::MakeVertex(model, Point(p));
    return known.Ptr();
  };
  auto shell = model.Make<QORExchangeModelShell>();
  for (const Side& side : Sides(k)) {
    const std::array<int, 3> n = {side.u[1] * side.v[2] - side.u[2] * side.v[1],
                                  side.u[2] * side.v[0] - side.u[0] * side.v[2],
                                  side.u[0] * side.v[1] - side.u[1] * side.v[0]};
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) {
        const auto corners = Corners(side, i, j);
        auto plane = model.Make<QORExchangeModelPlane>();
        if (!plane->SetPlane(Point(corners[0]), Vector(n), Vector(side.u)) ||
            !plane->SetRange(0, 0, 1, 1))
          return nullptr;
        std::vector<std::pair<QORExchangeModelEdge*, bool>> loop;
        for (int c = 0; c < 4; ++c) {
          const auto& a = corners[c];
          const auto& b = corners[(c + 1) % 4];
          const bool reversed = b < a;
          const auto key = reversed ? std::make_pair(b, a) : std::make_pair(a, b);
          QOR_var<QORExchangeModelEdge>& edge = edges[key];
          if (!edge)
            edge =
                QORExchangeModelBuilder::MakeLineEdge(model, vertex(key.first), vertex(key.second));
          loop.emplace_back(edge.Ptr(), reversed);
        }
        auto face = QORExchangeModelBuilder::MakePlanarFace(model, plane.Ptr(), loop);
        if (!face || !shell->AddFace(face.Ptr(), 1))
          return nullptr;
      }
  }
  shell->SetClosed(true);
  return shell;
}

// The same squares as kernel faces.
TopoDS_Compound KernelFaces(int k) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const Side& side : Sides(k))
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) {
        const auto c = Corners(side, i, j);
        auto p = [](const std::array<int, 3>& a) { return gp_Pnt(a[0], a[1], a[2]); };
        BRepBuilderAPI_MakePolygon square(p(c[0]), p(c[1]), p(c[2]), p(c[3]), Standard_True);
        builder.Add(compound, BRepBuilderAPI_MakeFace(square.Wire(), Standard_True).Face());
      }
  return compound;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ShellRecoveryBox(benchmark::State& state) {
  if (!QORPartSettings::Loaded()._ImportedShell.QORDXNoM2Y7Merge) {
    state.SkipWithError("run with QORDXNoM2Y7Merge=1 in the environment");
    return;
  }
  const int k = static_cast<int>(state.range(0));
  const int n = 6 * k * k;
  QORExchangeModel model;
  auto box = BoxShell(model, k);
  if (!box) {
    state.SkipWithError("no box");
    return;
  }
  const TopoDS_Compound faces = KernelFaces(k);
  double recovery = 0.0, kernel = 0.0;
  for (auto _ : state) {
    TestDocument document;
    document.engine->answerFromFactoryTable = true;
    auto* shell = new QORPartImportedShell;
    QORIExchangeElement_var importer(static_cast<QORBaseUnknown*>(shell));
    shell->Release();
    QORBaseUnknown_var input(box.Ptr());
    auto start = std::chrono::steady_clock::now();
    importer->Create(input, document.handle);
    const double elapsed = Seconds(start);
    recovery += elapsed;
    state.SetIterationTime(elapsed);

    if (document.engine->calls.size() != 1 || !document.engine->calls[0].body) {
      state.SkipWithError("the shell gave not one datum feature");
      break;
    }
    QORBody* body = dynamic_cast<QORBody*>(document.engine->calls[0].body.Ptr());
    const QORBodyCounts counts = QORCountBody(body);
    if (counts.shells != 1 || counts.faces != n || !body->GetDomain(1)->IsClosed()) {
      char text[160];
      std::snprintf(text, sizeof text, "wrong body: %d shells, %d faces", counts.shells,
                    counts.faces);
      state.SkipWithError(text);
      break;
    }

    start = std::chrono::steady_clock::now();
    BRepBuilderAPI_Sewing sew(kConfusion);
    sew.Add(faces);
    sew.Perform();
    TopExp_Explorer sewn(sew.SewedShape(), TopAbs_SHELL);
    BRepBuilderAPI_MakeSolid solid;
    if (sewn.More())
      solid.Add(TopoDS::Shell(sewn.Current()));
    benchmark::DoNotOptimize(solid.Solid());
    kernel += Seconds(start);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["faces"] = n;
  state.counters["recovery_ms"] = iterations > 0 ? 1e3 * recovery / iterations : 0;
  state.counters["kernel_ms"] = iterations > 0 ? 1e3 * kernel / iterations : 0;
  state.counters["recovery_over_kernel"] = kernel > 0 ? recovery / kernel : 0;
}
BENCHMARK(BM_ShellRecoveryBox)
    ->ArgName("k")
    ->Arg(13)
    ->Arg(41)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
