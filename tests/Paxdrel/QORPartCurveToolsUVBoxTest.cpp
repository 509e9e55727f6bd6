// The curve tools' (u, v) boxes: the outer loop of a face, the left and right boundaries, loops
// and p-curves inside their surface, and p-curve chains, with the numbered texts they leave, in
// a container of resolution 1 so that distances read as multiples of r.
#include "QORPartCurveTools.h"

#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"
#include "QORPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {

// Checks how the curve tools compare (u, v) boxes and chain p-curves, together with the numbered
// texts they send. Box tests pass plain limits and need no geometry; the p-curve tests use a plane
// whose (u, v) equal (x, y), so that boxes and gaps can be read off the coordinates, and a
// cylinder for the seam. A recording sink collects the texts, which are compared by number, by
// order or as a whole, and it is cleared between steps because the checks index its list from 0.
const double kPi = std::acos(-1.0);

// The order is low corner then high corner, u before v: Box(0, 2, 5, 3) spans u from 0 to 5 and v
// from 2 to 3, not u from 0 to 2.
QORSurLimits Box(double uMin, double vMin, double uMax, double vMax) {
  return QORSurLimits(uMin, vMin, uMax, vMax);
}

// The text the code builds, through the same printf formats.
std::string Format(const char* format, double a, double b, double c, double d) {
  // The formats passed must hold exactly four floating-point conversions. A longer result would be
  // cut at the buffer's size and then fail the comparison.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Keeps the first six characters, a bracketed four-digit number such as [7844]. Comparing these
// lists checks which texts came and in what order without depending on their wording.
std::vector<std::string> Numbered(const std::vector<std::string>& texts) {
  std::vector<std::string> numbers;
  for (const std::string& text : texts)
    numbers.push_back(text.substr(0, 6));
  return numbers;
}

class QORPartCurveToolsUVBoxTest : public ::testing::Test {
protected:
  QORPartCurveToolsUVBoxTest() : _container(QORGeoFactory_var::Adopt(new QORGeoFactory(1.0))) {}
  ~QORPartCurveToolsUVBoxTest() override { QORPartCurveTools::DeleteInstance(); }

  QORPartCurveTools& Tools() { return *QORPartCurveTools::GetInstance(); }
  // The plane z = 0 with u = x, v = y, limited to [0, 10] x [0, 10].
  QORPlane* Plane() {
    QORPlane* plane = _container->CreatePlane(QORMathPlane());
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The test of
    // the pointer comes first, so a plane that was not made is not asked for its limits.
    EXPECT_TRUE(plane && plane->SetLimits(Box(0, 0, 10, 10)));
    return plane;
  }

  QORGeoFactory_var _container;
};

TEST_F(QORPartCurveToolsUVBoxTest, DetectExternalLoop_OuterBoxHoldsAllOthers) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  const QORSurLimits inner = Box(2, 2, 3, 3), outer = Box(0, 0, 10, 10),
                     secondInner = Box(6, 6, 8, 8);
  struct Case {
    const char* name;
    std::vector<QORSurLimits> boxes;
    int candidate;
    HRESULT result;
    int index;
  };
  // A single box answers 1 with index 0, even when the candidate given is 5. Otherwise one box
  // must hold all the others: the box reaching u = 11 leaves the outer one, which ends at 10, so
  // no loop qualifies and the index becomes -1.
  const Case cases[] = {
      {"one box", {inner}, 5, 1, 0},
      {"two disjoint boxes", {inner, secondInner}, 0, E_FAIL, -1},
      {"outer in the middle", {inner, outer, secondInner}, 0, S_OK, 1},
      {"candidate out of range taken as 0", {inner, outer, secondInner}, 7, S_OK, 1},
      {"outer given as candidate", {inner, outer, secondInner}, 1, S_OK, 1},
      {"an inner box poking out of the outer", {outer, Box(5, 5, 11, 6)}, 0, E_FAIL, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index goes in as the candidate and comes out as the answer, so it is set again for each
    // case.
    int index = c.candidate;
    EXPECT_EQ(
        Tools().DetectExternalLoop(c.boxes.data(), static_cast<int>(c.boxes.size()), index, 0.001),
        c.result);
    EXPECT_EQ(index, c.index);
  }
  int index = 0;
  EXPECT_EQ(Tools().DetectExternalLoop(nullptr, 3, index, 0.001), E_FAIL);
  EXPECT_TRUE(Has(sink.Texts(), "[7845] --> Detect external loop --> Check Loop Nb. 2"));
}

TEST_F(QORPartCurveToolsUVBoxTest, GetBoundaryParams_LowestAndHighestCorners) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  struct Case {
    const char* name;
    std::vector<QORSurLimits> boxes;
    HRESULT result;
    int left, right;
  };
  // The left boundary is the loop with the lowest corner and the right one that with the highest,
  // and they must be different loops. In the tie, loops 0 and 2 share the corner (0, 0) and 2 is
  // answered as left, while loop 1 reaches (6, 6) and is right. With two boxes the call fails even
  // though they lie apart.
  const Case cases[] = {
      {"two boxes", {Box(0, 0, 1, 1), Box(2, 0, 3, 1)}, E_FAIL, -1, -1},
      {"box 1 holds both corners",
       {Box(1, 1, 2, 2), Box(0, 0, 5, 5), Box(3, 3, 4, 4)},
       E_FAIL,
       -1,
       -1},
      {"side by side", {Box(0, 0, 1, 1), Box(2, 0, 3, 1), Box(4, 0, 5, 1)}, S_OK, 0, 2},
      {"a tie goes to the later loop",
       {Box(0, 0, 1, 1), Box(5, 5, 6, 6), Box(0, 0, 1, 1)},
       S_OK,
       2,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded with 7 so that the -1 expected on failure must have been written by the call.
    int pair[2] = {7, 7};
    EXPECT_EQ(Tools().GetBoundaryParams(c.boxes.data(), static_cast<int>(c.boxes.size()), pair),
              c.result);
    EXPECT_EQ(pair[0], c.left);
    EXPECT_EQ(pair[1], c.right);
  }
  // The sink was not cleared between cases, so these texts are searched among those of all of
  // them. The pair 0 and 2 is that of the boxes side by side, counted from 0.
  const std::vector<std::string> texts = sink.Texts();
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "[7811] Params of  boundary Nb. %d / U : %g -> %g / V : %g -> %g", 1, 2.0, 3.0, 0.0,
                1.0);
  EXPECT_TRUE(Has(texts, expected));
  std::snprintf(expected, sizeof expected,
                "[7812] Left boundary could be Nb. %d / Right boundary could be Nb.  %d", 0, 2);
  EXPECT_TRUE(Has(texts, expected));
}

TEST_F(QORPartCurveToolsUVBoxTest, CheckLoopInSurface_ReportsTheLoopsOutside) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  const QORSurLimits surface = Box(0, 0, 100, 100);
  const QORSurLimits outer = Box(10, 10, 50, 50);

  // The surface misses loop 1.
  const QORSurLimits missed[] = {Box(90, 90, 110, 110)};
  // The loop reaches 110 where the surface stops at 100. The texts come with the verdict first,
  // then the loop's limits, then the surface's.
  EXPECT_EQ(Tools().CheckLoopInSurface(surface, missed, 1, 0.001), 1);
  EXPECT_EQ(Numbered(sink.Texts()), (std::vector<std::string>{"[7844]", "[7842]", "[7841]"}));
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "[7841] Params of  Surface    / U : %g -> %g / V : %g -> %g", 0.0, 100.0, 0.0,
                100.0);
  EXPECT_EQ(sink.Texts()[2], expected);
  std::snprintf(expected, sizeof expected,
                "[7842] Params of  Loop Nb. %d / U : %g -> %g / V : %g -> %g", 1, 90.0, 110.0, 90.0,
                110.0);
  EXPECT_EQ(sink.Texts()[1], expected);
  EXPECT_EQ(sink.Texts()[0],
            "[7844] !!! --> The Surface of the Face does not contain (at least) the Loop Nb. 1");

  // Loops 2 and 3 leave loop 1 but stay in the surface: the last one is answered.
  sink.Clear();
  const QORSurLimits twoOut[] = {outer, Box(60, 60, 70, 70), Box(20, 20, 30, 30),
                                 Box(5, 20, 15, 30)};
  // Loop 2 (60 to 70) lies wholly outside loop 1 and loop 4 starts at u = 5, before loop 1's 10;
  // loop 3 (20 to 30) is inside and gives no text. Each stray loop leaves three texts, and the
  // answer is the number of the last one.
  EXPECT_EQ(Tools().CheckLoopInSurface(surface, twoOut, 4, 0.001), 4);
  EXPECT_EQ(Numbered(sink.Texts()),
            (std::vector<std::string>{"[7843]", "[7842]", "[7840]", "[7843]", "[7842]", "[7840]"}));
  EXPECT_EQ(sink.Texts()[0],
            "[7843] !!! --> The loop Nb. 1 is not external: it does not contain the Loop Nb. 2");
  std::snprintf(expected, sizeof expected,
                "[7840] Params of  Loop Nb. 1 / U : %g -> %g / V : %g -> %g", 10.0, 50.0, 10.0,
                50.0);
  EXPECT_EQ(sink.Texts()[2], expected);

  // Loop 2 outside the surface ends the check at once: loop 3 is not looked at.
  sink.Clear();
  const QORSurLimits leaves[] = {outer, Box(90, 90, 120, 95), Box(60, 60, 70, 70)};
  // The answer is 1 although it is loop 2 that passes the surface's limit of 100. Loops that
  // merely leave loop 1 are numbered from 2, so 1 can stand for leaving the surface without
  // ambiguity.
  EXPECT_EQ(Tools().CheckLoopInSurface(surface, leaves, 3, 0.001), 1);
  EXPECT_EQ(Numbered(sink.Texts()), (std::vector<std::string>{"[7844]", "[7842]", "[7841]"}));

  // An empty surface box or a missing array gives -1, which keeps unusable input apart from 0, the
  // answer when nothing is wrong.
  EXPECT_EQ(Tools().CheckLoopInSurface(QORSurLimits(), twoOut, 4, 0.001), -1);
  EXPECT_EQ(Tools().CheckLoopInSurface(surface, nullptr, 4, 0.001), -1);
  // With a count of 1 only the outer loop is read, and it lies within the surface.
  EXPECT_EQ(Tools().CheckLoopInSurface(surface, twoOut, 1, 0.001), 0);
}

TEST_F(QORPartCurveToolsUVBoxTest, CheckPCurveInSurface_WithinTheResolution) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  QORPlane* plane = Plane();
  struct Case {
    const char* name;
    QORSurParam start, end;
    HRESULT result;
  };
  // The plane ends at u = 10 and r is 1: an end at 12 is 2 r outside and reported, one at 10.5 is
  // within r and accepted.
  const Case cases[] = {
      {"inside", {1, 1}, {9, 9}, S_OK},
      {"leaving by 2 r", {1, 1}, {12, 5}, 1},
      {"leaving by 0.5 r", {1, 1}, {10.5, 5}, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.Clear();
    QORPLine* pline = _container->CreatePLine(c.start, c.end, plane);
    ASSERT_NE(pline, nullptr);
    QORSurLimits box = Box(-1, -1, -1, -1);
    EXPECT_EQ(Tools().CheckPCurveInSurface(pline, _container.Ptr(), 3, box), c.result);
    // The box returned is that of the p-curve itself, not cut to the surface: for the end at 10.5
    // its high u is 10.5.
    EXPECT_NEAR(box.GetHighU(), c.end.GetParamU(), 1e-9);
    const std::vector<std::string> texts = sink.Texts();
    // The limits and the bounding box are reported for every p-curve; the third text is added only
    // when it leaves the surface.
    std::vector<std::string> numbers = {"[7905]", "[7909]"};
    if (c.result == 1)
      numbers.push_back("[7906]");
    EXPECT_EQ(Numbered(texts), numbers);
    char expected[256];
    // The same numbers serve for the limits and for the box because these p-lines are straight and
    // rise in both u and v.
    std::snprintf(expected, sizeof expected,
                  "[7905] --> Limits of the PCurve Nb. %d U = %g --> %g ; V = %g --> %g", 3,
                  c.start.GetParamU(), c.end.GetParamU(), c.start.GetParamV(), c.end.GetParamV());
    EXPECT_EQ(texts[0], expected);
    std::snprintf(expected, sizeof expected,
                  "[7909] --> Bounding box of the PCurve Nb. %d U = %g --> %g ; V = %g --> %g", 3,
                  c.start.GetParamU(), c.end.GetParamU(), c.start.GetParamV(), c.end.GetParamV());
    EXPECT_EQ(texts[1], expected);
    if (c.result == 1) {
      std::snprintf(expected, sizeof expected,
                    "[7906] !!! This PCurve is out of Surface limits !!!  Surface limits are:  U "
                    "= %g --> %g ; V = %g --> %g",
                    0.0, 10.0, 0.0, 10.0);
      EXPECT_EQ(texts[2], expected);
    }
  }
  // Starts as a valid box, so finding it empty after the failure proves that the call reset it.
  QORSurLimits box = Box(0, 0, 1, 1);
  EXPECT_EQ(Tools().CheckPCurveInSurface(nullptr, _container.Ptr(), 1, box), E_FAIL);
  EXPECT_TRUE(box.IsEmpty()) << "the out box is emptied on entry";

  // No text below level 4.
  sink.SetLevel(3);
  sink.Clear();
  QORPLine* outside = _container->CreatePLine(QORSurParam(1, 1), QORSurParam(12, 5), plane);
  // The verdict must not depend on the message level: the result is still 1 although no text is
  // sent.
  EXPECT_EQ(Tools().CheckPCurveInSurface(outside, _container.Ptr(), 1, box), 1);
  EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(QORPartCurveToolsUVBoxTest, UVBoxesOfListsAreTheUnionOfTheirMembers) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  QORPlane* plane = Plane();
  QORListPtrQORPCurve pcurves;
  pcurves.Append(_container->CreatePLine(QORSurParam(1, 2), QORSurParam(3, 4), plane));
  pcurves.Append(nullptr);
  // This p-line runs backwards in u, from 6 to 5. Its box is still u 5 to 6 and v 1 to 8, which
  // joined with u 1 to 3 and v 2 to 4 gives u 1 to 6 and v 1 to 8.
  pcurves.Append(_container->CreatePLine(QORSurParam(6, 1), QORSurParam(5, 8), plane));
  QORSurLimits box;
  ASSERT_EQ(Tools().GetPCurvesUVBox(&pcurves, box), S_OK);
  double uMin, vMin, uMax, vMax;
  box.GetExtremities(uMin, vMin, uMax, vMax);
  EXPECT_NEAR(uMin, 1, 1e-9);
  EXPECT_NEAR(vMin, 1, 1e-9);
  EXPECT_NEAR(uMax, 6, 1e-9);
  EXPECT_NEAR(vMax, 8, 1e-9);
  EXPECT_EQ(Numbered(sink.Texts()), (std::vector<std::string>{"[7909]", "[7909]"}));
  // The null member gives no text but keeps its place in the numbering, so the second text speaks
  // of number 3. Searching backwards from position 0 tests that the text starts with these words.
  EXPECT_EQ(sink.Texts()[1].rfind("[7909] --> Bounding box of the PCurve Nb. 3 U = ", 0), 0u);

  sink.Clear();
  QORListPtrQORSurface surfaces;
  surfaces.Append(plane);
  // The box still holds the result of the p-curves and is passed again as it is.
  ASSERT_EQ(Tools().GetSurfacesUVBox(&surfaces, box), S_OK);
  EXPECT_EQ(sink.Texts(),
            std::vector<std::string>{Format("[7909] --> Bounding box of the Surface Nb. 1 U = %g "
                                            "--> %g ; V = %g --> %g",
                                            0.0, 10.0, 0.0, 10.0)});

  QORListPtrQORPCurve empty;
  EXPECT_EQ(Tools().GetPCurvesUVBox(&empty, box), E_FAIL);
  EXPECT_EQ(Tools().GetPCurvesUVBox(nullptr, box), E_FAIL);
  QORListPtrQORSurface onlyNull;
  onlyNull.Append(nullptr);
  // A list whose only member is null fails like an empty one, and the box comes back empty instead
  // of keeping the plane's limits.
  EXPECT_EQ(Tools().GetSurfacesUVBox(&onlyNull, box), E_FAIL);
  EXPECT_TRUE(box.IsEmpty());
}

TEST_F(QORPartCurveToolsUVBoxTest, ChainPCurves_EndsThenInteriorGaps) {
  QORPlane* plane = Plane();
  QORLine* first = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(5, 0, 0));
  QORLine* second = _container->CreateLine(QORMathPoint(5, 0, 0), QORMathPoint(10, 0, 0));
  QORListPtrQORCurve curves;
  curves.Append(first);
  curves.Append(second);
  // These p-lines run along v = 0, where the plane's points coincide with the two lines, so every
  // gap below comes from the u values alone.
  auto pline = [&](double u0, double u1) {
    return _container->CreatePLine(QORSurParam(u0, 0), QORSurParam(u1, 0), plane);
  };

  struct Case {
    const char* name;
    std::vector<QORPCurve*> firstList, secondList;
    int result, kind;
    double gap;
  };
  // Kind 1 is a gap between the chain and the ends of the curves, kind 2 a gap between
  // neighbouring p-curves. The gap of 0.01 is ten times the tolerance of 0.001, and the interior
  // one runs from u = 5 to 5.5. A null member between the same two p-lines hides that gap and the
  // chain is accepted.
  const Case cases[] = {
      {"chained", {pline(0, 5)}, {pline(5, 10)}, 1, 0, 0.0},
      {"first p-curve 0.01 from its curve's start", {pline(0.01, 5)}, {pline(5, 10)}, 0, 1, 0.01},
      {"last p-curve 0.01 short of its curve's end", {pline(0, 5)}, {pline(5, 9.99)}, 0, 1, 0.01},
      {"an interior gap in (u, v) and in space", {pline(0, 5)}, {pline(5.5, 10)}, 0, 2, 0.5},
      {"a null p-curve inside is no gap", {pline(0, 5), nullptr}, {pline(5.5, 10)}, 1, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORListPtrQORPCurve firstList, secondList;
    for (QORPCurve* p : c.firstList)
      firstList.Append(p);
    for (QORPCurve* p : c.secondList)
      secondList.Append(p);
    // One list for each curve, in the curves' order: the call gets no count for this array, so it
    // must match the curve list.
    QORListPtrQORPCurve* lists[] = {&firstList, &secondList};
    int kind = 9;
    double gap = 9.0;
    EXPECT_EQ(Tools().ChainPCurves(&curves, lists, 0.001, kind, gap), c.result);
    EXPECT_EQ(kind, c.kind);
    // The gap is compared only where one is reported; for an accepted chain its value is left
    // open.
    if (c.kind != 0) {
      EXPECT_NEAR(gap, c.gap, 1e-9);
    }
  }
  int kind = 9;
  double gap = 9.0;
  // Missing curves answer 3, and the preset values of 9 must be overwritten with 0. An empty list
  // answers 0 with kind 0, so a 0 alone does not mean that a gap was found.
  EXPECT_EQ(Tools().ChainPCurves(nullptr, nullptr, 0.001, kind, gap), 3);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(gap, 0.0);
  QORListPtrQORCurve none;
  EXPECT_EQ(Tools().ChainPCurves(&none, nullptr, 0.001, kind, gap), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(Tools().CheckPCurveChain(nullptr, 2, 0.001, gap), -1);
}

// Across the seam of a cylinder the (u, v) jump by a period while the points in space meet.
TEST_F(QORPartCurveToolsUVBoxTest, ChainPCurves_AcrossACylinderSeam) {
  const double radius = 10.0;
  QORCylinder* cylinder =
      _container->CreateCylinder(QORMathAxis(), radius, 0.0, 20.0, 0.0, 2.0 * kPi);
  ASSERT_NE(cylinder, nullptr);
  // On this cylinder u is a length along the circle, not an angle, so a full turn is 2 pi times
  // 10, about 62.83.
  const double period = 2.0 * kPi * radius;
  QORPLine* beforeSeam =
      _container->CreatePLine(QORSurParam(period / 2, 5), QORSurParam(period, 5), cylinder);
  QORPLine* afterSeam =
      _container->CreatePLine(QORSurParam(0, 5), QORSurParam(period / 4, 5), cylinder);
  ASSERT_TRUE(beforeSeam && afterSeam);
  QORMathPlane atHeight5(QORMathPoint(0, 0, 5), QORMathVector(0, 0, 1));
  // Circles take angles while the p-lines take lengths: pi here corresponds to half a period
  // there. The circle's plane is at z = 5 to agree with v = 5 on the cylinder.
  QORCircle* arcBefore = _container->CreateCircle(radius, atHeight5, kPi, 2.0 * kPi);
  QORCircle* arcAfter = _container->CreateCircle(radius, atHeight5, 0.0, kPi / 2);
  ASSERT_TRUE(arcBefore && arcAfter);
  // Makes sure that the circle and the cylinder count their angle from the same direction;
  // otherwise the chain would fail at its ends and say nothing about the seam.
  ASSERT_LT(arcBefore->GetStartPoint().DistanceTo(beforeSeam->GetStartPoint()), 1e-9);

  QORListPtrQORCurve curves;
  curves.Append(arcBefore);
  curves.Append(arcAfter);
  QORListPtrQORPCurve firstList, secondList;
  firstList.Append(beforeSeam);
  secondList.Append(afterSeam);
  QORListPtrQORPCurve* lists[] = {&firstList, &secondList};
  int kind = 9;
  double gap = 0.0;
  // The u values jump from about 62.83 back to 0, but both ends are the same point in space, so no
  // gap is reported.
  EXPECT_EQ(Tools().ChainPCurves(&curves, lists, 0.001, kind, gap), 1);
  EXPECT_EQ(kind, 0);
  QORListPtrQORPCurve chain;
  chain.Append(beforeSeam);
  chain.Append(afterSeam);
  // The result is 1 even though the gap handed back is far above the tolerance, so callers must
  // judge by the result and not by the gap.
  EXPECT_EQ(Tools().CheckPCurveChain(&chain, 2, 0.001, gap), 1);
  EXPECT_NEAR(gap, period, 1e-9) << "the (u, v) gap is a period";
}

} // namespace
