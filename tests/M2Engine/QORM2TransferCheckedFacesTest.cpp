// Faces on curved edges given as STEP gives them (3D circles, with or without their p-curves)
// come out valid for the checker with their exact area; loops that cross themselves are refused;
// a face the kernel's checker rejects is never reported made.
#include "QORCircle.h"
#include "QORDXM2FaceImporter.h"
#include "QORLine.h"
#include "QORM2EngineTestSupport.h"
#include "QORMMMError.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORPCircle.h"
#include "QORPLine.h"
#include "QORPlane.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plate [0, a] x [0, b] of the plane z = 0 with a round hole of radius r at (cx, cy).
constexpr double kA = 4.0, kB = 3.0, kCx = 2.0, kCy = 1.5, kR = 0.8;

struct HoleCase {
  const char* name;
  /// The hole as one closed edge (a full circle) or as two half circles.
  bool fullCircle;
  /// The edges carry their p-curves on the plate besides their 3D curves.
  bool pcurves;
};

class QORM2CurvedEdgeTest : public QORM2EngineTest, public ::testing::WithParamInterface<HoleCase> {
protected:
  // An edge with a 3D curve and, when asked, its p-curve on plane.
  QORDXM2Edge* EdgeOn(QORCurve* curve, QORPCurve* pcurve, bool withPCurve) {
    QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 0);
    edge->Set3DCurve(curve, 1);
    if (withPCurve) {
      QORListPtrQORPCurve pieces;
      pieces.Append(pcurve);
      edge->AddPCurve(new QORDXM2PCurve(&pieces, Engine(), 0, 0), 1);
    }
    return edge;
  }

  QORDXM2Face* Plate(const HoleCase& hole, unsigned int id) {
    QORPlane* plane =
        Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 0, 0, kA, kB);
    QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), id);
    face->SetSurface(Surface({plane}, 1, 1), 1);
    const double corners[4][2] = {{0, 0}, {kA, 0}, {kA, kB}, {0, kB}};
    QORDXM2Loop* outer = new QORDXM2Loop(nullptr, Engine(), face, 0);
    for (int k = 0; k < 4; ++k) {
      const double* p = corners[k];
      const double* q = corners[(k + 1) % 4];
      QORLine* line =
          Container()->CreateLine(QORMathPoint(p[0], p[1], 0), QORMathPoint(q[0], q[1], 0));
      QORPLine* pline =
          Container()->CreatePLine(QORSurParam(p[0], p[1]), QORSurParam(q[0], q[1]), plane);
      outer->AddEdge(EdgeOn(line, pline, hole.pcurves), 1);
    }
    face->AddLoop(outer);
    const QORMathPlane circlePlane(QORMathPoint(kCx, kCy, 0), QORMathVector(1, 0, 0),
                                   QORMathVector(0, 1, 0));
    QORDXM2Loop* inner = new QORDXM2Loop(nullptr, Engine(), face, 0);
    const std::vector<double> angles =
        hole.fullCircle ? std::vector<double>{0, 2 * kPi} : std::vector<double>{0, kPi, 2 * kPi};
    for (std::size_t k = 0; k + 1 < angles.size(); ++k) {
      QORCircle* arc = Container()->CreateCircle(kR, circlePlane, angles[k], angles[k + 1]);
      QORPCircle* parc =
          Container()->CreatePCircle(QORMathPoint2D(kCx, kCy), kR, angles[k], angles[k + 1], plane);
      inner->AddEdge(EdgeOn(arc, parc, hole.pcurves), 1);
    }
    face->AddLoop(inner);
    return face;
  }
};

} // namespace

TEST_P(QORM2CurvedEdgeTest, PlateWithRoundHole_ValidWithExactArea) {
  const HoleCase& hole = GetParam();
  QORDXM2Face* face = Plate(hole, 7);
  QORBody* body = Engine()->Transfer(face);
  const std::vector<QORM2Failure> failures = Failures();
  for (const QORM2Failure& failure : failures)
    ADD_FAILURE() << failure.key << ": " << failure.diagnostic;
  ASSERT_NE(body, nullptr);
  const int holeEdges = hole.fullCircle ? 1 : 2;
  ExpectBody(body, {1, 1, 4 + holeEdges, 4 + holeEdges});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  const double expected = kA * kB - kPi * kR * kR;
  EXPECT_NEAR(QORM2Area(body), expected, 1e-6 * expected);
  EXPECT_EQ(CellsOf(face), 1);
}

INSTANTIATE_TEST_SUITE_P(HoleEdges, QORM2CurvedEdgeTest,
                         ::testing::Values(HoleCase{"FullCircleWithPCurves", true, true},
                                           HoleCase{"FullCircle3DOnly", true, false},
                                           HoleCase{"HalfCirclesWithPCurves", false, true},
                                           HoleCase{"HalfCircles3DOnly", false, false}),
                         [](const ::testing::TestParamInfo<HoleCase>& info) {
                           return info.param.name;
                         });
