// Curves improvement, the localizer and the clean loop of a face: chains merged within the
// deformation, corners kept, a closed chain made one closed curve, points located on faces, and a
// face whose sides are cut into many edges given back with one edge a side.
#include "QORCurvesImprovement.h"
#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORFace.h"
#include "QORHRXChecker.h"
#include "QORHRXJournalList.h"
#include "QORLine.h"
#include "QORLocalizer2DFrom3D.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QOROperatorTestSupport.h"
#include "QORTopCleanLoopOfFace.h"
#include "QORTopSkin.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace {

using QORCurvesImprovementTest = QOROperatorTest;
constexpr double kPi = 3.14159265358979323846;

// Calls Remove on the operator when the scope ends, including when a failed ASSERT returns from
// the test early. The pointer may be null because the create functions answer null when they
// refuse. A Scoped must not be copied: the copy and the original would each call Remove on the
// same operator.
template <class Operator>
struct Scoped {
  Operator* op;
  ~Scoped() {
    if (op)
      op->Remove();
  }
};

// Holds what GetResults fills in: one entry per result curve in each of the lists. The limits
// objects belong to the caller, so the destructor deletes them. The curves are left alone, since a
// result can be an input curve itself.
struct Results {
  QORListPtrQORCurve curves;
  QORListPtrQORCrvLimits limits;
  QORRawCollint first, last, orientation;
  ~Results() {
    // These lists count from 1, so the loop runs up to and including Size().
    for (int i = 1; i <= limits.Size(); ++i)
      delete limits[i];
  }
};

// The settings the curve cleaner gives, in its order.
void Configure(QORCurvesImprovement& op, double r, double maxDeformation, double factor,
               bool closure) {
  op.SetInputOrder(0);
  op.SetMaxDeformation(maxDeformation);
  // The switch is only turned on here and never off, so a test that wants an open chain needs an
  // operator that has not had it set. Each test therefore creates its own.
  if (closure)
    op.SetClosureSwitch();
  op.SetContinuity(2);
  op.SetJoinContinuity(2);
  // Lengths are given as multiples of the container's resolution r, which keeps the settings in
  // proportion to the model: 10 r to join, 100 r as the large tolerance.
  op.SetJoinTolerance(10 * r, true);
  op.SetCornerSwitch();
  // In degrees. The square's sides turn by 90 degrees at a corner and stay apart, while the zigzag
  // turns by about 0.09 degrees at a joint and is merged.
  op.SetAngularTolerance(5);
  op.SetOrientation(1);
  op.SetSmoothing(0);
  op.SetLargeTolerance(100 * r);
  // Multiplies the maximal deformation: 0.5 r with a factor of 2 lets the fit go as far as r.
  op.SetModeFactor(factor);
  op.SetMediumTolerance(10 * r);
}

} // namespace

TEST_F(QORCurvesImprovementTest, CollinearSegments_OneCurveWhoseSpanIsItsLength) {
  QORListPtrQORCurve segments;
  // Segment i runs from x = i to x = i + 1, so each end is the next start and the ten segments
  // cover x = 0 to 10 without a gap.
  for (int i = 0; i < 10; ++i)
    segments.Append(Container()->CreateLine(QORMathPoint(i, 0, 0), QORMathPoint(i + 1, 0, 0)));
  const double r = Container()->GetResolution();
  Scoped<QORCurvesImprovement> improve{
      QORPGMCreateCurvesImprovement(nullptr, Container(), &segments, nullptr, nullptr)};
  ASSERT_NE(improve.op, nullptr);
  Configure(*improve.op, r, 0.5 * r, 1.0, false);
  ASSERT_EQ(improve.op->Run(), QORRunOk);
  Results results;
  improve.op->GetResults(results.curves, results.limits, results.first, results.last,
                         results.orientation);
  ASSERT_EQ(results.curves.Size(), 1);
  EXPECT_LT(improve.op->GetMaxDeformation(), r);
  const QORCurve* merged = results.curves[1];
  // The ten unit segments must come back with the parameters 0 to 10, that is with the length
  // along the curve as parameter, and not with 0 to 1.
  EXPECT_NEAR(merged->GetLimits().GetStart(), 0.0, 1e-12);
  EXPECT_NEAR(merged->GetLimits().GetEnd(), 10.0, 1e-9) << "the span is the length";
  // first and last are positions in the input list, counted from 1: the single result replaces
  // segments 1 to 10.
  EXPECT_EQ(results.first[1], 1);
  EXPECT_EQ(results.last[1], 10);
  // An orientation of 1 means the result runs the same way as the input, which the two end points
  // below confirm.
  EXPECT_EQ(results.orientation[1], 1);
  EXPECT_NEAR(merged->GetStartPoint().DistanceTo(QORMathPoint(0, 0, 0)), 0.0, 1e-9);
  EXPECT_NEAR(merged->GetEndPoint().DistanceTo(QORMathPoint(10, 0, 0)), 0.0, 1e-9);
}

TEST_F(QORCurvesImprovementTest, ArcsClosingACircle_OneClosedCurveWithTheSwitch) {
  const QORMathPlane plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  QORListPtrQORCurve arcs;
  // Eight arcs of 45 degrees on radius 10. The last one ends at 2 pi, where the first begins, so
  // the chain closes on itself.
  for (int i = 0; i < 8; ++i)
    arcs.Append(Container()->CreateCircle(10.0, plane, i * kPi / 4, (i + 1) * kPi / 4));
  const double r = Container()->GetResolution();
  Scoped<QORCurvesImprovement> improve{
      QORPGMCreateCurvesImprovement(nullptr, Container(), &arcs, nullptr, nullptr)};
  Configure(*improve.op, r, 0.5 * r, 1.0, true);
  ASSERT_EQ(improve.op->Run(), QORRunOk);
  Results results;
  improve.op->GetResults(results.curves, results.limits, results.first, results.last,
                         results.orientation);
  ASSERT_EQ(results.curves.Size(), 1);
  const QORCurve* closed = results.curves[1];
  // Closed means that the ends of the one curve coincide, not merely that all arcs were merged
  // into it.
  EXPECT_LT(closed->GetStartPoint().DistanceTo(closed->GetEndPoint()), 1e-9);
  EXPECT_LT(improve.op->GetMaxDeformation(), r);
  // The span is again the length: 2 pi x 10 = 20 pi, about 62.83.
  EXPECT_NEAR(closed->GetLimits().GetEnd() - closed->GetLimits().GetStart(), 20 * kPi, 0.01);
}

TEST_F(QORCurvesImprovementTest, Corners_KeepEachSideAsItIs) {
  const QORMathPoint corners[] = {QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0),
                                  QORMathPoint(10, 10, 0), QORMathPoint(0, 10, 0)};
  QORListPtrQORCurve square;
  // The modulo takes the end of the fourth side back to corner 0 and so closes the square.
  for (int i = 0; i < 4; ++i)
    square.Append(Container()->CreateLine(corners[i], corners[(i + 1) % 4]));
  // Counted after the four lines are created, so a difference at the end can only come from the
  // operator.
  const int roots = Container()->GetRootCount();
  Scoped<QORCurvesImprovement> improve{
      QORPGMCreateCurvesImprovement(nullptr, Container(), &square, nullptr, nullptr)};
  // The closure switch is on and no deformation is allowed. The closed chain must still not become
  // one curve, because its corners turn by far more than the angular tolerance.
  Configure(*improve.op, Container()->GetResolution(), 0.0, 1.0, true);
  ASSERT_EQ(improve.op->Run(), QORRunOk);
  Results results;
  improve.op->GetResults(results.curves, results.limits, results.first, results.last,
                         results.orientation);
  ASSERT_EQ(results.curves.Size(), 4);
  // Compares pointers, not geometry: a side that merges with nothing is handed back as the input
  // curve, without a copy.
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(results.curves[i], square[i]) << "the input itself";
  // Exactly zero, since nothing was fitted.
  EXPECT_EQ(improve.op->GetMaxDeformation(), 0.0);
  EXPECT_EQ(Container()->GetRootCount(), roots);
}

TEST_F(QORCurvesImprovementTest, ModeFactor_LetsTheFitGoBeyondTheMaximalDeformation) {
  // A zigzag of amplitude 0.0008 about the x axis: below 5 degrees at every joint.
  QORListPtrQORCurve zigzag;
  // Even segments climb from 0 to 0.0008 and odd ones come back down, so consecutive ends
  // coincide. The slope is 0.0008 each way, a turn of about 0.0016 radians at a joint.
  for (int i = 0; i < 10; ++i)
    zigzag.Append(Container()->CreateLine(QORMathPoint(i, i % 2 ? 0.0008 : 0.0, 0),
                                          QORMathPoint(i + 1, i % 2 ? 0.0 : 0.0008, 0)));
  const double r = Container()->GetResolution();
  Scoped<QORCurvesImprovement> improve{
      QORPGMCreateCurvesImprovement(nullptr, Container(), &zigzag, nullptr, nullptr)};
  Configure(*improve.op, r, 0.5 * r, 2.0, false);
  ASSERT_EQ(improve.op->Run(), QORRunOk);
  EXPECT_EQ(improve.op->GetNumberOfResults(), 1);
  // The lower bound is the point of the test: a deformation above 0.5 r is only possible if the
  // factor has widened the limit.
  EXPECT_GT(improve.op->GetMaxDeformation(), 0.5 * r) << "fitted at twice the limit";
}

TEST_F(QORCurvesImprovementTest, Refusals) {
  QORListPtrQORCurve none;
  EXPECT_EQ(QORPGMCreateCurvesImprovement(nullptr, nullptr, &none, nullptr, nullptr), nullptr);
  EXPECT_EQ(QORPGMCreateCurvesImprovement(nullptr, Container(), nullptr, nullptr, nullptr),
            nullptr);
  QORListPtrQORCrvLimits limits;
  // Limits without the last list are refused at creation, although the curves and the limits are
  // both empty and so agree in number.
  EXPECT_EQ(QORPGMCreateCurvesImprovement(nullptr, Container(), &none, &limits, nullptr), nullptr);
  // An empty list passes creation and is reported by Run. A null entry, below, is treated the same
  // way even when it follows a valid curve.
  Scoped<QORCurvesImprovement> empty{
      QORPGMCreateCurvesImprovement(nullptr, Container(), &none, nullptr, nullptr)};
  EXPECT_EQ(empty.op->Run(), QORRunInvalidInput);
  QORListPtrQORCurve withNull;
  withNull.Append(Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)));
  withNull.Append(nullptr);
  Scoped<QORCurvesImprovement> null{
      QORPGMCreateCurvesImprovement(nullptr, Container(), &withNull, nullptr, nullptr)};
  EXPECT_EQ(null.op->Run(), QORRunInvalidInput);
}

TEST_F(QORCurvesImprovementTest, Localizer_OnACylinderSkinInTheModelersParameters) {
  QORCylinder* cylinder =
      Container()->CreateCylinder(QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0),
                                              QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)),
                                  10.0, 0.0, 20.0, 0.0, kPi);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData);
  Scoped<QORTopSkin> skin{QORCreateTopSkin(Container(), data.Ptr(), cylinder)};
  ASSERT_EQ(skin.op->Run(), QORRunOk);
  QORListPtrQORCell faces;
  skin.op->GetResult()->GetCells(2, faces);
  ASSERT_EQ(faces.Size(), 1);
  Scoped<QORLocalizer2DFrom3D> localizer{
      QORCreateLocalizer2DFrom3D(Container(), nullptr, &faces, nullptr)};
  ASSERT_NE(localizer.op, nullptr);
  EXPECT_EQ(localizer.op->Run(), QORRunOk);
  int face = 0;
  QORSurParam uv;
  // Starts at a value no distance can have, so a Locate that left it unset would fail the check
  // below.
  double distance = -1.0;
  // The point lies at 90 degrees from the cylinder's x direction, 10.5 from the axis and 5 up. On
  // radius 10 this gives u = 10 x pi / 2 = 5 pi, v = 5 and a distance of 0.5.
  ASSERT_TRUE(localizer.op->Locate(QORMathPoint(0, 10.5, 5), face, uv, distance));
  EXPECT_EQ(face, 1);
  EXPECT_NEAR(uv.GetParamU(), 5 * kPi, 1e-6) << "u = radius x angle";
  EXPECT_NEAR(uv.GetParamV(), 5.0, 1e-6);
  EXPECT_NEAR(distance, 0.5, 1e-6);
  const QORListPtrQORCurve curves;
  // Faces and curves together are refused, even with an empty curve list.
  EXPECT_EQ(QORCreateLocalizer2DFrom3D(Container(), nullptr, &faces, &curves), nullptr);
}

TEST_F(QORCurvesImprovementTest, CleanLoop_SquareOfManyEdgesGivesOneEdgeASide) {
  // A 10 x 10 square whose sides are cut into five collinear edges, one of them 0.005 long.
  BRepBuilderAPI_MakeWire wire;
  const gp_Pnt corners[] = {gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0)};
  const double cuts[] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
  // The cuts are fractions of a side of length 10: 0.4 to 0.4005 is the edge of length 0.005.
  const double shortCuts[] = {0.0, 0.2, 0.4, 0.4005, 0.6, 1.0};
  std::vector<TopoDS_Edge> edges;
  for (int side = 0; side < 4; ++side) {
    const gp_Pnt a = corners[side], b = corners[(side + 1) % 4];
    const double* at = side == 1 ? shortCuts : cuts;
    // Six fractions give five edges, so k + 1 stays inside the array.
    for (int k = 0; k < 5; ++k) {
      const gp_Pnt p(a.XYZ() + (b.XYZ() - a.XYZ()) * at[k]);
      const gp_Pnt q(a.XYZ() + (b.XYZ() - a.XYZ()) * at[k + 1]);
      // The edges must be added in order round the square, as each one has to connect to the wire
      // built so far.
      wire.Add(BRepBuilderAPI_MakeEdge(p, q).Edge());
    }
  }
  ASSERT_TRUE(wire.IsDone());
  const TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(), wire.Wire()).Face();
  QORBody* body = Body(square);
  QORHRXJournalList_var journal = QORHRXJournalList_var::Adopt(new QORHRXJournalList);
  // The journal goes in with the data, so that the run records which new edge replaces each old
  // one. It is read back at the end.
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(nullptr, journal.Ptr()));
  Scoped<QORTopCleanLoopOfFace> clean{
      QORCreateTopCleanLoopOfFaceOperator(Container(), data.Ptr(), body)};
  ASSERT_NE(clean.op, nullptr);
  const double r = Container()->GetResolution();
  clean.op->SetLargeTolerance(100 * r);
  clean.op->SetAngularTolerance(-1.0);
  clean.op->SetJoinTolerance(10 * r);
  clean.op->SetContinuity(2);
  clean.op->SetMaxDeformation(0.01);
  clean.op->SetSmallEdgeLength(10.1 * r, true);
  clean.op->SetRebuild3DCurves(true);
  ASSERT_EQ(clean.op->Run(), QORRunOk);
  QORBody* result = clean.op->GetResult();
  ASSERT_NE(result, nullptr);
  QORListPtrQORCell resultEdges;
  result->GetCells(1, resultEdges);
  EXPECT_EQ(resultEdges.Size(), 4);
  // Four sides of five edges make 20. One edge a side is left, so 16 are gone.
  EXPECT_EQ(clean.op->GetNumberOfEdgesRemoved(), 16);
  GProp_GProps area;
  BRepGProp::SurfaceProperties(QORKernelOf(result)->shape, area);
  // The absolute value makes the check independent of the sign the kernel gives the area.
  EXPECT_NEAR(std::fabs(area.Mass()), 100.0, 1e-9);
  EXPECT_EQ(QORHRXChecker::Check(result), 0) << "valid for the checker";
  // Every old edge maps onto the new edge that holds it.
  QORListPtrQORCell oldEdges;
  body->GetCells(1, oldEdges);
  ASSERT_EQ(oldEdges.Size(), 20);
  for (int i = 1; i <= oldEdges.Size(); ++i) {
    QORListPtrQORCell images;
    // Asks for the final images of an old edge. Exactly one is expected, also for the short edge,
    // which must not vanish from the history.
    journal->FindLasts(oldEdges[i], images);
    EXPECT_EQ(images.Size(), 1) << "edge " << i;
  }
  // Not one face: refused.
  QORBody* two = Body(QORMakeBoxShape());
  // A box has six faces. The operator is still created and the refusal comes from Run, which
  // leaves no result.
  Scoped<QORTopCleanLoopOfFace> box{QORCreateTopCleanLoopOfFaceOperator(Container(), nullptr, two)};
  EXPECT_EQ(box.op->Run(), QORRunInvalidInput);
  EXPECT_EQ(box.op->GetResult(), nullptr);
}
