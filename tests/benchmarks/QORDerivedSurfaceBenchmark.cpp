// Surfaces made on other geometry, next to the kernel's own construction in the same run, with
// the ratio of the two times:
// - the offset operator on a 10 x 10-span bicubic patch against GeomConvert_ApproxSurface of the
//   same Geom_OffsetSurface at the same tolerance (goal: at most 1.3, the operator adding its
//   fold and deviation grids);
// - the ruled surface importer's CreateC2 on two 100-span cubic profiles against GeomFill::Surface
//   of the same two curves (goal: at most 2.0).
// Run by hand: build/bin/QORDerivedSurfaceBenchmark.
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelRuledSurface.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORKnotVector.h"
#include "QORNurbsSurface.h"
#include "QOROffsetOperator.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedRuledSurface.h"
#include "QORSurface.h"

#include <GeomConvert_ApproxSurface.hxx>
#include <GeomFill.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Both comparisons prepare the same shape twice, once for the modeler or the exchange model and
// once for the kernel, before the first iteration. Each iteration then times the modeler's side,
// checks its outcome, and times the kernel's side on the same input. The two sides share the
// height function or the profile poles, so a change to the shape reaches both. Only the modeler's
// side is reported as benchmark time; the kernel's time enters through the ratio counter.
constexpr int kSpans = 10;
constexpr int kProfileSpans = 100;
// Serves both as the resolution of the modeler's container and as the tolerance of the kernel's
// approximation, which keeps the two offsets comparable.
constexpr double kTolerance = 0.001;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Gives the heights of the poles, not of surface points: the spline follows its inner poles
// without passing through them. Both patches sample it at the same places.
double Height(double x, double y) { return 0.4 * std::sin(0.5 * x) * std::cos(0.3 * y); }

// The waved bicubic patch of kSpans spans each way over [0, 10]^2, as the kernel holds it.
Handle(Geom_BSplineSurface) KernelPatch() {
  // A clamped cubic with simple inner knots has spans + 3 poles: 13 here, matching the
  // multiplicities 4 + 9 * 1 + 4 = 17 = 13 + 3 + 1.
  const int n = kSpans + 3;
  TColgp_Array2OfPnt poles(1, n, 1, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      // Indices start at 1, so i = 1 gives x = 0 and i = 13 gives x = 10.
      const double x = 10.0 * (i - 1) / (n - 1), y = 10.0 * (j - 1) / (n - 1);
      poles.SetValue(i, j, gp_Pnt(x, y, Height(x, y)));
    }
  TColStd_Array1OfReal knots(1, kSpans + 1);
  TColStd_Array1OfInteger mults(1, kSpans + 1);
  for (int k = 0; k <= kSpans; ++k) {
    knots.SetValue(k + 1, 10.0 * k / kSpans);
    mults.SetValue(k + 1, k == 0 || k == kSpans ? 4 : 1);
  }
  // The same knots and multiplicities serve U and V, as the patch has equal spans both ways.
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

// The same patch as a modeler NURBS surface of container.
QORSurface* ModelerPatch(QORGeoFactory* container) {
  const int n = kSpans + 3;
  std::vector<double> knots;
  std::vector<int> mults;
  for (int k = 0; k <= kSpans; ++k) {
    knots.push_back(10.0 * k / kSpans);
    mults.push_back(k == 0 || k == kSpans ? 4 : 1);
  }
  const QORKnotVector kv(3, false, kSpans + 1, knots.data(), mults.data());
  std::vector<QORMathPoint> poles;
  // Here j runs fastest, so pole (i, j) is entry i * 13 + j and x grows with the slower index. The
  // positions are those of KernelPatch, counted from 0.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x = 10.0 * i / (n - 1), y = 10.0 * j / (n - 1);
      poles.emplace_back(x, y, Height(x, y));
    }
  return container->CreateNurbsSurface(kv, kv, poles.data(), nullptr, n, n);
}

void BM_OffsetOperatorNextToTheKernel(benchmark::State& state) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, nullptr, kTolerance));
  QORSurface* basis = ModelerPatch(container.Ptr());
  const Handle(Geom_BSplineSurface) kernelBasis = KernelPatch();
  if (!basis) {
    state.SkipWithError("the basis patch was refused");
    return;
  }
  double operating = 0, kernel = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // The measured part covers the operator's whole life: creation, run, fetching the result and
    // removal. The result is fetched first because the operator is not to be used after Remove.
    QOROffsetOperator* op = QORCreateOffsetOperator(container.Ptr(), nullptr, basis, 1.5,
                                                    QORSurLimits());
    const int code = op->Run();
    QORSurface* result = op->GetResult();
    op->Remove();
    const double elapsed = Seconds(start);
    operating += elapsed;
    state.SetIterationTime(elapsed);
    if (code != QORRunOk) {
      state.SkipWithError("the offset failed");
      break;
    }
    // Taken out of the container after the clock has stopped, so results do not pile up from one
    // iteration to the next.
    container->Remove(result);

    start = std::chrono::steady_clock::now();
    Handle(Geom_OffsetSurface) offset = new Geom_OffsetSurface(kernelBasis, 1.5);
    // Geom_OffsetSurface merely describes the offset; the work is in this approximation. It asks
    // for C2 both ways, with degrees up to 9 and at most 100 segments.
    GeomConvert_ApproxSurface approx(offset, kTolerance, GeomAbs_C2, GeomAbs_C2, 9, 9, 100, 0);
    benchmark::DoNotOptimize(approx.HasResult());
    kernel += Seconds(start);
  }
  state.counters["operator_over_kernel"] = kernel > 0 ? operating / kernel : 0;
}
BENCHMARK(BM_OffsetOperatorNextToTheKernel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The poles of a profile of kProfileSpans spans from x = 0 to x = 100 at height z.
std::vector<QORMathPoint> ProfilePoles(double z) {
  std::vector<QORMathPoint> poles;
  // 100 spans need 103 poles, so i = 102 reaches x = 100. A height of 5 also moves y by 0.5, so
  // the second profile is not just the first one lifted.
  const int n = kProfileSpans + 3;
  for (int i = 0; i < n; ++i)
    poles.emplace_back(100.0 * i / (n - 1), std::sin(0.3 * i) + 0.1 * z, z);
  return poles;
}

std::vector<double> ProfileKnots() {
  // Three zeros here and the loop's own 0 make the fourfold start knot; the end is completed in
  // the same way. The total is 3 + 101 + 3 = 107 = 103 + 3 + 1.
  std::vector<double> knots{0, 0, 0};
  for (int k = 0; k <= kProfileSpans; ++k)
    knots.push_back(k);
  knots.insert(knots.end(), {double(kProfileSpans), double(kProfileSpans), double(kProfileSpans)});
  return knots;
}

// The kernel's form of the same profile: the poles come from ProfilePoles, while the knots are
// given as distinct values with multiplicities 4, 1, ..., 1, 4, equal to ProfileKnots written out.
Handle(Geom_BSplineCurve) KernelProfile(double z) {
  const std::vector<QORMathPoint> poles = ProfilePoles(z);
  TColgp_Array1OfPnt array(1, static_cast<int>(poles.size()));
  for (size_t i = 0; i < poles.size(); ++i)
    array.SetValue(static_cast<int>(i) + 1,
                   gp_Pnt(poles[i].GetX(), poles[i].GetY(), poles[i].GetZ()));
  TColStd_Array1OfReal knots(1, kProfileSpans + 1);
  TColStd_Array1OfInteger mults(1, kProfileSpans + 1);
  for (int k = 0; k <= kProfileSpans; ++k) {
    knots.SetValue(k + 1, k);
    mults.SetValue(k + 1, k == 0 || k == kProfileSpans ? 4 : 1);
  }
  return new Geom_BSplineCurve(array, knots, mults, 3);
}

void BM_RuledImporterNextToTheKernel(benchmark::State& state) {
  QORExchangeModel model;
  QOR_var<QORExchangeModelBSplineCurve> first = model.Make<QORExchangeModelBSplineCurve>();
  QOR_var<QORExchangeModelBSplineCurve> second = model.Make<QORExchangeModelBSplineCurve>();
  QOR_var<QORExchangeModelRuledSurface> ruled = model.Make<QORExchangeModelRuledSurface>();
  // The order matters: the ruled surface is set only once both profiles have been accepted, since
  // the first refusal stops the chain.
  if (!first->SetBSpline(3, ProfilePoles(0), ProfileKnots()) ||
      !second->SetBSpline(3, ProfilePoles(5), ProfileKnots()) ||
      !ruled->SetRuled(first.Ptr(), second.Ptr(), false)) {
    state.SkipWithError("the exchange profiles were refused");
    return;
  }
  const Handle(Geom_BSplineCurve) a = KernelProfile(0), b = KernelProfile(5);
  double importing = 0, kernel = 0;
  for (auto _ : state) {
    paxdrel_import_test::TestDocument document;
    document.engine->answerFromFactoryTable = true;
    QORIExchangeElement_var element = CreateImportedRuledSurfaceInstance();
    auto* importer = dynamic_cast<QORPartImportedRuledSurface*>(element.GetImpl());
    QORBaseUnknown_var input(ruled.Ptr());
    // CreateC2 takes only its outputs, so the surface and engine must be handed over first. This
    // happens before the clock starts and is not measured.
    importer->PutSurfaceAndInterface(input, document.engine);
    QORListPtrQORSurface surfaces;
    int nbU = 0, nbV = 0;
    auto start = std::chrono::steady_clock::now();
    importer->CreateC2(surfaces, nbU, nbV);
    const double elapsed = Seconds(start);
    importing += elapsed;
    state.SetIterationTime(elapsed);
    // One patch is expected because every inner knot of the cubic profiles is simple: they are C2
    // throughout and offer no place to cut. The list is new in each iteration, so earlier patches
    // are not counted.
    if (surfaces.Size() != 1) {
      state.SkipWithError("the ruled surface did not give one patch");
      break;
    }

    start = std::chrono::steady_clock::now();
    // Builds the ruled surface between the two curves, which were made before the loop, so only
    // the filling is timed.
    Handle(Geom_Surface) surface = GeomFill::Surface(a, b);
    benchmark::DoNotOptimize(surface);
    kernel += Seconds(start);
  }
  state.counters["importer_over_kernel"] = kernel > 0 ? importing / kernel : 0;
}
BENCHMARK(BM_RuledImporterNextToTheKernel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
