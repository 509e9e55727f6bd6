// Tessellation of curves and bodies within a sag: points on the geometry, in the order of the
// limits, chords within the sag, bodies meshed without being changed.
#include "QOROperatorTestSupport.h"

#include "QORCircle.h"
#include "QORCrvLimits.h"
#include "QOREdgeCurve.h"
#include "QORLine.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QOROperator.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORSurParam.h"
#include "QORTessellator.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Turns curves and bodies into points and checks them against known geometry: circles of radius
// 10, straight lines, a cube, a cylinder, a wire and a vertex. The curve tests look at end points,
// walking direction and the gap between chord and arc; the body test compares the box of the
// points with the body's box and then looks for facets left on its faces. Output vectors are
// mostly filled beforehand, so a call that appends or leaves old points behind is caught.
class QORTessellatorTest : public QOROperatorTest {};

// On radius 10 a chord of angle t has sag 10 (1 - cos(t / 2)), so 0.1 allows t up to about 0.283.
// The minimum point counts below follow from this.
constexpr double kSag = 0.1;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Distance(const QORMathPoint& a, const QORMathPoint& b) { return a.DistanceTo(b); }

// Curves of the container and what their tessellation must show: the points lie on the curve
// (distance to the centre for the circle, to the line otherwise), start and end where the limits
// say, and the middle of every chord within the sag of the curve.
TEST_F(QORTessellatorTest, Curves_PointsOnTheCurveInTheOrderOfTheLimitsWithinTheSag) {
  const QORMathPlane xy(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  QORCircle* circle = Container()->CreateCircle(10.0, xy);
  QORLine* first = Container()->CreateLine(QORMathPoint(10, 0, 0), QORMathPoint(10, 5, 0));
  QORLine* second = Container()->CreateLine(QORMathPoint(10, 5, 0), QORMathPoint(0, 5, 0));
  ASSERT_TRUE(circle && first && second);
  QORCurve* components[] = {first, second};
  // With the lines' own limits the path is 5 + 10 = 15 long, its corner at parameter 5.
  const QORCrvLimits pieces[] = {first->GetLimits(), second->GetLimits()};
  const int senses[] = {1, 1};
  QOREdgeCurve* path = Container()->CreateEdgeCurve(2, components, pieces, senses);
  ASSERT_TRUE(path);

  struct Case {
    const char* name;
    QORCurve* curve;
    QORCrvLimits limits;
    QORMathPoint start, end;
    bool onCircle; // else on the polyline of the two lines
  };
  const double half = QORPIBY2;
  // Limits may run downwards, and the points must then come in that order. On the path, parameter
  // 12 is 7 past the corner, at (3, 5, 0), and parameter 2 is on the first line at (10, 2, 0).
  const Case cases[] = {
      {"quarter arc", circle, QORCrvLimits(0, half), QORMathPoint(10, 0, 0), QORMathPoint(0, 10, 0),
       true},
      {"quarter arc walked backwards", circle, QORCrvLimits(half, 0), QORMathPoint(0, 10, 0),
       QORMathPoint(10, 0, 0), true},
      {"full circle", circle, QORCrvLimits(0, QOR2PI), QORMathPoint(10, 0, 0),
       QORMathPoint(10, 0, 0), true},
      {"line", first, first->GetLimits(), QORMathPoint(10, 0, 0), QORMathPoint(10, 5, 0), false},
      {"edge curve across both lines", path, path->GetLimits(), QORMathPoint(10, 0, 0),
       QORMathPoint(0, 5, 0), false},
      {"edge curve backwards, into its first line", path, QORCrvLimits(12, 2),
       QORMathPoint(3, 5, 0), QORMathPoint(10, 2, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A stale point far from every curve: if it were kept, the check of the first point would
    // fail.
    std::vector<QORMathPoint> points = {QORMathPoint(99, 99, 99)};
    ASSERT_EQ(QORTessellator::TessellateCurve(c.curve, c.limits, kSag, points), QORRunOk);
    ASSERT_GE(points.size(), 2u);
    EXPECT_LT(Distance(points.front(), c.start), 1e-9);
    EXPECT_LT(Distance(points.back(), c.end), 1e-9);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const QORMathPoint& p = points[i];
      if (c.onCircle) {
        EXPECT_NEAR(Distance(p, QORMathPoint(0, 0, 0)), 10.0, 1e-9) << "point " << i;
      } else {
        // The corner (10, 5, 0) satisfies both conditions, so either line may supply it.
        const bool onFirst = std::abs(p.GetX() - 10) < 1e-9 && p.GetY() > -1e-9;
        const bool onSecond = std::abs(p.GetY() - 5) < 1e-9 && p.GetX() < 10 + 1e-9;
        EXPECT_TRUE(onFirst || onSecond) << "point " << i;
      }
      // Chord checks need a previous point and a curved path; a chord of a straight line has no
      // sag to measure.
      if (i == 0 || !c.onCircle)
        continue;
      // Z is 0 because the circle lies in the plane z = 0.
      const QORMathPoint middle((p.GetX() + points[i - 1].GetX()) / 2,
                                (p.GetY() + points[i - 1].GetY()) / 2, 0);
      // The middle of a chord is its point nearest the centre, so its shortfall from 10 is the
      // whole sag of that chord.
      EXPECT_LE(10.0 - Distance(middle, QORMathPoint(0, 0, 0)), kSag + 1e-9) << "chord " << i;
      // Compares neighbours, so the full circle may still end on the point where it began.
      EXPECT_GT(Distance(p, points[i - 1]), 0.0) << "no repeated point";
    }
    if (c.onCircle) {
      // A quarter turn of 1.571 at no more than 0.283 a chord needs 6 chords, hence 7 points; the
      // bound leaves one to spare.
      EXPECT_GE(points.size(), 6u) << "an arc of radius 10 takes several chords at this sag";
    }
  }
}

TEST_F(QORTessellatorTest, PCurve_IsWalkedOnItsSupport) {
  // The plane z = 3 with its own (u, v); a p-line across it lies at height 3.
  QORPlane* plane = Container()->CreatePlane(
      QORMathPlane(QORMathPoint(0, 0, 3), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
  ASSERT_TRUE(plane);
  // The line is given in (u, v): (4, 2) on the plane through (0, 0, 3) is the space point (4, 2,
  // 3).
  QORPLine* pline = Container()->CreatePLine(QORSurParam(0, 0), QORSurParam(4, 2), plane);
  ASSERT_TRUE(pline);
  std::vector<QORMathPoint> points;
  ASSERT_EQ(QORTessellator::TessellateCurve(pline, pline->GetLimits(), kSag, points), QORRunOk);
  ASSERT_GE(points.size(), 2u);
  EXPECT_LT(Distance(points.front(), QORMathPoint(0, 0, 3)), 1e-9);
  EXPECT_LT(Distance(points.back(), QORMathPoint(4, 2, 3)), 1e-9);
}

TEST_F(QORTessellatorTest, BadCurveInput_InvalidAndNoPoints) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  ASSERT_TRUE(line);
  struct Case {
    const char* name;
    QORCurve* curve;
    QORCrvLimits limits;
    double sag;
  };
  // Each case spoils one argument and keeps the others valid. Limits of equal ends are refused,
  // whereas reversed ones are legal, so a check for low < high would be wrong.
  const Case cases[] = {
      {"null curve", nullptr, QORCrvLimits(0, 1), kSag},
      {"empty limits", line, QORCrvLimits(), kSag},
      {"zero-length limits", line, QORCrvLimits(0.5, 0.5), kSag},
      {"NaN limits", line, QORCrvLimits(kNaN, 1), kSag},
      {"zero sag", line, QORCrvLimits(0, 1), 0.0},
      {"negative sag", line, QORCrvLimits(0, 1), -0.1},
      {"NaN sag", line, QORCrvLimits(0, 1), kNaN},
      {"infinite sag", line, QORCrvLimits(0, 1), std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, since a refused call must also empty the vector.
    std::vector<QORMathPoint> points = {QORMathPoint(1, 2, 3)};
    EXPECT_EQ(QORTessellator::TessellateCurve(c.curve, c.limits, c.sag, points),
              QORRunInvalidInput);
    EXPECT_TRUE(points.empty());
  }
}

// The box of a body's tessellation is the body's own: a cube's corners exactly, a cylinder's
// circles within the sag; a wire (no faces) through its edges' polygons, a point body through its
// vertex. The body's shape keeps no facets.
TEST_F(QORTessellatorTest, Bodies_NodesSpanTheBodyAndTheShapeStaysUnmeshed) {
  struct Case {
    const char* name;
    TopoDS_Shape shape;
    double low[3], high[3];
    // How far the points may fall short of the box on each side; beyond it they may go by 1e-9 at
    // most.
    double within;
    bool circleAboutZ2 = false; // every point on the circle of radius 10 about (0, 0, 2)
  };
  const Case cases[] = {
      {"cube", QORMakeBoxShape(1, 2, 3, 2.0), {1, 2, 3}, {3, 4, 5}, 1e-9},
      {"cylinder of radius 10",
       BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10.0, 4.0).Shape(),
       {-10, -10, 0},
       {10, 10, 4},
       kSag},
      {"wire of a circle of radius 10 at z = 2",
       BRepBuilderAPI_MakeWire(
           BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 2), gp_Dir(0, 0, 1)), 10.0)))
           .Wire(),
       {-10, -10, 2},
       {10, 10, 2},
       kSag,
       true},
      {"vertex", BRepBuilderAPI_MakeVertex(gp_Pnt(1, -2, 3)).Vertex(), {1, -2, 3}, {1, -2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORBody* body = Body(c.shape);
    ASSERT_TRUE(body);
    std::vector<QORMathPoint> points;
    ASSERT_EQ(QORTessellator::TessellateBody(body, kSag, points), QORRunOk);
    ASSERT_FALSE(points.empty());
    // Starts inside out, so the first point sets both bounds.
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (const QORMathPoint& p : points) {
      const double xyz[3] = {p.GetX(), p.GetY(), p.GetZ()};
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], xyz[k]);
        high[k] = std::max(high[k], xyz[k]);
      }
    }
    if (c.circleAboutZ2) {
      // A full turn of 6.283 at no more than 0.283 a chord needs at least 23 chords.
      EXPECT_GE(points.size(), 20u) << "a circle of radius 10 takes many chords at this sag";
      for (const QORMathPoint& p : points)
        EXPECT_NEAR(Distance(p, QORMathPoint(0, 0, 2)), 10.0, 1e-7) << "a point of the circle";
    }
    // Nodes lie on the body, so their box cannot exceed the body's. It can be smaller: where an
    // extreme of the circle falls midway between two nodes, they miss it by one sag, 0.1 at most.
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(low[k], c.low[k] + c.within) << "low " << k;
      EXPECT_GE(low[k], c.low[k] - 1e-9) << "low " << k;
      EXPECT_GE(high[k], c.high[k] - c.within) << "high " << k;
      EXPECT_LE(high[k], c.high[k] + 1e-9) << "high " << k;
    }
    // OCCT meshing stores its facets on the faces of the shape it is given, so the body's own
    // shape must not be the one meshed. The wire and the vertex have no faces and skip this loop.
    for (TopExp_Explorer faces(QORKernelOf(body)->shape, TopAbs_FACE); faces.More(); faces.Next()) {
      TopLoc_Location location;
      EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location).IsNull())
          << "the body's own faces carry no facets";
    }
  }
  std::vector<QORMathPoint> points = {QORMathPoint(1, 2, 3)};
  // The point put in above must be gone after the refusal.
  EXPECT_EQ(QORTessellator::TessellateBody(nullptr, kSag, points), QORRunInvalidInput);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(QORTessellator::TessellateBody(Body(QORMakeBoxShape()), 0.0, points),
            QORRunInvalidInput);
}

} // namespace
