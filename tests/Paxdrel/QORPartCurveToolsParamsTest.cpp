// The curve tools' drivers of modeler operators: inversion of curves and p-curves, the ladder
// that finds a point's parameter, NURBS pieces between two parameters with their knot snapping,
// and the intersection classes of revolution profiles and ruled generatrices. Every answer comes
// from a kernel computation on real modeler geometry.
#include "QORPartCurveTools.h"

#include "QORCircle.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORNear.h"
#include "QORNurbsCurve.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"
#include "QORPlane.h"
#include "QORTraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {

// Drives the curve tools singleton over curves, p-curves and surfaces built in a fresh container
// for each test, and compares answers, output arguments and traces with values worked out by hand.
// Failing calls get as much attention as succeeding ones: output variables are loaded with
// impossible values first, so that a test can tell "written" from "left alone". Where a call
// creates or removes geometry, the container's root count is taken just before it and compared
// afterwards. The fixture's destructor frees the singleton, so no test inherits the tools of the
// one before.
const double kPi = std::acos(-1.0);

class QORPartCurveToolsParamsTest : public ::testing::Test {
protected:
  QORPartCurveToolsParamsTest() : _container(QORGeoFactory_var::Adopt(new QORGeoFactory)) {}
  ~QORPartCurveToolsParamsTest() override { QORPartCurveTools::DeleteInstance(); }

  QORPartCurveTools& Tools() { return *QORPartCurveTools::GetInstance(); }
  // Compares addresses while walking the roots and never dereferences the argument. The callers
  // hold the object in a QOR_var, so its address stays valid after the container has let it go.
  bool IsRoot(const QORIHRXObject* object) const {
    for (QORIHRXObject* root = _container->Next(nullptr); root; root = _container->Next(root))
      if (root == object)
        return true;
    return false;
  }
  // A cubic NURBS on the distinct knots (clamped), through poles along a wave.
  QORNurbsCurve* Cubic(std::vector<double> knots, bool closed = false) {
    // The pole count follows from the knots: multiplicities 4 + 4 + (n - 2), less degree + 1, give
    // n + 2. Knots {0, 1, 2, 3} therefore need 6 poles. At least two knots are required, since the
    // first and last entries both carry the clamping multiplicity.
    const int n = static_cast<int>(knots.size());
    std::vector<int> multiplicities(n, 1);
    multiplicities.front() = multiplicities.back() = 4;
    const int poles = n + 2;
    std::vector<QORMathPoint> points;
    for (int i = 0; i < poles; ++i)
      points.emplace_back(i, i % 2 ? 1.0 : 0.0, 0.0);
    // A clamped curve passes through its end poles, so equal end poles are enough to close it; the
    // knot vector itself stays non-periodic.
    if (closed)
      points.back() = points.front();
    return _container->CreateNurbsCurve(
        QORKnotVector(3, false, n, knots.data(), multiplicities.data()), points.data(), nullptr,
        poles);
  }

  QORGeoFactory_var _container;
};

TEST_F(QORPartCurveToolsParamsTest, Invert_PLineInPlaceOtherKindsReplaced) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  QORPlane* plane = _container->CreatePlane(QORMathPlane());
  QORPLine* pline = _container->CreatePLine(QORSurParam(1, 1), QORSurParam(4, 5), plane);
  // The ends are copied before the call because the p-line is reversed in place and could not
  // supply its old ends afterwards.
  const QORMathPoint plineStart = pline->GetStartPoint(), plineEnd = pline->GetEndPoint();
  // Invert takes the pointer by reference and may redirect it to a new object, so a separate
  // variable of the base type is passed and the original pointer stays available for comparison.
  QORPCurve* asPCurve = pline;
  ASSERT_EQ(Tools().Invert(asPCurve, _container.Ptr()), 0);
  EXPECT_EQ(asPCurve, pline) << "the same object";
  EXPECT_TRUE(Near(pline->GetStartPoint(), plineEnd, 1e-12));
  EXPECT_TRUE(Near(pline->GetEndPoint(), plineStart, 1e-12));

  // A p-NURBS: a new p-curve on the same support, starting at the old end.
  const double knots[] = {0.0, 1.0};
  const int multiplicities[] = {3, 3};
  const QORMathPoint2D poles[] = {{0, 0}, {2, 3}, {5, 1}};
  // The handle keeps the p-NURBS alive after Invert removes it from the container, which the later
  // address comparisons rely on.
  QOR_var<QORPNurbs> pnurbs(_container->CreatePNurbs(
      QORKnotVector(2, false, 2, knots, multiplicities), poles, nullptr, 3, plane));
  ASSERT_TRUE(pnurbs);
  const QORMathPoint pnurbsEnd = pnurbs->GetEndPoint();
  // Counted after the input exists: one root removed and one added must give the same number, so a
  // forgotten input or a leftover helper object would show.
  int roots = _container->GetRootCount();
  QORPCurve* inverted = pnurbs.Ptr();
  ASSERT_EQ(Tools().Invert(inverted, _container.Ptr()), 0);
  EXPECT_NE(inverted, pnurbs.Ptr());
  EXPECT_EQ(inverted->GetSupport(), plane);
  EXPECT_TRUE(Near(inverted->GetStartPoint(), pnurbsEnd, 1e-9));
  EXPECT_FALSE(IsRoot(pnurbs.Ptr())) << "the input is removed";
  EXPECT_EQ(_container->GetRootCount(), roots);

  // A NURBS over [2, 5]: a new curve over [2, 5] from the old end; the conversion on the way
  // leaves nothing behind.
  QOR_var<QORCurve> nurbs(Cubic({2.0, 3.0, 5.0}));
  ASSERT_TRUE(nurbs);
  const QORMathPoint nurbsEnd = nurbs->GetEndPoint(), nurbsStart = nurbs->GetStartPoint();
  roots = _container->GetRootCount();
  QORCurve* reversed = nurbs.Ptr();
  ASSERT_EQ(Tools().Invert(reversed, _container.Ptr()), 0);
  EXPECT_NE(reversed, nurbs.Ptr());
  EXPECT_NEAR(reversed->GetLimits().GetStart(), 2.0, 1e-12);
  EXPECT_NEAR(reversed->GetLimits().GetEnd(), 5.0, 1e-12);
  EXPECT_TRUE(Near(reversed->GetStartPoint(), nurbsEnd, 1e-9));
  EXPECT_TRUE(Near(reversed->GetEndPoint(), nurbsStart, 1e-9));
  EXPECT_FALSE(IsRoot(nurbs.Ptr()));
  EXPECT_EQ(_container->GetRootCount(), roots);
  // The sink listens from the start of the test, so this covers the p-line and p-NURBS inversions
  // as well as the NURBS one.
  EXPECT_EQ(sink.Count("QORPartExpElement.Warning.EchecParametrizationOfMultiform"), 0);

  // A missing container is answered with 1 and the pointer must still designate the same curve.
  QORCurve* untouched = reversed;
  EXPECT_EQ(Tools().Invert(untouched, nullptr), 1);
  EXPECT_EQ(untouched, reversed);
  QORPCurve* nullPCurve = nullptr;
  EXPECT_EQ(Tools().Invert(nullPCurve, _container.Ptr()), 1);
}

TEST_F(QORPartCurveToolsParamsTest, GetCrvParam_TheLadderOfTries) {
  // f = 0.001; a line of length 1 and points off its middle.
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  const double f = 0.001;
  struct Case {
    double offset;
    int answer;
    const char* acceptingTry; // the last try traced
  };
  // Offsets are chosen around 10 f = 0.01 and 100 f = 0.1. For example 0.003 is inside the first
  // inclusion and 0.06 only inside the wider one, while 0.2 lies beyond both and exhausts the
  // ladder.
  const Case cases[] = {
      {0.0005, 0, "Projection du point: essai a la tolerance modeleur\n"},
      {0.003, 0, "Inclusion du point a 10 fois la tolerance fichier\n"},
      {0.03, 0, "Projection du point: essai a la tolerance fichier\n"},
      {0.06, 0, "Inclusion du point a 100 fois la tolerance fichier\n"},
      {0.2, 1, "Inclusion du point a 100 fois la tolerance fichier\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // A capture per case keeps the traces of earlier cases out of the search for the last try.
    QORTraceCapture traces;
    const int roots = _container->GetRootCount();
    const double point[] = {0.5, c.offset, 0.0};
    double param = -7.0;
    EXPECT_EQ(Tools().GetCrvParam(line, point, f, param), c.answer);
    EXPECT_EQ(_container->GetRootCount(), roots) << "the same roots on every road";
    std::string last;
    int tries = 0;
    // Only level 6 lines that name a point count as tries; lines starting with "Nb " are left out.
    // The ladder stops at the try that succeeds, so the last such line identifies it.
    for (const QORTraceLine& l : traces.Lines())
      if (l.level == 6 && l.text.find(" du point") != std::string::npos &&
          l.text.find("Nb ") != 0) {
        last = l.text;
        ++tries;
      }
    EXPECT_EQ(last, c.acceptingTry);
    if (c.answer == 0) {
      // The line runs from x = 0 to x = 1 and is parametrized by length, so a point above x = 0.5
      // must give 0.5 whichever try found it.
      EXPECT_NEAR(param, 0.5, 1e-9);
    } else {
      EXPECT_EQ(param, -7.0) << "untouched";
      EXPECT_EQ(tries, 5);
      EXPECT_TRUE(traces.Has(4, "<E> Unable to determine start parameter of BSpline.\n"));
    }
  }
  double atOrigin = -7.0;
  EXPECT_EQ(Tools().GetCrvParam(line, nullptr, f, atOrigin), 0);
  EXPECT_NEAR(atOrigin, 0.0, 1e-9) << "a null point is the origin";
  EXPECT_EQ(Tools().GetCrvParam(nullptr, nullptr, f, atOrigin), 1);
}

TEST_F(QORPartCurveToolsParamsTest, SplitNurbs_SnapsOntoKnotsAndNeverAnswersTheWholeCurve) {
  QORNurbsCurve* cubic = Cubic({0.0, 1.0, 2.0, 3.0});
  ASSERT_NE(cubic, nullptr);
  QORNurbsCurve* piece = nullptr;
  ASSERT_EQ(Tools().SplitNurbs(cubic, 1.000004, 2.5, 0, piece), 0);
  ASSERT_NE(piece, nullptr);
  // Exact equality is intended: 1.000004 must be replaced by the knot value itself, not merely
  // brought closer to it. The end 2.5 is half a unit from both neighbouring knots and stays where
  // it was asked.
  EXPECT_EQ(piece->GetLimits().GetStart(), 1.0) << "snapped within 5 r onto the knot";
  EXPECT_NEAR(piece->GetLimits().GetEnd(), 2.5, 1e-12);
  EXPECT_TRUE(Near(piece->GetStartPoint(), cubic->EvalPoint(1.0), 1e-12));
  EXPECT_TRUE(Near(piece->GetEndPoint(), cubic->EvalPoint(2.5), 1e-9));

  // The output is preloaded with a non-null curve, so the null check after the refusal proves that
  // the call cleared it.
  piece = cubic;
  EXPECT_EQ(Tools().SplitNurbs(cubic, 1.5, 1.5, 0, piece), 1);
  EXPECT_EQ(piece, nullptr);
  EXPECT_EQ(Tools().SplitNurbs(cubic, 1.0, 1.003, 0, piece), 1) << "empty once snapped";
  EXPECT_EQ(piece, nullptr);
  EXPECT_EQ(Tools().SplitNurbs(nullptr, 1.0, 2.0, 0, piece), 1);

  // The same interval is refused with 0 as the fourth argument and cut with 1, so for a curve
  // whose ends meet the flag decides.
  QORNurbsCurve* closed = Cubic({0.0, 1.0, 2.0, 3.0}, true);
  EXPECT_EQ(Tools().SplitNurbs(closed, 0.5, 2.5, 0, piece), 1);
  EXPECT_EQ(piece, nullptr);
  EXPECT_EQ(Tools().SplitNurbs(closed, 0.5, 2.5, 1, piece), 0);
  EXPECT_NE(piece, nullptr);
}

TEST_F(QORPartCurveToolsParamsTest, GetNearestKnot_TheNearerEndOfTheArc) {
  const QORFrFNurbsMultiForm form(nullptr, Cubic({0.0, 1.0, 2.0, 3.0}), nullptr,
                                  *_container->GetTolerance());
  struct Case {
    double parameter, knot;
  };
  // A parameter midway between knots goes to the upper one: 1.5 gives 2.0 with offset -0.5 and
  // distance 0.5. Outside the curve the end knot is taken, so -1.0 gives knot 0.0, offset -1.0 and
  // distance 1.0.
  const Case cases[] = {{1.5, 2.0}, {1.2, 1.0}, {1.8, 2.0}, {3.0, 3.0}, {-1.0, 0.0}, {4.0, 3.0}};
  for (const Case& c : cases) {
    double knot = -9.0, offset = -9.0, distance = -9.0;
    Tools().GetNearestKnot(&form, c.parameter, knot, offset, distance);
    EXPECT_EQ(knot, c.knot) << c.parameter;
    EXPECT_DOUBLE_EQ(offset, c.parameter - c.knot);
    EXPECT_DOUBLE_EQ(distance, std::fabs(c.parameter - c.knot));
  }
  double knot = -9.0, offset = -9.0, distance = -9.0;
  Tools().GetNearestKnot(nullptr, 1.5, knot, offset, distance);
  EXPECT_EQ(knot, -9.0) << "nothing written without a holder";
}

TEST_F(QORPartCurveToolsParamsTest, IntersectionClasses_ProfilesAgainstAnAxisAndGeneratrices) {
  QORLine* axis = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1));
  auto segment = [&](QORMathPoint a, QORMathPoint b) { return _container->CreateLine(a, b); };
  // A half circle of radius 2 about (0, 0, 5) in the XZ plane, from (0, 0, 3) to (0, 0, 7).
  QORCurve* halfCircle = _container->CreateCircle(
      2.0, QORMathPlane(QORMathPoint(0, 0, 5), QORMathVector(1, 0, 0), QORMathVector(0, 0, 1)),
      -kPi / 2, kPi / 2);
  struct AxisCase {
    const char* name;
    QORCurve* profile;
    int answer;
    double param; // written only for 3
  };
  // Answer 1 covers both a single contact at an end and no contact at all, so it does not prove
  // that the curves touch. The mid-length segment runs from x = -1 to x = 1 and meets the axis
  // after a length of 1, hence the parameter 1.0.
  const AxisCase axisCases[] = {
      {"crossing once at an end point", segment({0, 0, 0}, {2, 0, 5}), 1, -7.0},
      {"crossing at mid-length", segment({-1, 0, 5}, {1, 0, 5}), 3, 1.0},
      {"missing the axis", segment({1, 0, 0}, {2, 0, 5}), 1, -7.0},
      {"both ends on the axis", halfCircle, 2, -7.0},
  };
  for (const AxisCase& c : axisCases) {
    // Reset for each case, because the profiles that are not answered with 3 must leave the value
    // at -7.
    double param = -7.0;
    EXPECT_EQ(Tools().IsCurveIntersectingAxis(c.profile, axis, _container.Ptr(), param), c.answer)
        << c.name;
    EXPECT_NEAR(param, c.param, 1e-9) << c.name;
  }
  double param = -7.0;
  EXPECT_EQ(Tools().IsCurveIntersectingAxis(nullptr, axis, _container.Ptr(), param), -1);
  EXPECT_EQ(Tools().IsCurveIntersectingAxis(halfCircle, nullptr, _container.Ptr(), param), -1);
  EXPECT_EQ(Tools().IsCurveIntersectingAxis(halfCircle, axis, nullptr, param), -1);

  struct CurveCase {
    const char* name;
    QORCurve *first, *second;
    int answer;
  };
  // The answers separate no contact (0), contact at ends only (1) and a crossing inside (2). The
  // two diagonals meet at (1, 1, 0), away from all four ends.
  const CurveCase curveCases[] = {
      {"meeting only at a shared end point", segment({0, 0, 0}, {1, 0, 0}),
       segment({1, 0, 0}, {1, 1, 0}), 1},
      {"crossing in their middles", segment({0, 0, 0}, {2, 2, 0}), segment({0, 2, 0}, {2, 0, 0}),
       2},
      {"disjoint", segment({0, 0, 0}, {1, 0, 0}), segment({0, 1, 0}, {1, 1, 0}), 0},
  };
  for (const CurveCase& c : curveCases)
    EXPECT_EQ(Tools().IsCurveIntersectingCurve(c.first, c.second, _container.Ptr()), c.answer)
        << c.name;
  EXPECT_EQ(Tools().IsCurveIntersectingCurve(nullptr, axis, _container.Ptr()), -1);
}

} // namespace
