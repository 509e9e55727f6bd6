// Edge curves: the parameter running across the components, the mapping of the limits onto each
// component, the walk over the reference curves, the hold on them, and the refusals.
#include "QOREdgeCurve.h"
#include "QORCircle.h"
#include "QOREdgeCurveIterator.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Parameters and points are compared this tightly, while lengths get 1e-9.
constexpr double kTol = 1e-12;

::testing::AssertionResult Limits(const QORCrvLimits& actual, double start, double end) {
  // Order counts here: [3, 2.5] does not match [2.5, 3], so the direction of travel is checked as
  // well as the span. Empty limits fail whatever end values they hold, and a NaN end fails because
  // its comparison is false.
  if (!actual.IsEmpty() && std::fabs(actual.GetStart() - start) <= 1e-12 &&
      std::fabs(actual.GetEnd() - end) <= 1e-12)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (actual.IsEmpty() ? "empty" : "") << " [" << actual.GetStart() << ", "
         << actual.GetEnd() << "] vs [" << start << ", " << end << "]";
}

// Where the second component (a quarter arc) starts and ends on the edge parameter.
const double kArcStart = 2.0;
// The unit arc turns through a quarter circle, so it takes up pi/2 of the edge parameter after the
// 2 used by the first line. It ends near 3.571, and the last piece of length 3 brings the total to
// about 6.571.
const double kArcEnd = 2.0 + QORPIBY2;
const double kTotal = kArcEnd + 3.0;
} // namespace

class QOREdgeCurveTest : public QORGeoContainerFixture<> {
protected:
  void SetUp() override {
    // (0,0,0) -> (2,0,0) on a line; a quarter of the unit circle about (2,1,0) from (2,0,0) to
    // (3,1,0); then a line from (3,4,0) to (3,1,0) walked backwards, up to (3,4,0).
    _first = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0));
    _arc =
        _container->CreateCircle(1.0, QORMathPlane(QORMathPoint(2, 1, 0), QORMathVector(0, 0, 1)));
    _last = _container->CreateLine(QORMathPoint(3, 4, 0), QORMathPoint(3, 1, 0));
    // The three arrays run in parallel: entry i of each one describes component i + 1, since the
    // edge curve counts its components from 1.
    QORCurve* curves[3] = {_first, _arc, _last};
    // Each piece is written in the order it is walked. On the arc, -pi/2 is (2,0,0) and 0 is
    // (3,1,0). On the last line, parameter 3 is (3,1,0), where the arc ends, and 0 is (3,4,0),
    // hence the descending piece with sense -1.
    const QORCrvLimits pieces[3] = {QORCrvLimits(0, 2), QORCrvLimits(-QORPIBY2, 0),
                                    QORCrvLimits(3, 0)};
    const int senses[3] = {1, 1, -1};
    _edge = _container->CreateEdgeCurve(3, curves, pieces, senses);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use _edge
    // without checking it again.
    ASSERT_NE(_edge, nullptr);
  }
  QORCurve *_first = nullptr, *_arc = nullptr, *_last = nullptr;
  QOREdgeCurve* _edge = nullptr;
};

TEST_F(QOREdgeCurveTest, Parameter_RunsAcrossTheComponentsInTheirSenses) {
  ASSERT_EQ(_edge->GetNumberOfComponents(), 3);
  EXPECT_EQ(_edge->GetNumberOfArcs(), 3);
  EXPECT_TRUE(Limits(_edge->GetLimits(), 0.0, kTotal));
  EXPECT_TRUE(Limits(_edge->GetMaxLimits(), 0.0, kTotal));
  EXPECT_TRUE(Limits(_edge->GetComponentDomain(1), 0.0, kArcStart));
  EXPECT_TRUE(Limits(_edge->GetComponentDomain(2), kArcStart, kArcEnd));
  EXPECT_TRUE(Limits(_edge->GetComponentDomain(3), kArcEnd, kTotal));
  // An index past the last component gives empty limits rather than an error.
  EXPECT_TRUE(_edge->GetComponentDomain(4).IsEmpty());
  EXPECT_EQ(_edge->GetComponentSense(3), -1);
  // Sense 0 marks an index out of range; it cannot be confused with a real sense, because creation
  // refuses 0.
  EXPECT_EQ(_edge->GetComponentSense(0), 0);
  EXPECT_TRUE(Limits(_edge->GetComponentPiece(3), 3, 0));

  struct Case {
    double t;
    int index;
    double componentParameter;
    QORMathPoint point;
  };
  // One unit past kArcEnd lies one unit into the backwards line: its parameter falls from 3 to 2,
  // and the point is (3, 4 - 2, 0). Halfway along the arc the angle is -pi/2 + pi/4 = -pi/4, seen
  // from the centre (2,1,0).
  const Case cases[] = {
      {0.0, 1, 0.0, {0, 0, 0}},
      {1.5, 1, 1.5, {1.5, 0, 0}},
      {kArcStart, 1, 2.0, {2, 0, 0}}, // at a junction the earlier component answers
      {kArcStart + QORPI / 4, 2, -QORPI / 4, {2 + std::sqrt(0.5), 1 - std::sqrt(0.5), 0}},
      {kArcEnd, 2, 0.0, {3, 1, 0}},
      {kArcEnd + 1.0, 3, 2.0, {3, 2, 0}},
      {kTotal, 3, 0.0, {3, 4, 0}},
  };
  for (const Case& c : cases) {
    int index = 0;
    double s = 0.0;
    ASSERT_TRUE(_edge->MapParameter(c.t, index, s)) << c.t;
    EXPECT_EQ(index, c.index) << c.t;
    EXPECT_NEAR(s, c.componentParameter, kTol) << c.t;
    EXPECT_TRUE(Near(_edge->EvalPoint(c.t), c.point, kTol)) << c.t;
  }
  // The backwards component's tangent points along the walk.
  QORMathVector tangent = _edge->EvalFirstDeriv(kArcEnd + 1.0);
  // The line itself runs down in y, from 4 to 1; sense -1 turns its derivative round to +y.
  EXPECT_LE((tangent - QORMathVector(0, 1, 0)).Norm(), kTol);
  // Arc lengths: 2, a quarter of the unit circle, 3.
  EXPECT_NEAR(_edge->GetLength(), kTotal, 1e-9);
  EXPECT_FALSE(_edge->IsClosed());

  // The 7 is a marker that no component index can match, so finding it unchanged shows that a
  // refused mapping does not write the index.
  int index = 7;
  double s = 7.0;
  EXPECT_FALSE(_edge->MapParameter(std::nan(""), index, s));
  EXPECT_EQ(index, 7);
}

TEST_F(QOREdgeCurveTest, MapLimitsOnComponent_FollowsTheEdgeOrTheComponentOrder) {
  // From inside the first component to inside the third.
  const double end = kArcEnd + 0.5;
  // The upper limit lies 0.5 into the third component, which is parameter 3 - 0.5 = 2.5 on its
  // line. The used length is 1 + pi/2 + 0.5, the same as end - 1.
  ASSERT_TRUE(_edge->SetLimits(QORCrvLimits(1.0, end)));
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(1), 1.0, 2.0));
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(2), -QORPIBY2, 0.0));
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(3), 3.0, 2.5)) << "walked backwards";
  // With 0 as the second argument the limits come back in the component's own ascending order,
  // whatever the sense or the direction of the edge. Values other than 0 and 1 should not be
  // passed: 2 gives empty limits.
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(3, 0), 2.5, 3.0));
  EXPECT_TRUE(_edge->MapLimitsOnComponent(3, 2).IsEmpty());
  EXPECT_TRUE(_edge->MapLimitsOnComponent(0).IsEmpty());
  EXPECT_NEAR(_edge->GetLength(), end - 1.0, 1e-9);

  // Reversed edge limits reverse the mapping along the edge.
  ASSERT_TRUE(_edge->SetLimits(QORCrvLimits(end, 1.0)));
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(1), 2.0, 1.0));
  // Two reversals cancel here: the component is walked backwards and so is the edge, so its own
  // parameter rises.
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(3), 2.5, 3.0));
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(1, 0), 1.0, 2.0));
  // The reversed edge starts at parameter 2.5 of the last line, which is y = 4 - 2.5 = 1.5.
  EXPECT_TRUE(Near(_edge->GetStartPoint(), QORMathPoint(3, 1.5, 0), kTol));

  // Limits inside the first component leave the others unused.
  ASSERT_TRUE(_edge->SetLimits(QORCrvLimits(0.5, 1.5)));
  EXPECT_TRUE(Limits(_edge->MapLimitsOnComponent(1), 0.5, 1.5));
  EXPECT_TRUE(_edge->MapLimitsOnComponent(2).IsEmpty());
  EXPECT_TRUE(_edge->MapLimitsOnComponent(3).IsEmpty());
}

TEST_F(QOREdgeCurveTest, Iterator_WalksTheComponentsInOrder) {
  ASSERT_TRUE(_edge->SetLimits(QORCrvLimits(1.0, kArcEnd + 0.5)));
  QOREdgeCurveIterator iterator(_edge);
  QORCurve* const expected[3] = {_first, _arc, _last};
  // The second round repeats the same checks after Restart, which must bring the iterator back to
  // the first component.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3; ++i) {
      QORCrvLimits limits;
      int sense = 0;
      EXPECT_EQ(iterator.Next(&limits, &sense), expected[i]) << i;
      EXPECT_EQ(sense, i == 2 ? -1 : 1);
      // The iterator must report the limits in the edge's direction, so the third component comes
      // as [3, 2.5].
      EXPECT_TRUE(Limits(limits, _edge->MapLimitsOnComponent(i + 1).GetStart(),
                         _edge->MapLimitsOnComponent(i + 1).GetEnd()));
    }
    // The second call checks that the iterator stays at its end instead of wrapping round. Both
    // output pointers may be left out.
    EXPECT_EQ(iterator.Next(), nullptr);
    EXPECT_EQ(iterator.Next(), nullptr);
    iterator.Restart();
  }
  QOREdgeCurveIterator none(nullptr);
  EXPECT_EQ(none.Next(), nullptr);
}

TEST_F(QOREdgeCurveTest, ReferenceCurves_FirstAndNext) {
  EXPECT_EQ(_edge->GetFirstReferenceCurve(), _first);
  EXPECT_EQ(_edge->GetNextReferenceCurve(_first), _arc);
  EXPECT_EQ(_edge->GetNextReferenceCurve(_arc), _last);
  // The walk finds its place from the curve passed in, not from a stored position. The last
  // component, null and a curve that is not a component, such as the edge itself, all end it with
  // null.
  EXPECT_EQ(_edge->GetNextReferenceCurve(_last), nullptr);
  EXPECT_EQ(_edge->GetNextReferenceCurve(nullptr), nullptr);
  EXPECT_EQ(_edge->GetNextReferenceCurve(_edge), nullptr);
  EXPECT_EQ(_edge->GetComponent(2), _arc);
  EXPECT_EQ(_edge->GetComponent(4), nullptr);
}

TEST_F(QOREdgeCurveTest, ReferenceCurves_AreHeldAndReportedAsUsed) {
  std::vector<QORIHRXObject*> used;
  _edge->CollectUsedObjects(used);
  ASSERT_EQ(used.size(), 3u);
  EXPECT_EQ(used[0], _first);
  EXPECT_EQ(used[2], _last);
  _container->SetPersistent(_edge);
  // Making the edge persistent must carry over to the curves it refers to.
  EXPECT_TRUE(_arc->IsPersistent());

  // Removing a component from the container leaves it alive in the edge curve.
  const long alive = QORBaseUnknown::LiveObjectCount();
  ASSERT_TRUE(_container->Remove(_arc));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), alive);
  EXPECT_TRUE(Near(_edge->EvalPoint(kArcEnd), QORMathPoint(3, 1, 0), kTol));
  // The edge curve goes, and the arc with it.
  ASSERT_TRUE(_container->Remove(_edge));
  // The drop of 2 is the edge and the arc; both lines are still held by the container. From here
  // on _edge and _arc point to destroyed objects and must not be used.
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), alive - 2);
}

TEST_F(QOREdgeCurveTest, BadComponents_GiveNull) {
  QORGeoFactory other;
  // This line starts exactly at the end of the first one, so no gap can explain its refusal: only
  // its container differs.
  QORCurve* foreign = other.CreateLine(QORMathPoint(2, 0, 0), QORMathPoint(2, 5, 0));
  // Starts 0.1 away from the end of the first line: beyond the join tolerance (0.01).
  QORCurve* apart = _container->CreateLine(QORMathPoint(2, 0.1, 0), QORMathPoint(2, 5, 0));
  // The gap of 0.005 is below the join tolerance, which makes this curve the accepted baseline.
  QORCurve* near = _container->CreateLine(QORMathPoint(2, 0.005, 0), QORMathPoint(2, 5, 0));
  const double nan = std::nan("");
  struct Case {
    const char* name;
    QORCurve* second;
    QORCrvLimits piece;
    int sense;
    bool made;
  };
  // Each refused row changes one thing in the accepted first row, so a failure points to a single
  // rule. Keep that when adding rows.
  const Case cases[] = {
      {"joined within the tolerance", near, QORCrvLimits(0, 1), 1, true},
      {"gap", apart, QORCrvLimits(0, 1), 1, false},
      {"wrong sense makes a gap", near, QORCrvLimits(0, 1), -1, false},
      {"other container", foreign, QORCrvLimits(0, 1), 1, false},
      {"null curve", nullptr, QORCrvLimits(0, 1), 1, false},
      {"sense 0", near, QORCrvLimits(0, 1), 0, false},
      {"sense 2", near, QORCrvLimits(0, 1), 2, false},
      {"empty piece", near, QORCrvLimits(), 1, false},
      {"NaN piece", near, QORCrvLimits(0, nan, 0), 1, false},
      {"zero-length piece", near, QORCrvLimits(0.5, 0.5), 1, false},
  };
  for (const Case& c : cases) {
    QORCurve* curves[2] = {_first, c.second};
    const QORCrvLimits pieces[2] = {QORCrvLimits(0, 2), c.piece};
    const int senses[2] = {1, c.sense};
    EXPECT_EQ(_container->CreateEdgeCurve(2, curves, pieces, senses) != nullptr, c.made) << c.name;
  }
  // These arguments form a valid single component, so each refusal below comes from the zero count
  // or from the one null array.
  QORCurve* curves[1] = {_first};
  const QORCrvLimits pieces[1] = {QORCrvLimits(0, 2)};
  const int senses[1] = {1};
  EXPECT_EQ(_container->CreateEdgeCurve(0, curves, pieces, senses), nullptr);
  EXPECT_EQ(_container->CreateEdgeCurve(1, nullptr, pieces, senses), nullptr);
  EXPECT_EQ(_container->CreateEdgeCurve(1, curves, nullptr, senses), nullptr);
  EXPECT_EQ(_container->CreateEdgeCurve(1, curves, pieces, nullptr), nullptr);
}
