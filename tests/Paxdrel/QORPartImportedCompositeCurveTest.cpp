// The composite curve importer: groups of segments joined into wire bodies, the one report entry
// and its validation properties, the fallbacks when a group does not chain, the segments that end
// the import, the container road for faces and loops, and composites nested or very long.
#include "QORPartImportedCompositeCurve.h"

#include "QORBody.h"
#include "QORCurve.h"
#include "QORDXExchangeOptions.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORExchangeModelCompositeCurveSegment.h"
#include "QORExchangeModelIntersectionCurve.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeOptions.h"
#include "QORLine.h"
#include "QORMassProperties1D.h"
#include "QORMathConstants.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;
using paxdrel_import_test::ScopedTessellation;

/// Installs options asking for validation properties, with a merging tolerance when one is given.
class ScopedMergingOptions {
public:
  explicit ScopedMergingOptions(double merging = -1.0) {
    auto* options = new QORDXExchangeOptions;
    options->SetGeometricPropertiesRequested(1);
    if (merging >= 0.0)
      options->SetMergingTolerance(merging);
    QORDXSetOptions(options);
    options->Release();
  }
  ~ScopedMergingOptions() { QORDXSetOptions(nullptr); }
  ScopedMergingOptions(const ScopedMergingOptions&) = delete;
  ScopedMergingOptions& operator=(const ScopedMergingOptions&) = delete;
};

/// One segment of a composite under test: its curve, transition and sense.
struct Piece {
  QOR_var<QORExchangeModelCurve> curve;
  int transition = 1;
  bool reversed = false;
};

int EdgesOf(QORBody* body) {
  QORListPtrQORCell edges;
  return body ? body->GetCells(1, edges) : -1;
}

double LengthOf(QORBody* body) {
  auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, body));
  return length ? length->GetLength() : -1.0;
}

class QORPartImportedCompositeCurveTest : public ImportTest {
protected:
  QORPartImportedCompositeCurveTest() { _document->engine->answerFromFactoryTable = true; }

  QOR_var<QORExchangeModelCurve> Line(const QORMathPoint& a, const QORMathPoint& b) {
    auto line = _model.Make<QORExchangeModelLine>();
    EXPECT_TRUE(line->SetFromPoints(a, b));
    return QOR_var<QORExchangeModelCurve>(line.Ptr());
  }
  // The quarter circle of radius 1 about centre in z = 0, from angle start to start + pi/2
  // (counter-clockwise about normal, from the x axis).
  QOR_var<QORExchangeModelCurve> Arc(const QORMathPoint& centre, double start,
                                     const QORMathVector& normal = QORMathVector(0, 0, 1)) {
    auto circle = _model.Make<QORExchangeModelCircle>();
    EXPECT_TRUE(circle->SetCircle(centre, normal, QORMathVector(1, 0, 0), 1.0));
    EXPECT_TRUE(circle->SetRange(start, start + QORPI / 2));
    return QOR_var<QORExchangeModelCurve>(circle.Ptr());
  }
  QOR_var<QORExchangeModelCompositeCurve> Composite(const std::vector<Piece>& pieces) {
    auto composite = _model.Make<QORExchangeModelCompositeCurve>();
    for (const Piece& piece : pieces) {
      auto segment = _model.Make<QORExchangeModelCompositeCurveSegment>();
      segment->SetCurve(piece.curve.Ptr());
      segment->SetTransition(piece.transition);
      segment->SetReversed(piece.reversed);
      EXPECT_TRUE(composite->AddSegment(segment.Ptr()));
    }
    return composite;
  }
  // The composite imported as an element of its own.
  void Create(QORExchangeModelCompositeCurve* composite) {
    QORPartImportedCompositeCurve* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORBaseUnknown_var input(static_cast<QORBaseUnknown*>(composite));
    importer->Create(input, _document->handle);
  }
  // The curves CreateInBrastin makes for the composite (the list freed), or null.
  std::unique_ptr<std::vector<QORCurve*>> Curves(QORExchangeModelCompositeCurve* composite,
                                                 bool splitIfClosed = false) {
    QORPartImportedCompositeCurve* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    if (splitIfClosed)
      importer->SplitIfClosed();
    QORBaseUnknown_var input(static_cast<QORBaseUnknown*>(composite));
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
    if (!list)
      return nullptr;
    auto curves = std::make_unique<std::vector<QORCurve*>>();
    for (int i = 1; i <= list->Size(); ++i)
      curves->push_back(dynamic_cast<QORCurve*>((*list)[i].Ptr()));
    QORPartImportedElement::RemoveList(list);
    return curves;
  }
  const std::vector<paxdrel_import_test::DatumCall>& Calls() const {
    return _document->engine->calls;
  }
  std::vector<QORReportEntry> EntriesOf(QORReportEntryKind kind) const {
    std::vector<QORReportEntry> found;
    for (const QORReportEntry& entry : _report->Report().GetEntries())
      if (entry.kind == kind)
        found.push_back(entry);
    return found;
  }
  // The curves left in the container.
  int CurvesInContainer() const {
    QORGeoFactory* container = _document->engine->Container();
    int count = 0;
    for (QORULONG32 tag = 1; tag <= container->GetLastTag(); ++tag)
      if (dynamic_cast<QORCurve*>(container->FindObjectFromTag(tag)))
        ++count;
    return count;
  }
};

// Three segments meeting end to start (a line, a quarter arc walked backwards, a line): one wire
// body of three edges, one report entry, and the result's length and centroid compared with the
// sender's.
TEST_F(QORPartImportedCompositeCurveTest, ContinuingSegments_MakeOneWireMeasuredAgainstTheSender) {
  ScopedMergingOptions options;
  ScopedTessellation tessellation;
  // Away from the origin, so that a box started at the origin would show: (10,20) -> (11,20);
  // the arc about (11,21) written from (12,21) to (11,20) (clockwise), walked reversed;
  // (12,21) -> (12,23).
  auto at = [](double x, double y) { return QORMathPoint(10 + x, 20 + y, 0); };
  auto composite = Composite({{Line(at(0, 0), at(1, 0))},
                              {Arc(at(1, 1), 0.0, QORMathVector(0, 0, -1)), 1, true},
                              {Line(at(2, 1), at(2, 3)), 0}});
  const double length = 3.0 + QORPI / 2;
  // Centroid of the three pieces: (0.5, 0) over 1, (1 + 2/pi, 1 - 2/pi) over pi/2, (2, 2) over 2.
  const QORMathPoint centroid = at((5.5 + QORPI / 2) / length, 1.0);
  composite->SetSentLength(length);
  composite->SetSentCentroid(centroid);
  Create(composite.Ptr());

  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].type, QORPartDatumType::kWire);
  EXPECT_TRUE(Calls()[0].importer) << "the composite's own importer goes with its wire";
  auto* body = dynamic_cast<QORBody*>(Calls()[0].body.Ptr());
  EXPECT_EQ(EdgesOf(body), 3);
  EXPECT_NEAR(LengthOf(body), length, 1e-6);
  EXPECT_EQ(_report->Statuses(), std::vector<int>({1}));

  const std::vector<QORReportEntry> measures = EntriesOf(QORReportEntryKind::GeometricProperties);
  ASSERT_EQ(measures.size(), 2u) << "the result's values, then the sender's";
  const QORReportGeometricProperties& result = measures[0].geometric;
  EXPECT_EQ(result.form, 14);
  EXPECT_EQ(result.flag, 1);
  EXPECT_NEAR(result.length, length, 1e-6);
  EXPECT_NEAR(QORMathPoint(result.point[0], result.point[1], result.point[2]).DistanceTo(centroid),
              0.0, 1e-6);
  EXPECT_EQ(result.validity, 1) << "the box was measured";
  // The box of the wire alone: 2 along x, 3 along y.
  EXPECT_NEAR(result.boxExtents[0], 2.0, 1e-2);
  EXPECT_NEAR(result.boxExtents[1], 3.0, 1e-2);
  EXPECT_EQ(measures[1].geometric.form, 12);
  EXPECT_DOUBLE_EQ(measures[1].geometric.length, length);
  const std::vector<QORReportEntry> checks = EntriesOf(QORReportEntryKind::CheckProperties);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].check.status, 1) << "the sender's values are the wire's";
  EXPECT_NEAR(checks[0].check.centroidDistance, 0.0, 1e-6);
  EXPECT_NEAR(checks[0].check.relativeLengthDeviation, 0.0, 1e-6);
  EXPECT_EQ(Count("QORPartImportedElement.Warning.GVPPartial"), 0);
}

// Regression: a reversed segment whose importer makes several pieces (a cubic cut at its C1
// knot) was joined piece by piece in the curve's order, which walked it from the middle and
// broke the chain.
TEST_F(QORPartImportedCompositeCurveTest, ReversedSegmentOfSeveralPieces_IsWalkedFromItsLastPiece) {
  auto spline = _model.Make<QORExchangeModelBSplineCurve>();
  const std::vector<QORMathPoint> poles = {QORMathPoint(0, 0, 0), QORMathPoint(1, 1, 0),
                                           QORMathPoint(2, 0, 0), QORMathPoint(3, 1, 0),
                                           QORMathPoint(4, 0, 0), QORMathPoint(5, 1, 0)};
  ASSERT_TRUE(spline->SetBSpline(3, poles, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {}));
  std::unique_ptr<std::vector<QORCurve*>> pieces =
      Curves(Composite({{QOR_var<QORExchangeModelCurve>(spline.Ptr()), 0}}).Ptr());
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->size(), 2u) << "the fixture needs a curve made in two pieces";
  _document->engine->calls.clear();

  auto composite = Composite({{Line(QORMathPoint(6, 3, 0), QORMathPoint(5, 1, 0))},
                              {QOR_var<QORExchangeModelCurve>(spline.Ptr()), 0, true}});
  Create(composite.Ptr());
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(EdgesOf(dynamic_cast<QORBody*>(Calls()[0].body.Ptr())), 3);
  EXPECT_EQ(_report->Statuses(), std::vector<int>({1}));
}

// Each segment that does not continue ends a group of its own; only the last one is reported.
TEST_F(QORPartImportedCompositeCurveTest, EveryTransitionZero_GivesOneWirePerSegmentOneReport) {
  auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)), 0},
                              {Line(QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0)), 0},
                              {Line(QORMathPoint(5, 5, 0), QORMathPoint(6, 5, 0)), 0}});
  Create(composite.Ptr());
  ASSERT_EQ(Calls().size(), 3u);
  for (const auto& call : Calls()) {
    EXPECT_EQ(call.type, QORPartDatumType::kWire);
    EXPECT_EQ(EdgesOf(dynamic_cast<QORBody*>(call.body.Ptr())), 1);
  }
  EXPECT_EQ(_report->Statuses(), std::vector<int>({1}));
}

// A middle group whose curves do not meet is handed over curve by curve; the composite's one
// entry carries that fallback even though the last group made its wire.
TEST_F(QORPartImportedCompositeCurveTest,
       MiddleGroupNotChaining_GivesIndependentCurvesAndFallback) {
  auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)), 0},
                              {Line(QORMathPoint(1, 0, 0), QORMathPoint(2, 0, 0)), 1},
                              {Line(QORMathPoint(2, 1, 0), QORMathPoint(3, 1, 0)), 0},
                              {Line(QORMathPoint(3, 1, 0), QORMathPoint(4, 1, 0)), 0}});
  Create(composite.Ptr());
  std::vector<int> types;
  for (const auto& call : Calls())
    types.push_back(call.type);
  EXPECT_EQ(types, std::vector<int>({QORPartDatumType::kWire, QORPartDatumType::kNone,
                                     QORPartDatumType::kNone, QORPartDatumType::kWire}));
  EXPECT_EQ(_report->Statuses(), std::vector<int>({2}));
}

// Without a merging tolerance joints must close within the resolution; with one, within ten
// times it.
TEST_F(QORPartImportedCompositeCurveTest, JoinTolerance_IsTheResolutionOrTenTimesTheMerging) {
  struct Case {
    double merging, gap;
    int report;
    std::size_t wireEdges;
  } cases[] = {{-1.0, 0.0005, 1, 2}, {-1.0, 0.05, 2, 0}, {0.01, 0.05, 1, 2}, {0.01, 0.2, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    _document->engine->calls.clear();
    _report->Report().Clear();
    ScopedMergingOptions options(c.merging);
    auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0))},
                                {Line(QORMathPoint(1 + c.gap, 0, 0), QORMathPoint(2, 0, 0)), 0}});
    Create(composite.Ptr());
    EXPECT_EQ(_report->Statuses(), std::vector<int>({c.report}));
    ASSERT_FALSE(Calls().empty());
    if (c.wireEdges > 0) {
      ASSERT_EQ(Calls().size(), 1u);
      EXPECT_EQ(EdgesOf(dynamic_cast<QORBody*>(Calls()[0].body.Ptr())),
                static_cast<int>(c.wireEdges));
    }
  }
}

// A curve whose parameter span is the resolution itself makes no edge; a little more does.
TEST_F(QORPartImportedCompositeCurveTest, CurveSpanningTheResolution_IsLeftOutOfTheWire) {
  struct Case {
    double head;
    int edges;
  } cases[] = {{0.001, 1}, {0.0015, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    _document->engine->calls.clear();
    auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(c.head, 0, 0))},
                                {Line(QORMathPoint(c.head, 0, 0), QORMathPoint(1, 0, 0)), 0}});
    Create(composite.Ptr());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(EdgesOf(dynamic_cast<QORBody*>(Calls()[0].body.Ptr())), c.edges);
  }
}

// The last segment's importer makes nothing: the pending group is neither joined nor reported.
TEST_F(QORPartImportedCompositeCurveTest,
       LastSegmentWithoutCurves_LeavesThePendingGroupUnreported) {
  auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0))},
                              {Line(QORMathPoint(1, 0, 0), QORMathPoint(1.0001, 0, 0)), 0}});
  Create(composite.Ptr());
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(_report->Statuses().empty());
}

// A segment whose curve kind has no importer ends the import: status 4 on that curve, the failed
// report for the composite, the pending group's curves gone, the finished group kept.
TEST_F(QORPartImportedCompositeCurveTest,
       SegmentWithoutImporter_EndsWithStatus4AndDropsThePending) {
  auto unknown = _model.Make<QORExchangeModelIntersectionCurve>();
  auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)), 0},
                              {Line(QORMathPoint(1, 0, 0), QORMathPoint(2, 0, 0)), 1},
                              {QOR_var<QORExchangeModelCurve>(unknown.Ptr()), 0}});
  Create(composite.Ptr());
  EXPECT_EQ(GetSpecialStatus(static_cast<QORBaseUnknown*>(unknown.Ptr())),
            QORPartStatus::kNotSupportedOther);
  ASSERT_EQ(Calls().size(), 1u) << "the first group's wire stays";
  EXPECT_EQ(_report->Statuses(), std::vector<int>({0}));
  EXPECT_EQ(CurvesInContainer(), 1) << "only the first group's line is left";
}

// The sender's values: none given, no comparison is reported; one of the two, a partial warning
// and the missing one taken from the result.
TEST_F(QORPartImportedCompositeCurveTest, SenderValues_NoneOrPartial) {
  struct Case {
    bool length, centroid;
    std::size_t measures, checks;
    int partial;
  } cases[] = {{false, false, 1, 0, 0}, {true, false, 2, 1, 1}, {false, true, 2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    _report->Report().Clear();
    ScopedMergingOptions options;
    const int partialBefore = Count("QORPartImportedElement.Warning.GVPPartial");
    auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0)), 0}});
    if (c.length)
      composite->SetSentLength(4.0);
    if (c.centroid)
      composite->SetSentCentroid(QORMathPoint(2, 0, 0));
    Create(composite.Ptr());
    EXPECT_EQ(_report->Statuses(), std::vector<int>({1}));
    EXPECT_EQ(EntriesOf(QORReportEntryKind::GeometricProperties).size(), c.measures);
    const std::vector<QORReportEntry> checks = EntriesOf(QORReportEntryKind::CheckProperties);
    ASSERT_EQ(checks.size(), c.checks);
    if (!checks.empty()) {
      EXPECT_EQ(checks[0].check.status, 1) << "what was not sent compares equal";
      EXPECT_NEAR(checks[0].check.centroidDistance, 0.0, 1e-9);
    }
    EXPECT_EQ(Count("QORPartImportedElement.Warning.GVPPartial") - partialBefore, c.partial);
  }
}

// As a boundary curve: the curves of the segment importers in order, no status of its own, and
// no split of a closed composite whatever the caller asks.
TEST_F(QORPartImportedCompositeCurveTest, CreateInBrastin_HandsTheSegmentCurvesInOrder) {
  auto spline = _model.Make<QORExchangeModelBSplineCurve>();
  ASSERT_TRUE(
      spline->SetBSpline(2, {QORMathPoint(2, 1, 0), QORMathPoint(2, 2, 0), QORMathPoint(3, 3, 0)},
                         {0, 0, 0, 1, 1, 1}, {}));
  auto composite = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0))},
                              {Arc(QORMathPoint(1, 1, 0), -QORPI / 2)},
                              {QOR_var<QORExchangeModelCurve>(spline.Ptr()), 0}});
  std::unique_ptr<std::vector<QORCurve*>> curves = Curves(composite.Ptr());
  ASSERT_TRUE(curves);
  ASSERT_EQ(curves->size(), 3u);
  EXPECT_TRUE(dynamic_cast<QORLine*>((*curves)[0]));
  const QORMathPoint arcEnd = (*curves)[1]->EvalPoint((*curves)[1]->GetLimits().GetEnd());
  EXPECT_NEAR(arcEnd.DistanceTo(QORMathPoint(2, 1, 0)), 0.0, 1e-9);
  const QORMathPoint splineEnd = (*curves)[2]->EvalPoint((*curves)[2]->GetLimits().GetEnd());
  EXPECT_NEAR(splineEnd.DistanceTo(QORMathPoint(3, 3, 0)), 0.0, 1e-9);
  EXPECT_EQ(GetSpecialStatus(static_cast<QORBaseUnknown*>(composite.Ptr())), 0);

  auto circle = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                QORMathVector(1, 0, 0), 2.0));
  auto closed = Composite({{QOR_var<QORExchangeModelCurve>(circle.Ptr()), 0}});
  curves = Curves(closed.Ptr(), true);
  ASSERT_TRUE(curves);
  EXPECT_EQ(curves->size(), 1u) << "a composite is never split";

  auto unknown = _model.Make<QORExchangeModelIntersectionCurve>();
  auto withUnknown = Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0))},
                                {QOR_var<QORExchangeModelCurve>(unknown.Ptr()), 0}});
  EXPECT_FALSE(Curves(withUnknown.Ptr()));
  EXPECT_EQ(GetSpecialStatus(static_cast<QORBaseUnknown*>(withUnknown.Ptr())),
            QORPartStatus::kNotSupportedOther);
}

// Composites within composites beyond the bound (only a cycle gets there) are refused with
// status 6 instead of recursing on; within it they import.
TEST_F(QORPartImportedCompositeCurveTest, NestingBeyondTheBound_IsRefusedWithStatus6) {
  std::vector<QOR_var<QORExchangeModelCompositeCurve>> levels;
  levels.push_back(Composite({{Line(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)), 0}}));
  for (int depth = 2; depth <= QORPartImportedCompositeCurve::kMaxNesting + 1; ++depth)
    levels.push_back(Composite({{QOR_var<QORExchangeModelCurve>(levels.back().Ptr()), 0}}));
  const std::size_t bound = static_cast<std::size_t>(QORPartImportedCompositeCurve::kMaxNesting);
  EXPECT_TRUE(Curves(levels[bound - 1].Ptr())) << "as deep as the bound";
  EXPECT_FALSE(Curves(levels[bound].Ptr()));
  EXPECT_EQ(GetSpecialStatus(static_cast<QORBaseUnknown*>(levels[0].Ptr())),
            QORPartStatus::kInvalid)
      << "the innermost composite is the one past the bound";
}

// A long composite is one group walked without recursion: one wire of all its segments.
TEST_F(QORPartImportedCompositeCurveTest, TenThousandSegments_MakeOneWire) {
  const int n = 10000;
  std::vector<Piece> pieces;
  for (int i = 0; i < n; ++i)
    pieces.push_back({Line(QORMathPoint(i, 0, 0), QORMathPoint(i + 1, 0, 0)), i + 1 < n ? 1 : 0});
  auto composite = Composite(pieces);
  Create(composite.Ptr());
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(EdgesOf(dynamic_cast<QORBody*>(Calls()[0].body.Ptr())), n);
  EXPECT_EQ(_report->Statuses(), std::vector<int>({1}));
}

TEST_F(QORPartImportedCompositeCurveTest, ComputeLength_SumsTheCurvesOnTheirLimits) {
  QORGeoFactory* container = _document->engine->Container();
  QORCurve* curves[3] = {container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 0, 0)),
                         nullptr,
                         container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(0, 4, 0))};
  double length = -1.0;
  EXPECT_EQ(QORPartImportedCompositeCurve::ComputeLength(3, curves, length), 1);
  EXPECT_NEAR(length, 7.0, 1e-9);
  length = -1.0;
  EXPECT_EQ(QORPartImportedCompositeCurve::ComputeLength(2, nullptr, length), 0);
  EXPECT_EQ(length, -1.0);
}

} // namespace
