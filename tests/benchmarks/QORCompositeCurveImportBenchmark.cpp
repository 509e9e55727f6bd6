// The composite curve importer's container road next to making the same curves directly: a
// composite of 1,000 line segments through CreateInBrastin (each segment through the line
// importer), against 1,000 CreateLine calls of the same end points in a container, in the same
// run, with the ratio of the two times (the goal is at most 1.5).
#include "QORExchangeModel.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORExchangeModelCompositeCurveSegment.h"
#include "QORExchangeModelLine.h"
#include "QORGeoFactory.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCompositeCurve.h"
#include "QORPartImportedElementTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kSegments = 1000;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The end points of segment i: a zigzag, so that no two segments are collinear.
QORMathPoint Corner(int i) { return QORMathPoint(i, (i % 2) * 0.5, 0.0); }

void BM_CompositeOfLines(benchmark::State& state) {
  QORExchangeModel model;
  QOR_var<QORExchangeModelCompositeCurve> composite = model.Make<QORExchangeModelCompositeCurve>();
  for (int i = 0; i < kSegments; ++i) {
    QOR_var<QORExchangeModelLine> line = model.Make<QORExchangeModelLine>();
    QOR_var<QORExchangeModelCompositeCurveSegment> segment =
        model.Make<QORExchangeModelCompositeCurveSegment>();
    if (!line->SetFromPoints(Corner(i), Corner(i + 1))) {
      state.SkipWithError("a segment was refused");
      return;
    }
    segment->SetCurve(line.Ptr());
    segment->SetTransition(i + 1 < kSegments ? 1 : 0);
    composite->AddSegment(segment.Ptr());
  }
  double importing = 0, direct = 0;
  for (auto _ : state) {
    paxdrel_import_test::TestDocument document;
    document.engine->answerFromFactoryTable = true;
    QORIExchangeElement_var element = CreateImportedCompositeCurveInstance();
    auto* importer = dynamic_cast<QORPartImportedCompositeCurve*>(element.GetImpl());
    QORBaseUnknown_var handle(static_cast<QORBaseUnknown*>(composite.Ptr()));
    auto start = std::chrono::steady_clock::now();
    QORListValQORBaseUnknown_var* list =
        importer ? importer->CreateInBrastin(handle, document.engine) : nullptr;
    const double elapsed = Seconds(start);
    const int made = list ? list->Size() : 0;
    QORPartImportedElement::RemoveList(list);
    importing += elapsed;
    state.SetIterationTime(elapsed);
    if (made != kSegments) {
      state.SkipWithError("the composite did not give its lines");
      break;
    }

    paxdrel_import_test::TestDocument other;
    QORGeoFactory* container = other.engine->Container();
    start = std::chrono::steady_clock::now();
    int lines = 0;
    for (int i = 0; i < kSegments; ++i)
      if (container->CreateLine(Corner(i), Corner(i + 1)))
        ++lines;
    direct += Seconds(start);
    if (lines != kSegments) {
      state.SkipWithError("a line was not made");
      break;
    }
  }
  state.counters["import_time_over_direct"] = direct > 0 ? importing / direct : 0;
}
BENCHMARK(BM_CompositeOfLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
