// Lay-down of 10,000 curves lying on one bicubic NURBS patch of 5 x 5 arcs through the curve
// tools (2,500 calls of four curves), in curves per second, next to the kernel's own projection
// (ShapeConstruct_ProjectCurveOnSurface::Perform) of the same curves on the same patch measured
// in the same run, and the ratio of the two times. Half the curves are iso-curves of the patch,
// the other half the 3D images of oblique 2D segments (Approx_CurveOnSurface at 1e-7).
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORNurbsCurve.h"
#include "QORNurbsSurface.h"
#include "QORPartCurveTools.h"
#include "QORPartDocumentTestSupport.h"
#include "QORSurfaceKernel.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <Approx_CurveOnSurface.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeConstruct_ProjectCurveOnSurface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Must stay even and divisible by kPerCall: the curves are built in pairs, and the timed loop
// makes kCurves / kPerCall calls, so a remainder would never be laid down yet would still count in
// the rates.
constexpr int kCurves = 10000;
constexpr int kPerCall = 4;
constexpr int kArcs = 5;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A gently curved bicubic patch over [0, 5]^2 with one arc per unit.
QORSurface* Patch(QORGeoFactory* container) {
  std::vector<double> knots;
  std::vector<int> mults;
  for (int i = 0; i <= kArcs; ++i) {
    knots.push_back(i);
    // Fourfold end knots clamp the cubic patch to its border poles. The multiplicities are 4, 1,
    // 1, 1, 1, 4, summing to 12.
    mults.push_back(i == 0 || i == kArcs ? 4 : 1);
  }
  const QORKnotVector vector(3, false, kArcs + 1, knots.data(), mults.data());
  // A clamped cubic with simple inner knots needs arcs + 3 poles per direction, here 8, matching
  // the knot sum 12 = 8 + 3 + 1.
  const int n = kArcs + 3;
  std::vector<QORMathPoint> poles;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      poles.emplace_back(5.0 * i / (n - 1), 5.0 * j / (n - 1), 0.3 * std::sin(i) * std::cos(j));
  return container->CreateNurbsSurface(vector, vector, poles.data(), nullptr, n, n);
}

// Rebuilds a kernel B-spline in the container from its knots, multiplicities and poles. Weights
// are not carried over and the knot vector is marked non-periodic, so it suits only non-rational,
// non-periodic curves such as those cut from this patch.
QORCurve* FromKernel(QORGeoFactory* container, const Handle(Geom_BSplineCurve) & curve) {
  TColStd_Array1OfReal knots(1, curve->NbKnots());
  curve->Knots(knots);
  TColStd_Array1OfInteger mults(1, curve->NbKnots());
  curve->Multiplicities(mults);
  std::vector<double> k(knots.begin(), knots.end());
  std::vector<int> m(mults.begin(), mults.end());
  std::vector<QORMathPoint> poles;
  // Kernel poles count from 1, while the vector handed to the container counts from 0.
  for (int i = 1; i <= curve->NbPoles(); ++i)
    poles.emplace_back(curve->Pole(i).X(), curve->Pole(i).Y(), curve->Pole(i).Z());
  return container->CreateNurbsCurve(
      QORKnotVector(curve->Degree(), false, static_cast<int>(k.size()), k.data(), m.data()),
      poles.data(), nullptr, static_cast<int>(poles.size()));
}

void BM_LayDown(benchmark::State& state) {
  QORGeoFactory_var container = paxdrel_test::MakeContainer(0.001);
  paxdrel_test::QORTestDocument_var document = paxdrel_test::MakeDocument();
  document->SetContainer(container.Ptr());
  QORSurface* patch = Patch(container.Ptr());
  // The curves are derived from the patch's own kernel surface, and the projector later works on
  // it too, so both sides measure the same geometry.
  const Handle(Geom_BSplineSurface) surface =
      Handle(Geom_BSplineSurface)::DownCast(QORKernelOf(patch)->surface);
  std::vector<QORCurve*> curves;
  std::vector<Handle(Geom_BSplineCurve)> kernelCurves;
  Handle(GeomAdaptor_Surface) adaptor = new GeomAdaptor_Surface(surface);
  for (int i = 0; i < kCurves; ++i) {
    // Integer i / 2 gives each iso-curve and the oblique curve after it the same s. It runs from
    // 0.1 for i = 0 and 1 to 4.89904 for i = 9998 and 9999, inside the patch's 0 to 5.
    const double s = 0.1 + 4.8 * (i / 2) / (kCurves / 2);
    Handle(Geom_BSplineCurve) curve;
    if (i % 2 == 0) {
      curve = Handle(Geom_BSplineCurve)::DownCast(surface->UIso(s));
    } else {
      // The end parameter 4.9 - s falls from 4.8 to about 0.001 as s grows, so the segment stays
      // inside the patch.
      GCE2d_MakeSegment segment(gp_Pnt2d(0.1, s), gp_Pnt2d(4.9, 4.9 - s));
      Approx_CurveOnSurface approx(new Geom2dAdaptor_Curve(segment.Value()), adaptor,
                                   segment.Value()->FirstParameter(),
                                   segment.Value()->LastParameter(), 1e-7);
      // Up to 100 segments of degree 8 at most, with C2 continuity; the two flags ask for the 3D
      // curve alone.
      approx.Perform(100, 8, GeomAbs_C2, Standard_True, Standard_False);
      curve = approx.Curve3d();
    }
    kernelCurves.push_back(curve);
    curves.push_back(FromKernel(container.Ptr(), curve));
  }

  double layDown = 0, kernel = 0;
  int made = 0;
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // Reset in each iteration, so the pcurves counter reports one pass and not a running sum.
    made = 0;
    for (int call = 0; call < kCurves / kPerCall; ++call) {
      QORListPtrQORSurface patches;
      patches.Append(patch);
      QORListPtrQORCurve four;
      for (int k = 0; k < kPerCall; ++k)
        four.Append(curves[static_cast<std::size_t>(call * kPerCall + k)]);
      // Starts as null pointers, one slot per curve; the cleanup below skips a slot that is still
      // null.
      QORListPtrQORPCurve* lists[kPerCall] = {};
      int nb = 0, flag = 0, index = 0, surfaceIndex = 0;
      double largest = 0;
      tools->Posage(&patches, &four, lists, 1, 1, &nb, &flag, document.Ptr(), &largest, &index,
                    &surfaceIndex);
      made += nb;
      for (QORListPtrQORPCurve* list : lists) {
        // Each p-curve is removed from the container before its list is deleted. This happens
        // before the clock is read, so the cleanup counts in the lay-down time.
        for (int k = 1; list && k <= list->Size(); ++k)
          container->Remove((*list)[k]);
        delete list;
      }
    }
    const double elapsed = Seconds(start);
    layDown += elapsed;
    // Only the lay-down is reported as the benchmark's time; the kernel's projection appears
    // solely in the counters.
    state.SetIterationTime(elapsed);

    start = std::chrono::steady_clock::now();
    ShapeConstruct_ProjectCurveOnSurface projector;
    // One Init serves all the projections, with the precision 0.001 that the container was made
    // with.
    projector.Init(surface, 0.001);
    for (Handle(Geom_BSplineCurve) & curve : kernelCurves) {
      Handle(Geom_Curve) c3d = curve;
      Handle(Geom2d_Curve) c2d;
      projector.Perform(c3d, curve->FirstParameter(), curve->LastParameter(), c2d);
      benchmark::DoNotOptimize(c2d);
    }
    kernel += Seconds(start);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["pcurves"] = made;
  state.counters["laydown_curves_per_s"] = layDown > 0 ? kCurves * iterations / layDown : 0;
  state.counters["occt_projection_curves_per_s"] = kernel > 0 ? kCurves * iterations / kernel : 0;
  // The lay-down's time over the kernel's projection of the same curves (goal: at most 1.2).
  state.counters["laydown_time_over_projection"] = kernel > 0 ? layDown / kernel : 0;
  QORPartCurveTools::DeleteInstance();
}
BENCHMARK(BM_LayDown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
