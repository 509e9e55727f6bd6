// The curve-tools singleton: its class record and identifiers, its life across documents, and
// the small curve queries, copies and halves, in a container of resolution 1 so that lengths
// read as multiples of r.
#include "QORPartCurveTools.h"

#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORMetaClass.h"
#include "QORNurbsCurve.h"
#include "QORPLine.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPlane.h"
#include "QORVRAXInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace paxdrel_test;

namespace {

// Checks the singleton's class record, counter and lifetime, then its queries, copying and halving
// on small curves with known lengths. The counter belongs to the instance, so seeing it restart at
// its highest value is how the tests recognize that the singleton was freed and made again. The
// fixture frees the singleton before and after each test, which gives every test a known starting
// count. Geometry lives in the fixture's container, whose root count shows what a call left
// behind.
const double kPi = std::acos(-1.0);

class QORPartCurveToolsTest : public ::testing::Test {
protected:
  QORPartCurveToolsTest() : _container(QORGeoFactory_var::Adopt(new QORGeoFactory(1.0))) {
    QORPartCurveTools::DeleteInstance();
  }
  ~QORPartCurveToolsTest() override { QORPartCurveTools::DeleteInstance(); }

  QORPartCurveTools& Tools() { return *QORPartCurveTools::GetInstance(); }

  // A degree-1 NURBS through the points (segments shorter than r, which lines refuse).
  QORCurve* Polyline(std::vector<QORMathPoint> points) {
    // At degree 1 the poles are the points themselves: multiplicities 2 + 2 + (n - 2), less 2,
    // give n poles. The knots 0, 1, 2 and so on give each segment one unit of parameter, whatever
    // its length. At least two points are needed.
    const int n = static_cast<int>(points.size());
    std::vector<double> knots(n);
    std::vector<int> multiplicities(n, 1);
    for (int i = 0; i < n; ++i)
      knots[i] = i;
    multiplicities.front() = multiplicities.back() = 2;
    return _container->CreateNurbsCurve(
        QORKnotVector(1, false, n, knots.data(), multiplicities.data()), points.data(), nullptr, n);
  }

  QORGeoFactory_var _container;
};

TEST_F(QORPartCurveToolsTest, Singleton_ClassRecordAndIdentifiersCountingDown) {
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(QORPartCurveTools::GetInstance(), tools);
  QORMetaClass* meta = tools->GetMetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetClassName(), "QORPartCurveTools");
  EXPECT_EQ(meta->GetClassType(), QORClassPlain);
  EXPECT_EQ(meta->GetBaseMetaClass(), QORBaseUnknown::MetaObject());
  EXPECT_STREQ(meta->GetLateType(), "QORNull");
  EXPECT_STREQ(meta->GetFrameworkName(), "Dravonel");
  EXPECT_EQ(meta->GetObjectSize(), sizeof(QORPartCurveTools));
  EXPECT_STREQ(tools->IsA(), "QORPartCurveTools");
  EXPECT_EQ(tools->IsAKindOf("QORBaseUnknown"), 1);
  EXPECT_EQ(tools->IsAKindOf("QORCurve"), 0);

  // The first identifier is the largest signed 32-bit integer and each call takes one off.
  EXPECT_EQ(tools->GetNewId(), 2147483647);
  EXPECT_EQ(tools->GetNewId(), 2147483646);
  QORPartCurveTools::DeleteInstance();
  QORPartCurveTools::DeleteInstance(); // nothing left to free
  EXPECT_EQ(QORPartCurveTools::GetInstance()->GetNewId(), 2147483647);
}

// The documents share the singleton: only the last one alive frees it, so the identifiers of an
// import going on in another document keep counting down.
TEST_F(QORPartCurveToolsTest, Singleton_FreedByTheLastLiveDocumentOnly) {
  struct Road {
    const char* name;
    QOR_var<QORBaseUnknown> (*make)();
  };
  // The two roads fill their handle differently. MakeDocument returns a handle that lets go of its
  // own reference at the end of the lambda, so the result must hold another; the object made with
  // new already carries one, which Adopt takes over. A reference too many would keep the document
  // alive and the singleton would not be freed.
  const Road roads[] = {
      {"document engine",
       [] { return QOR_var<QORBaseUnknown>(static_cast<QORBaseUnknown*>(MakeDocument().Ptr())); }},
      {"VRAX document",
       [] {
         return QOR_var<QORBaseUnknown>::Adopt(static_cast<QORBaseUnknown*>(new QORVRAXInterface));
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // The last check of the previous road creates a new singleton, which must go before this road
    // can expect the starting count.
    QORPartCurveTools::DeleteInstance();
    QOR_var<QORBaseUnknown> first = road.make();
    QOR_var<QORBaseUnknown> second = road.make();
    EXPECT_EQ(Tools().GetNewId(), 2147483647);
    // Clearing the handle destroys the first document while the second lives on; the next
    // identifier must continue the count instead of restarting it.
    first = nullptr;
    EXPECT_EQ(Tools().GetNewId(), 2147483646) << "another document is alive";
    second = nullptr;
    EXPECT_EQ(Tools().GetNewId(), 2147483647) << "freed with the last document";
  }
}

TEST_F(QORPartCurveToolsTest, SmallQueries_SpanGapAndLength) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 4, 0));
  ASSERT_NE(line, nullptr);
  // The limits are given in descending order, yet the span is a positive 4. A line is parametrized
  // by length, so its end points are also 4 apart.
  ASSERT_TRUE(line->SetLimits(QORCrvLimits(5.0, 1.0)));
  EXPECT_DOUBLE_EQ(Tools().GetParamSpan(line), 4.0);
  EXPECT_NEAR(Tools().GetEndPointsGap(line), 4.0, 1e-12);
  EXPECT_EQ(Tools().GetParamSpan(nullptr), 0.0);
  // The gap of a null curve is -1 because 0 is a real answer, that of a closed curve.
  EXPECT_EQ(Tools().GetEndPointsGap(nullptr), -1.0);

  QORListPtrQORCurve curves;
  curves.Append(line);
  curves.Append(nullptr); // skipped
  // This segment is 0.5 long (0.3 by 0.4), which with the line's 4 makes the 4.5 expected.
  curves.Append(Polyline({QORMathPoint(0, 0, 0), QORMathPoint(0.3, 0.4, 0)}));
  EXPECT_NEAR(Tools().GetCurvesLength(&curves), 4.5, 1e-9);
  EXPECT_EQ(Tools().GetCurvesLength(nullptr), 0.0);
}

TEST_F(QORPartCurveToolsTest, IsClosedCurve_ByGapAndLength) {
  struct Case {
    const char* name;
    std::vector<QORMathPoint> points;
    int closed;
  };
  // With a gap inside r the length must exceed the gap by a factor lying between the tested 1.2
  // and 1.6. The middle points are placed to give those lengths: half of 0.5 and a height of
  // 0.16583 make two sides of 0.3, and 0.31225 makes two of 0.4.
  const Case cases[] = {
      // Gap 0.5 r: a length of 0.6 r is 1.2 gaps, 0.8 r is 1.6 gaps.
      {"gap 0.5, length 0.6", {{0, 0, 0}, {0.25, 0.16583, 0}, {0.5, 0, 0}}, 0},
      {"gap 0.5, length 0.8", {{0, 0, 0}, {0.25, 0.31225, 0}, {0.5, 0, 0}}, 1},
      // Coincident ends: closed only when longer than r/10.
      {"out and back, length 0.05", {{0, 0, 0}, {0.025, 0, 0}, {0, 0, 0}}, 0},
      {"out and back, length 0.2", {{0, 0, 0}, {0.1, 0, 0}, {0, 0, 0}}, 1},
      // A gap of 2 r is open whatever the length.
      {"gap 2", {{0, 0, 0}, {1, 5, 0}, {2, 0, 0}}, 0},
  };
  for (const Case& c : cases) {
    QORCurve* curve = Polyline(c.points);
    ASSERT_NE(curve, nullptr) << c.name;
    EXPECT_EQ(Tools().IsClosedCurve(_container.Ptr(), curve), c.closed) << c.name;
    // Passing 0 and -1.0 explicitly must answer as the short form does.
    EXPECT_EQ(Tools().IsClosedCurve(_container.Ptr(), curve, 0, -1.0), c.closed) << c.name;
  }
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0));
  EXPECT_EQ(Tools().IsClosedCurve(_container.Ptr(), line), 0) << "a line of length 2 r";
  EXPECT_EQ(Tools().IsClosedCurve(nullptr, line), -1);
  EXPECT_EQ(Tools().IsClosedCurve(_container.Ptr(), nullptr), -1);
}

TEST_F(QORPartCurveToolsTest, IsClosedChain_MeasuresOnlyUntilFourResolutions) {
  // Twenty segments of 0.45 r closing a polygon; the eleventh is a curve without geometry,
  // whose length is NaN: measuring it would make the chain open.
  const int n = 20;
  // A side of a regular polygon is 2 R sin(pi / n); solved for a side of 0.45 this gives R of
  // about 1.44.
  const double radius = 0.45 / (2.0 * std::sin(kPi / n));
  auto vertex = [&](int i) {
    return QORMathPoint(radius * std::cos(2 * kPi * i / n), radius * std::sin(2 * kPi * i / n), 0);
  };
  // Made through its class instead of the container, so it is no root and does not enter the
  // counts below.
  QOR_var<QORCurve> empty = QOR_var<QORCurve>::Adopt(
      static_cast<QORCurve*>(static_cast<QORBaseUnknown*>(QORLineHRX::CreateItself())));
  ASSERT_TRUE(empty);
  QORListPtrQORCurve alone;
  alone.Append(empty.Ptr());
  // Guards the premise of the test: if this curve had a usable length, the chain checks below
  // would pass without proving where the measuring stops.
  ASSERT_TRUE(std::isnan(Tools().GetCurvesLength(&alone)));
  QORListPtrQORCurve chain;
  for (int i = 0; i < n; ++i)
    chain.Append(i == 10 ? empty.Ptr() : Polyline({vertex(i), vertex(i + 1)}));
  // Counted after the chain's segments exist, so that any helper made by the closure checks would
  // show at the end.
  const int roots = _container->GetRootCount();
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), &chain, 0.0, -1.0), 1)
      << "nine segments pass 4 r: the eleventh is never measured";

  // A known total above the starting length is taken as it is: with the first curves without
  // geometry too, nothing is measured.
  QORListPtrQORCurve unmeasurable = chain;
  // List positions start at 1, so this swaps the second segment for the curve without geometry.
  // The known total given below, 9.0, is the polygon's full length, 20 times 0.45.
  unmeasurable.RemovePosition(2);
  unmeasurable.InsertAt(2, empty.Ptr());
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), &unmeasurable, 0.0, 9.0), 1);
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), &unmeasurable, 0.0, -1.0), 0)
      << "measured, the second curve's NaN opens it";

  // Open: without its last five segments the chain's ends are 2.03 r apart; a missing end, no
  // curves.
  QORListPtrQORCurve open = chain;
  // The size shrinks with each removal, so the position removed is the last one each time and the
  // start of the chain is kept.
  for (int i = 0; i < 5; ++i)
    open.RemovePosition(open.Size());
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), &open, 0.0, -1.0), 0);
  QORListPtrQORCurve missingEnd = chain;
  missingEnd.Append(nullptr);
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), &missingEnd, 0.0, -1.0), 0);
  QORListPtrQORCurve none;
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), &none, 0.0, -1.0), 0);
  // A null chain is simply answered as open, 0, whereas IsClosedCurve answers -1 for a null curve.
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), nullptr, 0.0, -1.0), 0);
  QORListPtrQORCurve single;
  single.Append(Polyline({{0, 0, 0}, {0.1, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(Tools().IsClosedChain(_container.Ptr(), &single, 0.0, -1.0), 1);
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "only the single curve was made";
}

TEST_F(QORPartCurveToolsTest, SplitCurveInTwo_HalvesACurveAndItsCopy) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  ASSERT_NE(line, nullptr);
  QORCurve* copy = Tools().CloneCurve(line, _container.Ptr());
  ASSERT_NE(copy, nullptr);

  // Half the span equals the tolerance: nothing is done.
  EXPECT_EQ(Tools().SplitCurveInTwo(copy, line, 5.0), 0);
  EXPECT_EQ(copy->GetLimits().GetEnd(), 10.0);
  EXPECT_EQ(line->GetLimits().GetStart(), 0.0);
  EXPECT_EQ(Tools().SplitCurveInTwo(nullptr, line, 0.0), 0);
  EXPECT_EQ(Tools().SplitCurveInTwo(copy, nullptr, 0.0), 0);

  // The comparison is strict: half the span is 5, so a tolerance of 5.0 refused the split and 4.99
  // allows it. The first argument keeps the lower half and the second the upper, which only yields
  // two halves of one curve if both start with the same limits.
  EXPECT_EQ(Tools().SplitCurveInTwo(copy, line, 4.99), 1);
  EXPECT_EQ(copy->GetLimits().GetStart(), 0.0);
  EXPECT_EQ(copy->GetLimits().GetEnd(), 5.0);
  EXPECT_EQ(line->GetLimits().GetStart(), 5.0);
  EXPECT_EQ(line->GetLimits().GetEnd(), 10.0);
}

TEST_F(QORPartCurveToolsTest, CloneCurve_CopiesAndKeepsAPCurveOnItsSupport) {
  QORPlane* plane = _container->CreatePlane(QORMathPlane());
  ASSERT_NE(plane, nullptr);
  QORPLine* pline = _container->CreatePLine(QORSurParam(0, 0), QORSurParam(3, 4), plane);
  ASSERT_NE(pline, nullptr);
  int roots = _container->GetRootCount();
  QORCurve* copy = Tools().CloneCurve(pline, _container.Ptr());
  ASSERT_NE(copy, nullptr);
  // The cast checks the kind of the copy: a p-curve must come back as a p-line and not as a curve
  // in space.
  auto* pcopy = dynamic_cast<QORPLine*>(copy);
  ASSERT_NE(pcopy, nullptr) << "a p-line";
  EXPECT_NE(pcopy, pline);
  EXPECT_EQ(pcopy->GetSupport(), plane) << "on the input's own plane";
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "the plane copied with it is removed";
  // Being on the same plane is not enough, so the end point is compared too, which shows that the
  // (u, v) data were copied.
  EXPECT_NEAR(pcopy->GetEndPoint().DistanceTo(pline->GetEndPoint()), 0.0, 1e-12);

  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  // Counted again because the checks above have added roots of their own.
  roots = _container->GetRootCount();
  QORCurve* lineCopy = Tools().CloneCurve(line, _container.Ptr());
  ASSERT_NE(dynamic_cast<QORLine*>(lineCopy), nullptr);
  EXPECT_EQ(_container->GetRootCount(), roots + 1);
  EXPECT_EQ(Tools().CloneCurve(nullptr, _container.Ptr()), nullptr);
  EXPECT_EQ(Tools().CloneCurve(line, nullptr), nullptr);
}

} // namespace
