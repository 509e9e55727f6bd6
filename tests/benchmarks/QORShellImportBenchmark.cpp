// Import of a grid shell of n x n unit squares (n = 32, 100, 317: 1,024, 10,000 and 100,489
// faces, shared vertices and edges, every inner edge used once each way) through the shell
// importer's Create, from the exchange shell to the datum feature, next to the kernel's own
// sewing (BRepBuilderAPI_Sewing at the engine's confusion tolerance) of the same squares made as
// separate faces, measured in the same run. Reported per size and road (the face's 3D road by
// default, the p-curve road with GetModeImportPCurves 1): faces per second of both and the ratio
// import time / sewing time. A body that is not one open shell of n^2 faces, 2n(n + 1) edges
// and (n + 1)^2 vertices stops the benchmark: a fast wrong result does not count.
#include "QORPartImportedElementTestSupport.h"

#include "QORBodyCounts.h"
#include "QORDXImportGeomOptions.h"
#include "QORExchangeModelBuilder.h"
#include "QORIExchangeElement.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedShell.h"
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
#include <cstdio>
#include <cstring>

using namespace paxdrel_import_test;

namespace {

// The engine's confusion tolerance at the resolution 0.001.
constexpr double kConfusion = 0.1;

TopoDS_Compound KernelFaces(int n) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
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

// Whether the module's factory table has an importer for the interface named.
bool HasImporter(const char* interfaceName) {
  const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
  for (int i = 0; i < QORPartImportFactoryTable::kRowCount; ++i)
    if (std::strcmp(rows[i].interfaceName, interfaceName) == 0)
      return rows[i].factory != nullptr;
  return false;
}

void BM_ShellImportGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const short road = static_cast<short>(state.range(1));
  QORExchangeModel model;
  auto grid = QORExchangeModelBuilder::MakeGridShell(model, n, n);
  if (!grid) {
    state.SkipWithError("no grid");
    return;
  }
  const TopoDS_Compound faces = KernelFaces(n);
  double import = 0.0, sewing = 0.0;
  for (auto _ : state) {
    QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
    options->Unset();
    if (road == 1)
      options->SetModeImportPCurves(1);
    TestDocument document;
    document.engine->answerFromFactoryTable = true;
    auto* shell = new QORPartImportedShell;
    QORIExchangeElement_var importer(static_cast<QORBaseUnknown*>(shell));
    shell->Release();
    QORBaseUnknown_var input(grid.Ptr());
    auto start = std::chrono::steady_clock::now();
    importer->Create(input, document.handle);
    const double elapsed = Seconds(start);
    import += elapsed;
    state.SetIterationTime(elapsed);
    QORDXImportGeomOptions::DeleteInstance();

    if (document.engine->calls.size() != 1 || !document.engine->calls[0].body) {
      state.SkipWithError("the shell gave no datum feature");
      break;
    }
    const QORBodyCounts counts =
        QORCountBody(dynamic_cast<QORBody*>(document.engine->calls[0].body.Ptr()));
    if (counts.shells != 1 || counts.faces != n * n || counts.edges != 2 * n * (n + 1) ||
        counts.vertices != (n + 1) * (n + 1)) {
      char text[160];
      std::snprintf(text, sizeof text, "wrong body: %d shells, %d faces, %d edges, %d vertices",
                    counts.shells, counts.faces, counts.edges, counts.vertices);
      state.SkipWithError(text);
      break;
    }

    start = std::chrono::steady_clock::now();
    BRepBuilderAPI_Sewing sew(kConfusion);
    sew.Add(faces);
    sew.Perform();
    sewing += Seconds(start);
    benchmark::DoNotOptimize(sew.SewedShape());
  }
  const double iterations = static_cast<double>(state.iterations());
  const double count = double(n) * n;
  state.counters["faces"] = count;
  state.counters["import_faces_per_s"] = import > 0 ? count * iterations / import : 0;
  state.counters["sewing_faces_per_s"] = sewing > 0 ? count * iterations / sewing : 0;
  state.counters["import_over_sewing"] = sewing > 0 ? import / sewing : 0;
  state.counters["import_us_per_face"] = iterations > 0 ? 1e6 * import / (count * iterations) : 0;
  state.SetLabel(road == 1 ? "p-curve road" : "face 3D road");
}
BENCHMARK(BM_ShellImportGrid)
    ->ArgNames({"n", "pcurve_road"})
    ->Args({32, 0})
    ->Args({100, 0})
    ->Args({317, 0})
    ->Args({32, 1})
    ->Args({100, 1})
    ->Args({317, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  for (const char* name : {"QORIExchangeLine", "QORIExchangePlane", "QORIExchangePLine"})
    std::printf("%s: %s importer\n", name, HasImporter(name) ? "the module's" : "no");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
