// The B-spline surface importer next to the kernel's direct construction of the same results:
// 10,000 exchange bicubic surfaces of 8 x 8 poles with one doubled U knot (2 x 1 patches each)
// through CreateM2Y7 on one M2 engine, against building each Geom_BSplineSurface from the same
// arrays and cutting it at its C2 breaks (GeomConvert_BSplineSurfaceKnotSplitting,
// Geom_BSplineSurface::Segment), in the same run, with the ratio of the two times (the goal is
// at most 1.5). BM_ImportWithoutQualityCheck runs the import with QORDXNurbsQuality = 0.
#include "QORDXM2Engine.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedBSplineSurface.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartSettings.h"

#include <GeomConvert_BSplineSurfaceKnotSplitting.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// Before any timing starts, every exchange surface is built once and its pole net is kept beside
// it. Each iteration then imports all surfaces into a fresh document and afterwards sends the same
// nets through the kernel. Only the import loop is reported as the benchmark's time; kernel time
// is summed separately and appears in the counters alone. An import total that is not two patches
// per surface ends the run with an error.
constexpr int kSurfaces = 10000;
// Tied to the knot lists below: with degree 3 each must hold 8 + 3 + 1 = 12 values, so changing
// this count means rewriting both.
constexpr int kPoles = 8;

// Written-out knots for 8 poles each way: U with its knot 2 doubled (C1 there), V C2 throughout.
const std::vector<double> kKnotsU = {0, 0, 0, 0, 1, 2, 2, 3, 4, 4, 4, 4};
// Five spans with simple inner knots, so V has no C2 break and the patch count comes from U alone.
const std::vector<double> kKnotsV = {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5};

// The poles of surface k, the U index fastest.
std::vector<QORMathPoint> Poles(int k) {
  std::vector<QORMathPoint> poles;
  const double shift = 0.001 * k;
  // The row index j is the outer loop, so pole (i, j) lands at j * 8 + i, the place KernelRoad
  // reads it from.
  for (int j = 0; j < kPoles; ++j)
    for (int i = 0; i < kPoles; ++i)
      poles.emplace_back(i + shift, j, 0.1 * (i - 3.5) * (i - 3.5) - 0.05 * j * j + shift);
  return poles;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The kernel's direct road: the surface from the same arrays, cut at its C2 breaks.
void KernelRoad(const std::vector<QORMathPoint>& poles) {
  TColgp_Array2OfPnt net(1, kPoles, 1, kPoles);
  for (int j = 0; j < kPoles; ++j)
    for (int i = 0; i < kPoles; ++i) {
      // The list counts from 0 and the kernel's net from 1: i = 3, j = 2 reads entry 19 and fills
      // pole (4, 3).
      const QORMathPoint& p = poles[static_cast<size_t>(j) * kPoles + i];
      net.SetValue(i + 1, j + 1, gp_Pnt(p.GetX(), p.GetY(), p.GetZ()));
    }
  // Collapses a written-out knot list into distinct values and multiplicities. kKnotsU becomes 0,
  // 1, 2, 3, 4 with 4, 1, 2, 1, 4. Exact comparison is enough because repeated knots are the same
  // literals. The arrays can only be sized after the count, so they are allocated here and the
  // caller must delete them.
  auto distinct = [](const std::vector<double>& flat, TColStd_Array1OfReal*& values,
                     TColStd_Array1OfInteger*& mults) {
    std::vector<double> v;
    std::vector<int> m;
    for (double x : flat)
      if (!v.empty() && v.back() == x)
        ++m.back();
      else {
        v.push_back(x);
        m.push_back(1);
      }
    values = new TColStd_Array1OfReal(1, static_cast<int>(v.size()));
    mults = new TColStd_Array1OfInteger(1, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) {
      values->SetValue(static_cast<int>(i) + 1, v[i]);
      mults->SetValue(static_cast<int>(i) + 1, m[i]);
    }
  };
  TColStd_Array1OfReal* uKnots = nullptr;
  TColStd_Array1OfReal* vKnots = nullptr;
  TColStd_Array1OfInteger* uMults = nullptr;
  TColStd_Array1OfInteger* vMults = nullptr;
  distinct(kKnotsU, uKnots, uMults);
  distinct(kKnotsV, vKnots, vMults);
  Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(net, *uKnots, *vKnots, *uMults, *vMults, 3, 3);
  // A cubic is only C1 at a double knot, so asking for C2 in both directions splits there. The
  // results are knot indices, ends included: 1, 3, 5 in U and 1, 6 in V, which makes 2 x 1
  // patches.
  GeomConvert_BSplineSurfaceKnotSplitting splitting(surface, 2, 2);
  TColStd_Array1OfInteger uSplits(1, splitting.NbUSplits());
  TColStd_Array1OfInteger vSplits(1, splitting.NbVSplits());
  splitting.Splitting(uSplits, vSplits);
  for (int i = 1; i < uSplits.Length(); ++i)
    for (int j = 1; j < vSplits.Length(); ++j) {
      // Segment trims a surface in place, so each patch starts from its own copy and the full
      // surface stays available for the next cut.
      Handle(Geom_BSplineSurface) patch = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
      patch->Segment(surface->UKnot(uSplits(i)), surface->UKnot(uSplits(i + 1)),
                     surface->VKnot(vSplits(j)), surface->VKnot(vSplits(j + 1)));
      benchmark::DoNotOptimize(patch);
    }
  delete uKnots;
  delete vKnots;
  delete uMults;
  delete vMults;
}

void RunImport(benchmark::State& state) {
  QORExchangeModel model;
  std::vector<QOR_var<QORExchangeModelBSplineSurface>> inputs;
  std::vector<std::vector<QORMathPoint>> nets;
  for (int k = 0; k < kSurfaces; ++k) {
    // Kept for the kernel's turn, so that computing the poles falls outside both timings.
    nets.push_back(Poles(k));
    QOR_var<QORExchangeModelBSplineSurface> surface = model.Make<QORExchangeModelBSplineSurface>();
    if (!surface->SetBSpline(3, 3, kPoles, kPoles, nets.back(), kKnotsU, kKnotsV)) {
      state.SkipWithError("an exchange surface was refused");
      return;
    }
    inputs.push_back(surface);
  }
  double importing = 0, kernel = 0;
  for (auto _ : state) {
    paxdrel_import_test::TestDocument document;
    // Made before the clock starts, so the import time does not include creating the engine.
    document.engine->NewDXM2Engine();
    std::vector<QOR_var<QORPartImportedBSplineSurface>> importers;
    importers.reserve(inputs.size());
    int patches = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto& input : inputs) {
      QORIExchangeElement_var element = CreateImportedBSplineSurfaceInstance();
      QOR_var<QORPartImportedBSplineSurface> importer(
          dynamic_cast<QORPartImportedBSplineSurface*>(element.GetImpl()));
      QORBaseUnknown_var handle(input.Ptr());
      // A failed cast or import adds nothing to the sum, so it shows up in the check of the total
      // after the loop.
      if (importer && importer->CreateM2Y7(handle, document.engine))
        patches += importer->GetNbOfWorkingSurfaces();
      // Holding the importers until the end of the iteration keeps their final release out of the
      // measured time.
      importers.push_back(importer);
    }
    const double elapsed = Seconds(start);
    importing += elapsed;
    state.SetIterationTime(elapsed);
    if (patches != 2 * kSurfaces) {
      state.SkipWithError("a surface did not give its 2 x 1 patches");
      break;
    }

    start = std::chrono::steady_clock::now();
    for (const std::vector<QORMathPoint>& net : nets)
      KernelRoad(net);
    kernel += Seconds(start);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["imports_per_s"] = importing > 0 ? kSurfaces * iterations / importing : 0;
  state.counters["occt_constructions_per_s"] = kernel > 0 ? kSurfaces * iterations / kernel : 0;
  // Both sums cover the same iterations, so the ratio needs no scaling; it stays 0 when no kernel
  // time was measured.
  state.counters["import_time_over_construction"] = kernel > 0 ? importing / kernel : 0;
}

void BM_ImportBSplineSurfaces(benchmark::State& state) { RunImport(state); }
BENCHMARK(BM_ImportBSplineSurfaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportWithoutQualityCheck(benchmark::State& state) {
  // A reference into the shared settings, so the old value must be put back for whatever runs
  // later in this process. RunImport reports its errors through state and returns normally, so the
  // restoring line is still reached after them.
  int& quality = QORPartSettings::Mutable()._ImportedBSplineSurface.QORDXNurbsQuality;
  const int kept = quality;
  quality = 0;
  RunImport(state);
  quality = kept;
}
BENCHMARK(BM_ImportWithoutQualityCheck)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
