// The offset curve importer next to the kernel's approximation of the same offset: 20 exchange
// offsets of cubic B-spline bases of 50 spans (a planar wave, offset by 0.5 in its plane) through
// CreateInBrastin, against GeomConvert_ApproxCurve of the Geom_OffsetCurve of the same basis at
// the same tolerance (the container's resolution, 0.001), in the same run, with the ratio of the
// two times (the goal is at most 1.5).
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedOffsetCurve.h"

#include <GeomAbs_Shape.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_OffsetCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Dir.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kCurves = 20;
constexpr int kSpans = 50;
constexpr int kDegree = 3;
constexpr int kPoles = kSpans + kDegree;
constexpr double kDistance = 0.5;
constexpr double kTolerance = 0.001;

std::vector<QORMathPoint> Poles(int k) {
  std::vector<QORMathPoint> poles;
  for (int i = 0; i < kPoles; ++i)
    poles.emplace_back(i, 1.5 * std::sin(0.7 * i + 0.1 * k), 0.0);
  return poles;
}

// Clamped uniform knots over [0, kSpans], written out.
std::vector<double> Knots() {
  std::vector<double> knots(kDegree, 0.0);
  for (int i = 0; i <= kSpans; ++i)
    knots.push_back(i);
  knots.insert(knots.end(), kDegree, static_cast<double>(kSpans));
  return knots;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The kernel's road: the offset of the same B-spline approximated within the tolerance.
bool KernelRoad(const std::vector<QORMathPoint>& poles) {
  TColgp_Array1OfPnt kernelPoles(1, kPoles);
  for (int i = 0; i < kPoles; ++i)
    kernelPoles.SetValue(i + 1, gp_Pnt(poles[i].GetX(), poles[i].GetY(), poles[i].GetZ()));
  TColStd_Array1OfReal knots(1, kSpans + 1);
  TColStd_Array1OfInteger multiplicities(1, kSpans + 1);
  for (int i = 0; i <= kSpans; ++i) {
    knots.SetValue(i + 1, i);
    multiplicities.SetValue(i + 1, i == 0 || i == kSpans ? kDegree + 1 : 1);
  }
  Handle(Geom_BSplineCurve) basis =
      new Geom_BSplineCurve(kernelPoles, knots, multiplicities, kDegree);
  Handle(Geom_OffsetCurve) offset = new Geom_OffsetCurve(basis, kDistance, gp_Dir(0, 0, 1));
  GeomConvert_ApproxCurve approx(offset, kTolerance, GeomAbs_C1, 1000, 9);
  benchmark::DoNotOptimize(approx.Curve());
  return approx.HasResult() && approx.MaxError() <= kTolerance;
}

void BM_ImportOffsetCurves(benchmark::State& state) {
  QORExchangeModel model;
  std::vector<QOR_var<QORExchangeModelBSplineCurve>> bases;
  std::vector<QOR_var<QORExchangeModelOffsetCurve>> inputs;
  std::vector<std::vector<QORMathPoint>> nets;
  for (int k = 0; k < kCurves; ++k) {
    nets.push_back(Poles(k));
    bases.push_back(model.Make<QORExchangeModelBSplineCurve>());
    inputs.push_back(model.Make<QORExchangeModelOffsetCurve>());
    // The exchange offset moves along unit(B' x V): V = -z gives the kernel's side with +z.
    if (!bases.back()->SetBSpline(kDegree, nets.back(), Knots()) ||
        !inputs.back()->SetOffset(bases.back().Ptr(), kDistance, QORMathVector(0, 0, -1))) {
      state.SkipWithError("an exchange curve was refused");
      return;
    }
  }
  double importing = 0, kernel = 0;
  for (auto _ : state) {
    paxdrel_import_test::TestDocument document;
    document.engine->answerFromFactoryTable = true;
    std::vector<QORIExchangeElement_var> importers;
    int made = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto& input : inputs) {
      QORIExchangeElement_var element = CreateImportedOffsetCurveInstance();
      auto* importer = dynamic_cast<QORPartImportedOffsetCurve*>(element.GetImpl());
      QORBaseUnknown_var handle(input.Ptr());
      if (QORListValQORBaseUnknown_var* list =
              importer ? importer->CreateInBrastin(handle, document.engine) : nullptr) {
        made += list->Size();
        QORPartImportedElement::RemoveList(list);
      }
      importers.push_back(element);
    }
    const double elapsed = Seconds(start);
    importing += elapsed;
    state.SetIterationTime(elapsed);
    if (made != kCurves) {
      state.SkipWithError("an offset was not made");
      break;
    }

    start = std::chrono::steady_clock::now();
    int approximated = 0;
    for (const std::vector<QORMathPoint>& net : nets)
      approximated += KernelRoad(net) ? 1 : 0;
    kernel += Seconds(start);
    if (approximated != kCurves) {
      state.SkipWithError("the kernel did not approximate every offset");
      break;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["imports_per_s"] = importing > 0 ? kCurves * iterations / importing : 0;
  state.counters["occt_approximations_per_s"] = kernel > 0 ? kCurves * iterations / kernel : 0;
  state.counters["import_time_over_approximation"] = kernel > 0 ? importing / kernel : 0;
}
BENCHMARK(BM_ImportOffsetCurves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
