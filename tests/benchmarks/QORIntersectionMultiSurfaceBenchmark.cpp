// The guided intersection operator on two single-patch bicubic B-spline surfaces crossing in one
// branch, next to the kernel's GeomAPI_IntSS of the same two surfaces in the same run, and the
// ratio of the two times (goal: at most 1.5; the operator adds the choice of the branch through
// the guiding points, its trimming and the check of its points against both supports).
#include "QORGeoFactory.h"
#include "QORIntersectionMultiSurface.h"
#include "QORMultiSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"

#include <GeomAPI_IntSS.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kRuns = 20;
constexpr int kPoles = 6;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A bicubic patch over [0, 4]^2: z = height(x, y) at its poles, or, with vertical, the wall
/// y = 2 + height(x, z) standing across the first one.
Handle(Geom_BSplineSurface) Patch(bool vertical) {
  TColStd_Array1OfReal knots(1, kPoles - 2);
  TColStd_Array1OfInteger mults(1, kPoles - 2);
  for (int i = 1; i <= kPoles - 2; ++i) {
    knots(i) = 4.0 * (i - 1) / (kPoles - 3);
    mults(i) = i == 1 || i == kPoles - 2 ? 4 : 1;
  }
  TColgp_Array2OfPnt poles(1, kPoles, 1, kPoles);
  for (int i = 1; i <= kPoles; ++i)
    for (int j = 1; j <= kPoles; ++j) {
      const double a = 4.0 * (i - 1) / (kPoles - 1), b = 4.0 * (j - 1) / (kPoles - 1) - 2.0;
      const double h = 0.3 * std::sin(a) * std::cos(b);
      poles(i, j) = vertical ? gp_Pnt(a, 2.0 + h, b) : gp_Pnt(a, b + 2.0, h);
    }
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

void BM_GuidedIntersection(benchmark::State& state) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  const Handle(Geom_BSplineSurface) ground = Patch(false), wall = Patch(true);
  QORListPtrQORSurface first, second;
  first.Append(QORCreateSurfaceOnKernel(container.Ptr(), QORKindNurbsSurface, ground));
  second.Append(QORCreateSurfaceOnKernel(container.Ptr(), QORKindNurbsSurface, wall));
  QORMultiSurface_var grid1 = QORMultiSurface_var::Adopt(new QORMultiSurface(1, 1, first));
  QORMultiSurface_var grid2 = QORMultiSurface_var::Adopt(new QORMultiSurface(1, 1, second));

  // Guiding points on the branch, from the kernel's own intersection.
  GeomAPI_IntSS reference(ground, wall, 1e-4);
  if (!reference.IsDone() || reference.NbLines() < 1) {
    state.SkipWithError("the kernel finds no intersection");
    return;
  }
  const Handle(Geom_Curve) branch = reference.Line(1);
  const double t0 = branch->FirstParameter(), t1 = branch->LastParameter();
  std::vector<QORMathPoint> points;
  for (int k = 1; k <= 8; ++k) {
    const gp_Pnt p = branch->Value(t0 + (t1 - t0) * (0.1 + 0.8 * k / 9.0));
    points.emplace_back(p.X(), p.Y(), p.Z());
  }
  for (double s : {0.05, 0.95}) {
    const gp_Pnt p = branch->Value(t0 + (t1 - t0) * s);
    points.emplace_back(p.X(), p.Y(), p.Z());
  }
  QORListPtrQORMathPoint list;
  for (QORMathPoint& point : points)
    list.Append(&point);

  double guided = 0, kernel = 0;
  int curves = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
      QORIntersectionMultiSurface* op = QORCreateIntersectionMultiSurface(
          container.Ptr(), nullptr, grid1.Ptr(), grid2.Ptr(), 0, 0);
      op->SetPoints(list);
      if (op->Run() == QORRunOk)
        curves += op->GetNumberOfEdgeCurves();
      op->Remove();
    }
    const double elapsed = Seconds(start);
    guided += elapsed;
    state.SetIterationTime(elapsed);

    start = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
      GeomAPI_IntSS intersection(ground, wall, 1e-4);
      benchmark::DoNotOptimize(intersection.NbLines());
    }
    kernel += Seconds(start);
  }
  state.counters["edge_curves"] = curves;
  state.counters["operator_runs_per_s"] = guided > 0 ? kRuns * state.iterations() / guided : 0;
  state.counters["intss_runs_per_s"] = kernel > 0 ? kRuns * state.iterations() / kernel : 0;
  // The operator's time over the kernel's intersection of the same surfaces (goal: at most 1.5).
  state.counters["operator_time_over_intss"] = kernel > 0 ? guided / kernel : 0;
}
BENCHMARK(BM_GuidedIntersection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
