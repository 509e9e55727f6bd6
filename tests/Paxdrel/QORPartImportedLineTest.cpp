// The line and polyline importers: segments and unbounded lines cut to the model cube, the
// statuses of lines outside it or too short, generatrix limits, polylines with short segments,
// and the XGM line.
#include "QORPartImportedLine.h"

#include "QORCurve.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPolyLine.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangePolyLine.h"
#include "QORIExchangeProperty.h"
#include "QORPartError.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedPolyLine.h"
#include "QORPartNames.h"
#include "QORTie.h"
#include "QORXGMElementsManager.h"
#include "QORXGMLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An exchange polyline reporting the count it is given, as a faulty translator would.
class QORTestFaultyPolyLine : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestFaultyPolyLine)
public:
  // Succeeds while writing the count alone, so the importer gets no error code to stop on and has
  // to judge the count itself; the other outputs stay as the caller left them.
  HRESULT GetPolyLineInfo(int* n, short*, short*, double*) {
    *n = count;
    return S_OK;
  }
  // Writes nothing to the buffer and just records the call, which lets a test show that a refused
  // count stopped the importer before it asked for points.
  HRESULT GetPolyLineData(int, double*) {
    ++dataCalls;
    return S_OK;
  }
  int count = -1;
  int dataCalls = 0;
};

QOR_IMPLEMENT_CLASS(QORTestFaultyPolyLine, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangePolyLine, QORTestFaultyPolyLine, QORClassTieReused)

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

// The lambda runs for the initialisation of a function-local static, so the dictionary entry is
// made on the first call and later calls in the same process do nothing.
void RegisterFaultyPolyLine() {
  static const bool registered = [] {
    QORFillDictionary(QORTestFaultyPolyLine::MetaObject(), QORIExchangePolyLine::MetaObject(),
                      &CreateTIEQORIExchangePolyLineQORTestFaultyPolyLine, nullptr, 1);
    return true;
  }();
  (void)registered;
}

using Segment = std::pair<QORMathPoint, QORMathPoint>;

class QORPartImportedLineTest : public ImportTest {
protected:
  QORPartInterface* Engine() { return _document->engine; }

  // The segments of the curves made for input by a fresh importer of class Importer (set up by
  // prepare), the list freed; nullopt for a null list.
  template <class Importer, class Prepare>
  std::optional<std::vector<Segment>> Import(QORBaseUnknown_var input, Prepare prepare) {
    // ElementHandle sets importer, which is a raw pointer; keep handle in scope for as long as
    // importer is used. The prepare step has to come before CreateInBrastin, as it sets the state
    // that call reads.
    Importer* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    prepare(*importer);
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, Engine());
    // A null list and an empty list are different answers: null gives nullopt, while an empty list
    // would give an empty vector.
    if (!list)
      return std::nullopt;
    std::vector<Segment> segments;
    for (int i = 1; i <= list->Size(); ++i) {
      // EXPECT is used because ASSERT needs a function returning void. An element that is no curve
      // fails the test and is left out, so the result is then shorter than the list.
      auto* curve = dynamic_cast<QORCurve*>((*list)[i].Ptr());
      EXPECT_NE(curve, nullptr);
      if (curve)
        segments.emplace_back(curve->GetStartPoint(), curve->GetEndPoint());
    }
    // The end points have been stored as points by now, so the result does not depend on the
    // curves once the list is gone.
    QORPartImportedElement::RemoveList(list);
    return segments;
  }
  std::optional<std::vector<Segment>> ImportLine(QORBaseUnknown_var input) {
    return Import<QORPartImportedLine>(input, [](QORPartImportedLine&) {});
  }

  QORBaseUnknown_var Segment3(double ax, double ay, double bx, double by) {
    return LineInput(QORMathPoint(ax, ay, 0), QORMathPoint(bx, by, 0));
  }
  QORBaseUnknown_var Polyline(const std::vector<QORMathPoint>& points) {
    QOR_var<QORExchangeModelPolyLine> polyline = _model.Make<QORExchangeModelPolyLine>();
    EXPECT_TRUE(polyline->SetPoints(points));
    return QORBaseUnknown_var(polyline.Ptr());
  }
};

// The tolerance grows with the expected coordinates: 1e-9 near the origin, but 1e-9 * 1e6 = 1e-3
// for a point at (kM, 0, 0), where an absolute 1e-9 would ask for nearly all the digits of a
// double.
void ExpectPoint(const QORMathPoint& actual, const QORMathPoint& expected) {
  const double scale = std::max(1.0, std::fabs(expected.GetX()) + std::fabs(expected.GetY()) +
                                         std::fabs(expected.GetZ()));
  EXPECT_LT(actual.DistanceTo(expected), 1e-9 * scale)
      << "(" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ")";
}

constexpr double kM = 1e6; // the cube's half-width: 10 model sizes of 10^5 at r = 0.001

// Segments against the cube |x|, |y|, |z| < M: kept, cut where they enter, or refused when no
// point lies inside or the far end is beyond 100 model sizes.
TEST_F(QORPartImportedLineTest, Segments_AreCutToTheModelCube) {
  // One segment and its outcome; an empty made means that the importer must return a null list,
  // not an empty one.
  struct Row {
    const char* name;
    QORMathPoint a, b;
    int status;
    std::optional<Segment> made;
  };
  // The far-end bound is 100 * 10^5 = 1e7. An end at 5 * kM = 5e6 is under it and stays uncut when
  // the start is inside, while 20 * kM = 2e7 is over it and the line is refused. A start outside
  // is moved to the cube, and in the crossing row the end is cut too. The last row lies at x = kM,
  // which the strict comparison counts as outside.
  const std::vector<Row> rows = {
      {"inside", {0, 0, 0}, {10, 0, 0}, 1, Segment{{0, 0, 0}, {10, 0, 0}}},
      {"entering", {2 * kM, 0, 0}, {0, 0, 0}, 1, Segment{{kM, 0, 0}, {0, 0, 0}}},
      {"leaving, far end within bounds",
       {0, 0, 0},
       {5 * kM, 0, 0},
       1,
       Segment{{0, 0, 0}, {5 * kM, 0, 0}}},
      {"leaving beyond 100 model sizes", {0, 0, 0}, {20 * kM, 0, 0}, 5, std::nullopt},
      {"crossing", {-2 * kM, 0, 0}, {2 * kM, 0, 0}, 1, Segment{{-kM, 0, 0}, {kM, 0, 0}}},
      {"wholly outside, pointing in", {3 * kM, 0, 0}, {2 * kM, 0, 0}, 5, std::nullopt},
      {"passing by", {-2 * kM, 2 * kM, 0}, {2 * kM, 2 * kM, 0}, 5, std::nullopt},
      {"diagonal entering", {2 * kM, 2 * kM, 0}, {0, 0, 0}, 1, Segment{{kM, kM, 0}, {0, 0, 0}}},
      {"on a face of the cube", {kM, -10, 0}, {kM, 10, 0}, 5, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a new input object, so the status read below belongs to that row and not to an
    // earlier one.
    QORBaseUnknown_var input = LineInput(row.a, row.b);
    const std::optional<std::vector<Segment>> made = ImportLine(input);
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), row.status);
    if (!row.made) {
      EXPECT_FALSE(made);
      continue;
    }
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 1u);
    ExpectPoint(made->front().first, row.made->first);
    ExpectPoint(made->front().second, row.made->second);
  }
  // One message for each row with status 5: leaving beyond the bound, wholly outside, passing by
  // and on a face. The total is taken after the loop because the messages add up over the rows.
  EXPECT_EQ(Count("QORPartImportedLine.Error.LineOut"), 4);
}

// A line given by origin and direction only spans the cube along that direction.
TEST_F(QORPartImportedLineTest, UnboundedLine_SpansTheCube) {
  QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(line->SetLine(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)));
  QORBaseUnknown_var input(line.Ptr());
  const auto made = ImportLine(input);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 1u);
  // The ends follow the direction (0, 0, 1), so the curve starts on the negative side, at -kM, and
  // ends at +kM.
  ExpectPoint(made->front().first, QORMathPoint(0, 0, -kM));
  ExpectPoint(made->front().second, QORMathPoint(0, 0, kM));
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kCreated);
}

// With neither end points, extents nor line data nothing tells where the line is.
TEST_F(QORPartImportedLineTest, NothingToRead_IsInvalidAndMakesNothing) {
  QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
  QORBaseUnknown_var input(line.Ptr());
  // Taken before the import, so the comparison at the end shows that the failed attempt left no
  // extra root in the container.
  const int roots = _document->engine->Container()->GetRootCount();
  EXPECT_FALSE(ImportLine(input));
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kInvalid);
  EXPECT_EQ(_document->engine->Container()->GetRootCount(), roots);
}

TEST_F(QORPartImportedLineTest, ShortLines_BelowTheResolutionAreDegenerate) {
  // Half the resolution of 0.001, hence clearly too short and independent of how equality is
  // treated.
  QORBaseUnknown_var tooShort = Segment3(0, 0, 0.0005, 0);
  EXPECT_FALSE(ImportLine(tooShort));
  EXPECT_EQ(GetSpecialStatus(tooShort.Ptr()), QORPartStatus::kDegenerate);
  EXPECT_EQ(Count("QORPartImportedLine.Error.SmallLine"), 1);

  // A line exactly as long as the resolution is a line, once the container accepts it.
  QORGeoFactory* container = _document->engine->Container();
  // The limit is read from the container so that the length matches it to the last bit. The
  // container is tried directly first: if it refuses such a line, the importer cannot make one
  // either, and the rest is skipped.
  const double r = container->GetResolution();
  if (!container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(r, 0, 0)))
    GTEST_SKIP() << "waiting for the container to make a line of exactly its resolution";
  QORBaseUnknown_var exact = Segment3(0, 0, r, 0);
  const auto made = ImportLine(exact);
  ASSERT_TRUE(made);
  EXPECT_NEAR(made->front().first.DistanceTo(made->front().second), r, 1e-15);
  EXPECT_EQ(GetSpecialStatus(exact.Ptr()), QORPartStatus::kCreated);
}

TEST_F(QORPartImportedLineTest, Opposed_RunsFromTheEndToTheStart) {
  QORBaseUnknown_var input = Segment3(0, 0, 10, 0);
  // The direction is set on the importer before the import; the input itself still runs from (0,
  // 0, 0) to (10, 0, 0).
  const auto made = Import<QORPartImportedLine>(
      input, [](QORPartImportedLine& importer) { importer.SetOpposedToGeometry(); });
  ASSERT_TRUE(made);
  ExpectPoint(made->front().first, QORMathPoint(10, 0, 0));
  ExpectPoint(made->front().second, QORMathPoint(0, 0, 0));
}

// Extents on an unbounded line give its points through the line data.
TEST_F(QORPartImportedLineTest, Extents_GiveThePointsAlongTheDirection) {
  QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(line->SetLine(QORMathPoint(1, 1, 0), QORMathVector(0, 1, 0)));
  // The extents are parameters along the direction from the origin: (1, 1) - 2 * (0, 1) = (1, -1)
  // and (1, 1) + 3 * (0, 1) = (1, 4).
  ASSERT_TRUE(line->SetRange(-2, 3));
  const auto made = ImportLine(QORBaseUnknown_var(line.Ptr()));
  ASSERT_TRUE(made);
  ExpectPoint(made->front().first, QORMathPoint(1, -1, 0));
  ExpectPoint(made->front().second, QORMathPoint(1, 4, 0));
}

// A generatrix limit replaces its end; the other end runs to 10 model sizes along the line.
TEST_F(QORPartImportedLineTest, GeneratrixLimits_ReplaceTheEndsGiven) {
  QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(line->SetLine(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0)));
  // Taken alone, these extents would give the ends (0, 0, 0) and (1, 0, 0), so neither expected
  // point below can come from them.
  ASSERT_TRUE(line->SetRange(0, 1)) << "the limits win over the extents";
  const auto made = Import<QORPartImportedLine>(
      QORBaseUnknown_var(line.Ptr()), [](QORPartImportedLine& importer) {
        // This array ends with the lambda, before CreateInBrastin runs, so the test relies on the
        // limits being taken over during the call. The null second pointer leaves the end without
        // a limit.
        double start[3] = {-5, 0, 0};
        double* startLimit = start;
        double* none = nullptr;
        importer.SetLimitsForGeneratrixCurve(startLimit, none);
      });
  ASSERT_TRUE(made);
  ExpectPoint(made->front().first, QORMathPoint(-5, 0, 0));
  ExpectPoint(made->front().second, QORMathPoint(kM, 0, 0));
}

// Without a container the line sends its error to the process-wide sink and records nothing.
TEST_F(QORPartImportedLineTest, NoContainer_SendsGeomFactWithoutStatus) {
  QORBaseUnknown_var input = Segment3(0, 0, 10, 0);
  // The engine itself stays and is still passed in; only its container is gone. The status of 0
  // below is that of an input for which nothing was recorded.
  _document->engine->DropContainer();
  EXPECT_FALSE(ImportLine(input));
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0);

  // A null engine is a separate case from an engine without a container, and it too must give a
  // null list.
  QORPartImportedLine* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  EXPECT_EQ(importer->CreateInBrastin(input, nullptr), nullptr);
}

TEST_F(QORPartImportedLineTest, Polyline_SkipsSegmentsShorterThanTheResolution) {
  // The four segments have lengths 1, 0, 0.0004 and 0.9996. The middle two are below the
  // resolution of 0.001, which leaves two curves.
  QORBaseUnknown_var input = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0.0004, 0}, {1, 1, 0}});
  const auto made = Import<QORPartImportedPolyLine>(input, [](QORPartImportedPolyLine&) {});
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 2u);
  ExpectPoint((*made)[0].first, QORMathPoint(0, 0, 0));
  ExpectPoint((*made)[0].second, QORMathPoint(1, 0, 0));
  ExpectPoint((*made)[1].second, QORMathPoint(1, 1, 0));
  // The second curve may start at (1, 0, 0) or at (1, 0.0004, 0), since both lie within the
  // tolerance; what matters is that the skipped segments open no gap wider than the resolution.
  EXPECT_LT((*made)[1].first.DistanceTo(QORMathPoint(1, 0, 0)), 1e-3) << "no gap";
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0) << "the polyline records no status";

  // When no segment is long enough the result is a null list, yet the status is still left at 0.
  QORBaseUnknown_var degenerate = Polyline({{2, 2, 2}, {2, 2, 2}});
  EXPECT_FALSE(Import<QORPartImportedPolyLine>(degenerate, [](QORPartImportedPolyLine&) {}));
  EXPECT_EQ(GetSpecialStatus(degenerate.Ptr()), 0);
}

TEST_F(QORPartImportedLineTest, Polyline_ForeignCounts_AreInvalidAndReadNothing) {
  RegisterFaultyPolyLine();
  // The large count is the smallest whose three coordinates per point overflow an int: 2147483647
  // / 3 + 1 = 715827883, and three times that is 2147483649. A buffer size worked out in int would
  // wrap.
  for (int count : {-1, std::numeric_limits<int>::max() / 3 + 1}) {
    SCOPED_TRACE(count);
    auto faulty = QOR_var<QORTestFaultyPolyLine>::Adopt(new QORTestFaultyPolyLine);
    faulty->count = count;
    QORBaseUnknown_var input(faulty.Ptr());
    EXPECT_FALSE(Import<QORPartImportedPolyLine>(input, [](QORPartImportedPolyLine&) {}));
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kInvalid);
    EXPECT_EQ(faulty->dataCalls, 0);
    // Clears the results so that the second count is judged without those of the first.
    RemoveResults();
  }
}

TEST_F(QORPartImportedLineTest, Polyline_WithoutContainer_Raises) {
  QORBaseUnknown_var input = Polyline({{0, 0, 0}, {1, 0, 0}});
  _document->engine->DropContainer();
  QORPartImportedPolyLine* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  bool raised = false;
  try {
    // Unlike the line importer, which returns null in this situation, the polyline importer
    // throws. The return value is therefore not looked at.
    importer->CreateInBrastin(input, Engine());
  } catch (...) {
    // Called inside the handler, while the exception is still the current one, to turn it into an
    // error object that the smart pointer then holds.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
}

// The XGM line is made and filled once: its curve runs over the input's extents.
TEST_F(QORPartImportedLineTest, XGMLine_IsFilledOnceFromTheExtents) {
  QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(line->SetLine(QORMathPoint(1, 0, 0), QORMathVector(0, 1, 0)));
  ASSERT_TRUE(line->SetRange(0, 10));
  QORBaseUnknown_var input(line.Ptr());
  QORPartImportedLine* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORPartInterface* engine = Engine();
  {
    // These handles end with the inner block, so they have let go of their elements before the
    // manager is deleted at the end of the test.
    QORXGMElement_var first;
    QORXGMElement_var second;
    ASSERT_EQ(importer->GetXGMElement(input, engine, first), S_OK);
    ASSERT_EQ(importer->GetXGMElement(input, engine, second), S_OK);
    // The same pointer twice shows that the second call found the element of the first instead of
    // making another.
    EXPECT_EQ(first.Ptr(), second.Ptr());
    auto* xgmLine = first.CastTo<QORXGMLine>();
    ASSERT_NE(xgmLine, nullptr);
    QORMathPoint p, a, b;
    ASSERT_EQ(xgmLine->GetLine(p, a, b), S_OK);
    ExpectPoint(p, QORMathPoint(1, 0, 0));
    ExpectPoint(a, QORMathPoint(1, 0, 0));
    // The ends come from the extents 0 and 10 along (0, 1, 0), starting at (1, 0, 0).
    ExpectPoint(b, QORMathPoint(1, 10, 0));
    QORBaseUnknown_var linked;
    EXPECT_EQ(first->GetExchangeElement(linked), S_OK);
    EXPECT_EQ(linked.Ptr(), input.Ptr());

    QORCurve* curve = nullptr;
    ASSERT_EQ(xgmLine->CreateCurve(_document->engine->Container(), curve), S_OK);
    EXPECT_NEAR(curve->GetStartPoint().DistanceTo(curve->GetEndPoint()), 10.0, 1e-9);
    // The curve was made in the engine's container at the test's request, so the test removes it
    // again.
    _document->engine->Container()->Remove(curve);

    QORXGMElement_var none;
    // A polyline handed to the line importer must fail and leave the output handle empty.
    QORBaseUnknown_var notALine = Polyline({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(importer->GetXGMElement(notALine, engine, none), E_FAIL);
    EXPECT_FALSE(none);
  }
  QORXGMElementsManager::DeleteInstance();
}

} // namespace
