// Repair of a grid of 10,000 unit planar faces joined into one shell, every hundredth face raised
// by 0.005 (100 sewing gaps), through the healing component at maximal deformation 0.01, in faces
// per second, next to the kernel's own ShapeFix_Shape and BRepBuilderAPI_Sewing of the same shape
// measured in the same run (thread processor time), and the ratio of the two times.
#include "QORBody.h"
#include "QORComponent.h"
#include "QORExchangeInterfaceIds.h"
#include "QORGeoFactory.h"
#include "QORHealing.h"
#include "QORIExchangeHealing.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <ShapeFix_Shape.hxx>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int kSide = 100; // 100 x 100 faces
constexpr double kRaise = 0.005;
constexpr double kMaxDeformation = 0.01;

// The grid sewn at the resolution: the raised faces stay apart.
TopoDS_Shape GridWithGaps() {
  BRepBuilderAPI_Sewing sewing(0.001, Standard_True, Standard_True, Standard_False);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const double z = (i * kSide + j) % 100 == 50 ? kRaise : 0.0;
      BRepBuilderAPI_MakePolygon square(gp_Pnt(i, j, z), gp_Pnt(i + 1, j, z),
                                        gp_Pnt(i + 1, j + 1, z), gp_Pnt(i, j + 1, z),
                                        Standard_True);
      sewing.Add(BRepBuilderAPI_MakeFace(square.Wire(), Standard_True).Face());
    }
  sewing.Perform();
  return sewing.SewedShape();
}

// Processor time of this thread: the machine's other work does not count (both sides run on
// one thread).
double Now() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_RepairGridOfFaces(benchmark::State& state) {
  QORHealingRegisterComponent();
  const TopoDS_Shape grid = GridWithGaps();
  double component = 0.0, kernel = 0.0;
  for (auto _ : state) {
    QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
    QORBody* body = QORMakeBodyFromShape(container.Ptr(), grid);
    void* made = nullptr;
    QORInstantiateComponent("PLYXHealingImpl", IID_QORIExchangeHealing, &made);
    QORIExchangeHealing_var healing =
        QORIExchangeHealing_var::Adopt(static_cast<QORIExchangeHealing*>(made));
    double deformation = kMaxDeformation;
    healing->SetMaxDeformation(deformation);
    healing->SetModes(1, 0, 0, 0);
    QORListPtrQORBody inputs, outputs;
    inputs.Append(body);
    QORListValQORULONG32 oldIds, newIds;
    double start = Now();
    const HRESULT result =
        healing->Repair(container.Ptr(), inputs, outputs, oldIds, newIds, 0, 0, nullptr);
    component += Now() - start;
    benchmark::DoNotOptimize(result);

    start = Now();
    Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(grid);
    fix->SetPrecision(0.001);
    fix->SetMaxTolerance(kMaxDeformation);
    fix->Perform();
    BRepBuilderAPI_Sewing sewing(kMaxDeformation);
    sewing.Add(fix->Shape());
    sewing.Perform();
    benchmark::DoNotOptimize(sewing.SewedShape());
    kernel += Now() - start;
  }
  const double faces = static_cast<double>(kSide * kSide) * state.iterations();
  state.counters["component_faces_per_s"] = faces / component;
  state.counters["kernel_faces_per_s"] = faces / kernel;
  state.counters["component_time_over_kernel"] = component / kernel;
}
BENCHMARK(BM_RepairGridOfFaces)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
