// The curve tools' NURBS fit of p-curves next to the kernel's exact conversion of the same 2D
// curves: 10,000 p-hyperbolas on a plane through GlobalCreate3DCurve_Fitted, against
// Geom2dConvert::CurveToBSplineCurve of the same trimmed 2D hyperbolas, in the same run, with the
// ratio of the two times (the goal is at most 1.2).
#include "QORGeoFactory.h"
#include "QORMathAxis2D.h"
#include "QORMathPlane.h"
#include "QORPCurveEquation.h"
#include "QORPartCurveTools.h"
#include "QORPlane.h"

#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Ax22d.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kCurves = 10000;

struct Hyperbola {
  double x, y, a, b, start, end;
};

std::vector<Hyperbola> Hyperbolas() {
  std::vector<Hyperbola> made;
  for (int i = 0; i < kCurves; ++i) {
    const double f = static_cast<double>(i) / kCurves;
    made.push_back({10.0 * f, -5.0 + 3.0 * f, 1.0 + f, 0.5 + 2.0 * f, -1.0 + 0.5 * f, 1.0 + f});
  }
  return made;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FitPHyperbolas(benchmark::State& state) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  QORPlane* plane = container->CreatePlane(QORMathPlane());
  std::vector<QORPCurve*> pcurves;
  const std::vector<Hyperbola> hyperbolas = Hyperbolas();
  for (const Hyperbola& h : hyperbolas)
    pcurves.push_back(container->CreatePHyperbola(
        QORMathAxis2D(QORMathPoint2D(h.x, h.y), QORMathVector2D(1, 0), QORMathVector2D(0, 1)), h.a,
        h.b, h.start, h.end, plane));
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  double fitting = 0, kernel = 0;
  for (auto _ : state) {
    std::vector<QORCurve*> fits;
    fits.reserve(pcurves.size());
    auto start = std::chrono::steady_clock::now();
    for (QORPCurve* pcurve : pcurves)
      fits.push_back(tools->GlobalCreate3DCurve_Fitted(pcurve));
    const double elapsed = Seconds(start);
    fitting += elapsed;
    state.SetIterationTime(elapsed);
    // The fits go, outside the timing: clearing the container is not part of fitting.
    int made = 0;
    for (auto it = fits.rbegin(); it != fits.rend(); ++it)
      if (*it) {
        ++made;
        container->Remove(*it);
      }
    if (made != kCurves) {
      state.SkipWithError("a p-hyperbola was not fitted");
      break;
    }

    start = std::chrono::steady_clock::now();
    for (const Hyperbola& h : hyperbolas) {
      Handle(Geom2d_Hyperbola) curve = new Geom2d_Hyperbola(
          gp_Ax22d(gp_Pnt2d(h.x, h.y), gp_Dir2d(1, 0), gp_Dir2d(0, 1)), h.a, h.b);
      benchmark::DoNotOptimize(
          Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(curve, h.start, h.end)));
    }
    kernel += Seconds(start);
  }
  QORPartCurveTools::DeleteInstance();
  const double iterations = static_cast<double>(state.iterations());
  state.counters["fits_per_s"] = fitting > 0 ? kCurves * iterations / fitting : 0;
  state.counters["occt_conversions_per_s"] = kernel > 0 ? kCurves * iterations / kernel : 0;
  state.counters["fit_time_over_conversion"] = kernel > 0 ? fitting / kernel : 0;
}
BENCHMARK(BM_FitPHyperbolas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
