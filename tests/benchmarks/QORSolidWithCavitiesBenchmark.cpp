// The volume importer's lump road on a cube of side 100 with 100 cubic cavities of side 5 (101
// closed shells, a 5 x 5 x 4 grid of voids): CreateHRXVolume copies every shell into one lump and
// completes the solid, next to the kernel's BRepBuilderAPI_MakeSolid with the same shells added,
// followed by ShapeFix_Solid, measured in the same run. Reports both times and the ratio lump
// road / kernel. A result that is not one valid solid of 101 shells and the expected volume stops
// the benchmark: a fast wrong result does not count.
#include "QORPartImportedElementTestSupport.h"

#include "QORPartImportedVolume.h"
#include "QORShell.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace paxdrel_import_test;

/// The benchmark's view of the volume importer's solid construction.
class QORPartImportedVolumeTestAccess {
public:
  static void CreateHRXVolume(QORPartImportedVolume& importer, QORPartInterface* engine,
                              QORListPtrQORShell& shells, QORBody*& body) {
    importer.CreateHRXVolume(engine, shells, body);
  }
};

namespace {

constexpr double kSide = 100.0;
constexpr double kCavity = 5.0;
constexpr double kExpectedVolume = kSide * kSide * kSide - 100 * kCavity * kCavity * kCavity;

/// The outer shell, then the cavities' shells, each as its box's shell (faces outwards).
std::vector<TopoDS_Shell> Shells() {
  std::vector<TopoDS_Shell> shells;
  auto shellOf = [](const TopoDS_Shape& box) {
    return TopoDS::Shell(TopExp_Explorer(box, TopAbs_SHELL).Current());
  };
  shells.push_back(shellOf(BRepPrimAPI_MakeBox(kSide, kSide, kSide).Shape()));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 4; ++k)
        shells.push_back(shellOf(BRepPrimAPI_MakeBox(gp_Pnt(10 + 18 * i, 10 + 18 * j, 10 + 22 * k),
                                                     kCavity, kCavity, kCavity)
                                     .Shape()));
  return shells;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool IsExpectedSolid(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape shells;
  TopExp::MapShapes(shape, TopAbs_SHELL, shells);
  GProp_GProps properties;
  BRepGProp::VolumeProperties(shape, properties);
  return shells.Extent() == 101 && BRepCheck_Analyzer(shape).IsValid() &&
         std::abs(properties.Mass() - kExpectedVolume) < 1e-6 * kExpectedVolume;
}

void BM_SolidWithCavities(benchmark::State& state) {
  const std::vector<TopoDS_Shell> shells = Shells();
  double lumpRoad = 0.0, kernel = 0.0;
  for (auto _ : state) {
    TestDocument document;
    QORGeoFactory* container = document.engine->Container();
    QORListPtrQORShell modelerShells;
    for (const TopoDS_Shell& shell : shells) {
      QORBody* body = QORMakeBodyFromShape(container, shell);
      modelerShells.Append(body ? dynamic_cast<QORShell*>(body->GetDomain(1)) : nullptr);
    }
    QORPartImportedVolume* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORBody* solid = nullptr;
    auto start = std::chrono::steady_clock::now();
    QORPartImportedVolumeTestAccess::CreateHRXVolume(*importer, document.engine, modelerShells,
                                                     solid);
    const double elapsed = Seconds(start);
    lumpRoad += elapsed;
    state.SetIterationTime(elapsed);
    if (!solid || !IsExpectedSolid(QORKernelOf(solid)->shape)) {
      state.SkipWithError("the lump road gave no valid solid of 101 shells");
      break;
    }

    start = std::chrono::steady_clock::now();
    BRepBuilderAPI_MakeSolid maker(shells.front());
    for (std::size_t i = 1; i < shells.size(); ++i)
      maker.Add(TopoDS::Shell(shells[i].Reversed()));
    ShapeFix_Solid fix(maker.Solid());
    fix.Perform();
    kernel += Seconds(start);
    if (!IsExpectedSolid(fix.Solid())) {
      state.SkipWithError("the kernel's reference is not the expected solid");
      break;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["lump_road_ms"] = iterations > 0 ? 1e3 * lumpRoad / iterations : 0;
  state.counters["kernel_ms"] = iterations > 0 ? 1e3 * kernel / iterations : 0;
  state.counters["lump_over_kernel"] = kernel > 0 ? lumpRoad / kernel : 0;
}
BENCHMARK(BM_SolidWithCavities)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
