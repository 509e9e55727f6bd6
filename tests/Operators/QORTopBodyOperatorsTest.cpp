// Bodies made from geometry: vertex, wire (chains, orientations, p-curves, edge curves, gaps),
// the older wire factory and skins, with their measures and failure roads.
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORDomain.h"
#include "QORDynMassProperties3D.h"
#include "QOREdgeCurve.h"
#include "QORFace.h"
#include "QORLine.h"
#include "QORMassProperties1D.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QOROperatorTestSupport.h"
#include "QORPCircle.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORTopSkin.h"
#include "QORTopVertex.h"
#include "QORTopWire.h"
#include "QORTopWireExtr.h"
#include "QORVertex.h"
#include "QORWire.h"
#include "QORWireOperator.h"

#include <cmath>

namespace {

// Builds vertex, wire and skin bodies from points, curves and surfaces, then checks their cell
// counts, closure, lengths and areas. The tests follow one path: make the geometry in the
// container, create an operator, run it, read the body and remove the operator. Some wire
// operators are run a second time with changed settings to show that the outcome follows the
// current ones. Bad input is turned away at two stages, by a null from the create call or by a
// code from Run.
class QORTopBodyTest : public QOROperatorTest {
protected:
  // Takes a body or a curve. The operator gives its length without a Run call, and the value is
  // read before the operator is removed.
  double LengthOf(QORIHRXObject* object) {
    QORMassProperties1D* length = QORCreateMassProperties1D(nullptr, object);
    const double value = length->GetLength();
    length->Remove();
    return value;
  }
  // Same pattern as LengthOf: the area is read without a Run call and kept before the operator
  // goes.
  double AreaOf(QORIHRXObject* object) {
    QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, object);
    const double value = properties->GetArea();
    properties->Remove();
    return value;
  }
  // The four sides of the square [0, s]^2 at height z, in order.
  std::vector<QORCurve*> Square(double s, double z = 0.0) {
    const QORMathPoint p[] = {{0, 0, z}, {s, 0, z}, {s, s, z}, {0, s, z}};
    std::vector<QORCurve*> sides;
    // The modulo closes the square: side 3 runs from (0, s) back to corner 0.
    for (int i = 0; i < 4; ++i)
      sides.push_back(Container()->CreateLine(p[i], p[(i + 1) % 4]));
    return sides;
  }
};

} // namespace

TEST_F(QORTopBodyTest, Vertex_BodyAtThePoint) {
  QORCartesianPoint* point = Container()->CreateCartesianPoint(1, -2, 3.5);
  QORSoftwareConfiguration* configuration = NewConfiguration();
  // The data object is held through its own reference, which is released at the end, after the
  // operator that was given it.
  QORTopData* data = new QORTopData(configuration);
  QORTopVertex* op = QORHRXCreateTopVertex(Container(), configuration, data, point);
  configuration->Release();
  ASSERT_NE(op, nullptr);
  ASSERT_EQ(op->Run(), QORRunOk);
  QORBody* body = op->GetResult();
  // The last three counts are faces, edges and vertices: here a single vertex.
  ExpectBody(body, {0, 0, 0, 1});
  EXPECT_EQ(body->GetDimension(), 0);
  QORListPtrQORCell vertices;
  ASSERT_EQ(body->GetCells(0, vertices), 1);
  QORMathPoint at;
  // Cell lists count from 1. The cast relies on the list having been asked for cells of dimension
  // 0.
  ASSERT_TRUE(static_cast<QORVertex*>(vertices[1])->GetPoint(at));
  EXPECT_EQ(at, point->GetPoint());
  op->Remove();
  data->Release();
  // A null point and a null container are both refused at creation, so there is nothing to run or
  // remove.
  EXPECT_EQ(QORCreateTopVertex(Container(), nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(QORCreateTopVertex(nullptr, nullptr, nullptr, point), nullptr);
}

TEST_F(QORTopBodyTest, Wire_SquareClosesAndMeasures) {
  std::vector<QORCurve*> sides = Square(2.0);
  QORTopWire* op = QORPGMCreateTopWire(Container(), nullptr, 4, sides.data());
  ASSERT_NE(op, nullptr);
  ASSERT_EQ(op->Run(), QORRunOk);
  // Four vertices for eight curve ends: neighbouring sides share one, and the last side ends on
  // the first one's start.
  ExpectBody(op->GetResult(), {0, 0, 4, 4});
  ASSERT_NE(op->GetWire(), nullptr);
  EXPECT_TRUE(op->GetWire()->IsClosed());
  EXPECT_EQ(op->GetWire()->GetNumberOfCells(), 4);
  EXPECT_NEAR(LengthOf(op->GetResult()), 8.0, 1e-12);
  op->Remove();
}

TEST_F(QORTopBodyTest, Wire_OrientationsAndLimitsChooseTheWalk) {
  // The second side given backwards and walked with orientation -1; the last on half its
  // limits, so the wire stays open.
  std::vector<QORCurve*> sides = Square(1.0);
  QORLine* backwards = Container()->CreateLine(QORMathPoint(1, 1, 0), QORMathPoint(1, 0, 0));
  QORCurve* curves[] = {sides[0], backwards, sides[2], sides[3]};
  // The walk is (0, 0), (1, 0), (1, 1), (0, 1) and then half of the last side to (0, 0.5): five
  // vertices and a length of 3.5.
  const QORCrvLimits limits[] = {sides[0]->GetLimits(), backwards->GetLimits(),
                                 sides[2]->GetLimits(), QORCrvLimits(0.0, 0.5)};
  const short orientations[] = {1, -1, 1, 1};
  QORTopWire* op = QORCreateTopWire(Container(), nullptr, 4, curves, limits, orientations);
  ASSERT_EQ(op->Run(), QORRunOk);
  ExpectBody(op->GetResult(), {0, 0, 4, 5});
  EXPECT_FALSE(op->GetWire()->IsClosed());
  EXPECT_NEAR(LengthOf(op->GetResult()), 3.5, 1e-12);
  op->Remove();

  // Without the orientation the chain breaks.
  const short along[] = {1, 1, 1, 1};
  // Side 0 ends at (1, 0), but the second line taken forwards starts at (1, 1), so the chain
  // breaks there.
  QORTopWire* broken = QORCreateTopWire(Container(), nullptr, 4, curves, limits, along);
  EXPECT_EQ(broken->Run(), QORRunNotConnected);
  EXPECT_EQ(broken->GetResult(), nullptr);
  // The operator can be run again after a failure. The second line ends at (1, 0) while the third
  // side starts at (1, 1), a second break; the third and fourth still join, which leaves three
  // runs.
  broken->SetAllowDisconnected();
  ASSERT_EQ(broken->Run(), QORRunOk);
  EXPECT_EQ(broken->GetResult()->GetNumberOfDomains(), 3) << "three connected runs";
  broken->Remove();
}

TEST_F(QORTopBodyTest, Wire_GapWithinToleranceJoined) {
  QORLine* a = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  // Starts 0.005 past the end of the first line. The default tolerance of 0.01 bridges that, and
  // the two ends become one vertex, three in all.
  QORLine* b = Container()->CreateLine(QORMathPoint(1.005, 0, 0), QORMathPoint(2, 1, 0));
  QORCurve* curves[] = {a, b};
  QORTopWire* op = QORCreateTopWire(Container(), nullptr, 2, curves);
  EXPECT_EQ(op->Run(), QORRunOk) << "5 r is within the join tolerance (10 r)";
  ExpectBody(op->GetResult(), {0, 0, 2, 3});
  // Now below the gap of 0.005, so the same curves no longer connect, although the previous run
  // succeeded.
  op->SetTolerance(0.001);
  EXPECT_EQ(op->Run(), QORRunNotConnected);
  op->Remove();
}

TEST_F(QORTopBodyTest, Wire_CircleEdgeCurveAndPCurve) {
  QORCircle* circle = Container()->CreateCircle(
      1.5, QORMathPlane(QORMathPoint(0, 0, 2), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
  QORCurve* one[] = {circle};
  QORTopWireExtr* old = QORPGMCreateTopOldWire(Container(), nullptr, 1, one, nullptr, 0);
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(old->Run(), QORRunOk);
  // A full circle starts and ends at the same point: one edge, one vertex, and closed. Its length
  // is 2 pi 1.5 = 3 pi.
  ExpectBody(old->GetResult(), {0, 0, 1, 1});
  EXPECT_TRUE(old->GetWire()->IsClosed());
  EXPECT_NEAR(LengthOf(old->GetResult()), 3.0 * M_PI, 1e-9);
  old->Remove();

  std::vector<QORCurve*> sides = Square(1.0);
  const QORCrvLimits pieces[] = {sides[0]->GetLimits(), sides[1]->GetLimits(),
                                 sides[2]->GetLimits()};
  const int senses[] = {1, 1, 1};
  // Three sides packed into one curve. The wire still gets an edge for each of them, so together
  // with the fourth side it has 4 edges, not 2.
  QOREdgeCurve* edgeCurve = Container()->CreateEdgeCurve(3, sides.data(), pieces, senses);
  QORCurve* chain[] = {edgeCurve, sides[3]};
  QORTopWire* op = QORCreateTopWire(Container(), nullptr, 2, chain);
  ASSERT_EQ(op->Run(), QORRunOk);
  ExpectBody(op->GetResult(), {0, 0, 4, 4});
  EXPECT_TRUE(op->GetWire()->IsClosed());
  op->Remove();

  const double r = 2.0;
  QORCylinder* cylinder = Container()->CreateCylinder(QORMathAxis(), r, -5, 5, 0, 2 * M_PI);
  // A circle in the cylinder's (u, v), spanning U from 2 to 4 and V from -1 to 1, which stays
  // inside the cylinder's limits.
  QORPCircle* pcircle =
      Container()->CreatePCircle(QORMathPoint2D(3.0, 0.0), 1.0, 0, 2 * M_PI, cylinder);
  QORCurve* onCylinder[] = {pcircle};
  QORTopWire* pwire = QORCreateTopWire(Container(), nullptr, 1, onCylinder);
  ASSERT_EQ(pwire->Run(), QORRunOk);
  ExpectBody(pwire->GetResult(), {0, 0, 1, 1});
  // The edge's length is compared at a looser 1e-5, while the p-curve itself must meet 2 pi to
  // 1e-9.
  EXPECT_NEAR(LengthOf(pwire->GetResult()), LengthOf(pcircle), 1e-5);
  EXPECT_NEAR(LengthOf(pcircle), 2 * M_PI, 1e-9) << "u = r angle keeps lengths";
  pwire->Remove();
}

TEST_F(QORTopBodyTest, Skin_FaceOnTheSurfaceLimits) {
  QORPlane* plane = Container()->CreatePlane(
      QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
  // No limits are passed to the skin below, so the face takes those of the surface: 2 by 3, area
  // 6.
  ASSERT_TRUE(plane->SetLimits(QORSurLimits(0, 0, 2, 3)));
  QORTopSkin* skin = QORPGMCreateTopSkin(Container(), nullptr, plane);
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->Run(), QORRunOk);
  ExpectBody(skin->GetResult(), {1, 1, 4, 4});
  EXPECT_NEAR(AreaOf(skin->GetResult()), 6.0, 1e-12);
  QORListPtrQORCell faces;
  ASSERT_EQ(skin->GetResult()->GetCells(2, faces), 1);
  // The face must refer to the very plane it was made from, not to an equal one.
  EXPECT_EQ(static_cast<QORFace*>(faces[1])->GetSurface(), plane);
  skin->Remove();

  // Given limits; a cylinder's (u, v) are lengths, so the area is their product.
  const double r = 2.0;
  QORCylinder* cylinder = Container()->CreateCylinder(QORMathAxis(), r, -5, 5, 0, 2 * M_PI);
  // U from 0.5 to 3.5 and V from -1 to 2, so 3 by 3.
  const QORSurLimits box(0.5, -1.0, 3.5, 2.0);
  QORTopSkin* piece = QORCreateTopSkin(Container(), nullptr, cylinder, &box);
  ASSERT_EQ(piece->Run(), QORRunOk);
  EXPECT_NEAR(AreaOf(piece->GetResult()), 3.0 * 3.0, 1e-9);
  QORListPtrQORCell pieceFaces;
  ASSERT_EQ(piece->GetResult()->GetCells(2, pieceFaces), 1);
  // The pointer may be null, so it is asserted before the box is read.
  const QORSurLimits* faceBox = static_cast<QORFace*>(pieceFaces[1])->GetSurLimits();
  ASSERT_NE(faceBox, nullptr);
  EXPECT_NEAR(faceBox->GetLowU(), 0.5, 1e-9) << "the face's box is in the cylinder's (u, v)";
  EXPECT_NEAR(faceBox->GetHighV(), 2.0, 1e-9);
  piece->Remove();
  QORTopSkin* whole = QORCreateTopSkin(Container(), nullptr, cylinder);
  ASSERT_EQ(whole->Run(), QORRunOk);
  // Without given limits the whole cylinder is covered: a circumference of 4 pi times a height of
  // 10, about 125.66.
  EXPECT_NEAR(AreaOf(whole->GetResult()), 2 * M_PI * r * 10.0, 1e-6);
  whole->Remove();
}

TEST_F(QORTopBodyTest, WireOperator_OneCurveOrPCurveAsItIs) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0));
  QORPlane* plane = Container()->CreatePlane(QORMathPlane());
  // Runs 3 along V. On a plane (u, v) are lengths as well, so the edge must be 3 long.
  QORPLine* pline = Container()->CreatePLine(QORSurParam(0, 0), QORSurParam(0, 3), plane);
  const struct {
    QORCurve* curve;
    double length;
  } cases[] = {{line, 2.0}, {pline, 3.0}};
  for (const auto& c : cases) {
    QORWireOperator* op = QORCreateWireOperator(Container(), nullptr, c.curve);
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->Run(), QORRunOk);
    // One open edge with its two end vertices, whether the curve is given in space or on a
    // surface.
    ExpectBody(op->GetResult(), {0, 0, 1, 2});
    EXPECT_NEAR(LengthOf(op->GetResult()), c.length, 1e-9);
    op->Remove();
  }
  EXPECT_EQ(QORCreateWireOperator(Container(), nullptr, nullptr), nullptr);
  EXPECT_EQ(QORCreateWireOperator(nullptr, nullptr, line), nullptr);
}

// The first group is refused at creation: no container, a count of zero, a null curve or array, a
// null surface. The second group is created but refused by Run, so those operators still have to
// be removed.
TEST_F(QORTopBodyTest, FailureRoads_DocumentedResults) {
  std::vector<QORCurve*> sides = Square(1.0);
  EXPECT_EQ(QORCreateTopWire(nullptr, nullptr, 4, sides.data()), nullptr);
  EXPECT_EQ(QORCreateTopWire(Container(), nullptr, 0, sides.data()), nullptr);
  QORCurve* withNull[] = {sides[0], nullptr};
  EXPECT_EQ(QORCreateTopWire(Container(), nullptr, 2, withNull), nullptr);
  EXPECT_EQ(QORCreateTopOldWire(Container(), nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(QORCreateTopSkin(Container(), nullptr, nullptr), nullptr);
  // A second container with a plane of its own. The skin is refused because its surface does not
  // belong to the container that would receive the body.
  QORGeoFactory other;
  QORPlane* foreign = other.CreatePlane(QORMathPlane());
  EXPECT_EQ(QORCreateTopSkin(Container(), nullptr, foreign), nullptr);

  // Limits with equal ends would give an edge of no length. They are found by Run, not by the
  // create call.
  const QORCrvLimits bad[] = {QORCrvLimits(0.5, 0.5)};
  QORTopWire* flat = QORCreateTopWire(Container(), nullptr, 1, sides.data(), bad);
  EXPECT_EQ(flat->Run(), QORRunInvalidInput);
  flat->Remove();
  // An orientation must be 1 or -1, as in the walk test above; 2 is refused by Run.
  const short sideways[] = {2};
  QORTopWire* wrong = QORCreateTopWire(Container(), nullptr, 1, sides.data(), nullptr, sideways);
  EXPECT_EQ(wrong->Run(), QORRunInvalidInput);
  wrong->Remove();

  QORPlane* plane = Container()->CreatePlane(QORMathPlane());
  // Limits left as constructed hold no box. Passing them is not the same as passing none, which
  // would select the surface's own limits.
  const QORSurLimits empty;
  QORTopSkin* skin = QORCreateTopSkin(Container(), nullptr, plane, &empty);
  EXPECT_EQ(skin->Run(), QORRunInvalidInput);
  EXPECT_EQ(skin->GetResult(), nullptr);
  skin->Remove();
}
