// The B-spline curve importer next to the kernel's direct construction of the same results:
// 10,000 exchange cubic curves of 12 poles with one doubled inner knot (two pieces each) through
// CreateInBrastin with default settings, against building each Geom_BSplineCurve from the same
// arrays and splitting it at its C2 breaks (GeomConvert_BSplineCurveKnotSplitting,
// GeomConvert::SplitBSplineCurve), in the same run, with the ratio of the two times (the goal is
// at most 1.5). BM_ImportWithoutQualityCheck runs the import with QORDXNurbsQuality = 0.
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedBSplineCurve.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartSettings.h"

#include <GeomConvert.hxx>
#include <GeomConvert_BSplineCurveKnotSplitting.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kCurves = 10000;
constexpr int kPoles = 12;
constexpr int kDegree = 3;

// Written-out knots for 12 cubic poles: the inner knot 4 doubled (C1 there), C2 elsewhere.
const std::vector<double> kKnots = {0, 0, 0, 0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 8, 8};

// The poles of curve k: a wave in the plane z = shift, shifted a little per curve.
std::vector<QORMathPoint> Poles(int k) {
  std::vector<QORMathPoint> poles;
  const double shift = 0.001 * k;
  for (int i = 0; i < kPoles; ++i)
    poles.emplace_back(i + shift, (i % 3) - 0.1 * i, shift);
  return poles;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The kernel's direct road: the curve from the same arrays, split at its C2 breaks.
int KernelRoad(const std::vector<QORMathPoint>& poles) {
  TColgp_Array1OfPnt kernelPoles(1, kPoles);
  for (int i = 0; i < kPoles; ++i)
    kernelPoles.SetValue(i + 1, gp_Pnt(poles[i].GetX(), poles[i].GetY(), poles[i].GetZ()));
  std::vector<double> values;
  std::vector<int> mults;
  for (double x : kKnots)
    if (!values.empty() && values.back() == x)
      ++mults.back();
    else {
      values.push_back(x);
      mults.push_back(1);
    }
  TColStd_Array1OfReal knots(1, static_cast<int>(values.size()));
  TColStd_Array1OfInteger multiplicities(1, static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    knots.SetValue(static_cast<int>(i) + 1, values[i]);
    multiplicities.SetValue(static_cast<int>(i) + 1, mults[i]);
  }
  Handle(Geom_BSplineCurve) curve =
      new Geom_BSplineCurve(kernelPoles, knots, multiplicities, kDegree);
  GeomConvert_BSplineCurveKnotSplitting splitting(curve, 2);
  const int splits = splitting.NbSplits();
  for (int i = 1; i < splits; ++i) {
    Handle(Geom_BSplineCurve) piece = GeomConvert::SplitBSplineCurve(
        curve, splitting.SplitValue(i), splitting.SplitValue(i + 1), Standard_True);
    benchmark::DoNotOptimize(piece);
  }
  return splits - 1;
}

void RunImport(benchmark::State& state) {
  QORExchangeModel model;
  std::vector<QOR_var<QORExchangeModelBSplineCurve>> inputs;
  std::vector<std::vector<QORMathPoint>> nets;
  for (int k = 0; k < kCurves; ++k) {
    nets.push_back(Poles(k));
    QOR_var<QORExchangeModelBSplineCurve> curve = model.Make<QORExchangeModelBSplineCurve>();
    if (!curve->SetBSpline(kDegree, nets.back(), kKnots)) {
      state.SkipWithError("an exchange curve was refused");
      return;
    }
    inputs.push_back(curve);
  }
  double importing = 0, kernel = 0;
  for (auto _ : state) {
    paxdrel_import_test::TestDocument document;
    std::vector<QORIExchangeElement_var> importers;
    importers.reserve(inputs.size());
    int pieces = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto& input : inputs) {
      QORIExchangeElement_var element = CreateImportedBSplineCurveInstance();
      auto* importer = dynamic_cast<QORPartImportedBSplineCurve*>(element.GetImpl());
      QORBaseUnknown_var handle(input.Ptr());
      if (QORListValQORBaseUnknown_var* list =
              importer ? importer->CreateInBrastin(handle, document.engine) : nullptr) {
        pieces += list->Size();
        QORPartImportedElement::RemoveList(list);
      }
      importers.push_back(element);
    }
    const double elapsed = Seconds(start);
    importing += elapsed;
    state.SetIterationTime(elapsed);
    if (pieces != 2 * kCurves) {
      state.SkipWithError("a curve did not give its two pieces");
      break;
    }

    start = std::chrono::steady_clock::now();
    int kernelPieces = 0;
    for (const std::vector<QORMathPoint>& net : nets)
      kernelPieces += KernelRoad(net);
    kernel += Seconds(start);
    if (kernelPieces != 2 * kCurves) {
      state.SkipWithError("the kernel did not split each curve in two");
      break;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["imports_per_s"] = importing > 0 ? kCurves * iterations / importing : 0;
  state.counters["occt_constructions_per_s"] = kernel > 0 ? kCurves * iterations / kernel : 0;
  state.counters["import_time_over_construction"] = kernel > 0 ? importing / kernel : 0;
}

void BM_ImportBSplineCurves(benchmark::State& state) { RunImport(state); }
BENCHMARK(BM_ImportBSplineCurves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportWithoutQualityCheck(benchmark::State& state) {
  int& quality = QORPartSettings::Mutable()._ImportedBSplineCurve.QORDXNurbsQuality;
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
