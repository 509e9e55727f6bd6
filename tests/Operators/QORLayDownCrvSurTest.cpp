// Lay-down and normal projection of curves onto grids of patches: the pieces per patch, their
// (u, v) in the modeler's parameters, the two distances with their indices, and the refusals.
#include "QORLayDownCrvSur.h"
#include "QORCircle.h"
#include "QORCylinder.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORListOfProjectionCrvSur.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORNurbsSurface.h"
#include "QOROperatorTestSupport.h"
#include "QORPLine.h"

#include <cmath>
#include <memory>

namespace {

using QORLayDownCrvSurTest = QOROperatorTest;
constexpr double kPi = 3.14159265358979323846;

// Holds an operator for one scope and calls Remove() on it at the end. A failing ASSERT returns
// from the test at once, and the destructor still runs then. A null op is skipped, so a refused
// creation can be held as well. Keep it uncopied: each copy would call Remove() on the same
// operator.
template <class Operator>
struct Scoped {
  Operator* op;
  ~Scoped() {
    if (op)
      op->Remove();
  }
};

// A flat bicubic NURBS patch over [x0, x1] x [y0, y1] at height 0 whose (u, v) is (x, y).
QORSurface* FlatPatch(QORGeoFactory* container, double x0, double x1, double y0, double y1) {
  // Two distinct knots of multiplicity 4 at degree 3 make a single span: 8 knots - 3 - 1 = 4 poles
  // in each direction.
  const int mults[] = {4, 4};
  const double knotsU[] = {x0, x1}, knotsV[] = {y0, y1};
  const QORKnotVector ku(3, false, 2, knotsU, mults), kv(3, false, 2, knotsV, mults);
  // Poles spaced in even thirds make the cubic reproduce a straight line, which is what gives x =
  // u and y = v. For [5, 10] they stand at 5, 6.67, 8.33 and 10. The v index runs fastest in the
  // array.
  QORMathPoint poles[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      poles[i * 4 + j] = QORMathPoint(x0 + (x1 - x0) * i / 3.0, y0 + (y1 - y0) * j / 3.0, 0.0);
  return container->CreateNurbsSurface(ku, kv, poles, nullptr, 4, 4);
}

// The rectangle (1, 1)-(9, 9) at height z as four lines, in loop order.
QORListPtrQORCurve Rectangle(QORGeoFactory* container, double z = 0.0) {
  const QORMathPoint corners[] = {QORMathPoint(1, 1, z), QORMathPoint(9, 1, z),
                                  QORMathPoint(9, 9, z), QORMathPoint(1, 9, z)};
  QORListPtrQORCurve lines;
  // The modulo closes the loop: the fourth line runs from corner 3, (1, 9), back to corner 0, (1,
  // 1).
  for (int i = 0; i < 4; ++i)
    lines.Append(container->CreateLine(corners[i], corners[(i + 1) % 4]));
  return lines;
}

// The returned holder adopts the new grid, so tests pass on grid.Ptr() and never delete it. The
// counts are not compared with the list here; Refusals uses that to build a 0 x 2 grid.
QORMultiSurface_var Grid(int nbU, int nbV, const QORListPtrQORSurface& patches) {
  return QORMultiSurface_var::Adopt(new QORMultiSurface(nbU, nbV, patches));
}

// The plane [0, 10]^2 as one patch, or as 2 x 2 patches split at 5 (u-major list).
QORListPtrQORSurface PlanePatches(QORGeoFactory* container, int n) {
  // With iV in the inner loop, patch (iU, iV) lands at position iU * n + iV + 1 of the 1-based
  // list. For n = 2, patch (1, 0) is entry 3. The tests below compute supports and surface indices
  // from this order.
  QORListPtrQORSurface patches;
  const double step = 10.0 / n;
  for (int iU = 0; iU < n; ++iU)
    for (int iV = 0; iV < n; ++iV)
      patches.Append(FlatPatch(container, iU * step, (iU + 1) * step, iV * step, (iV + 1) * step));
  return patches;
}

} // namespace

// The lines keep to coordinates 1 and 9, clear of the split at 5, and each crosses that split once
// when n = 2. That gives n pieces a line: 4 on the single patch, 8 on the 2 x 2 grid.
TEST_F(QORLayDownCrvSurTest, Rectangle_OnePieceAPatchPerLine) {
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    const QORListPtrQORSurface patches = PlanePatches(Container(), n);
    const QORListPtrQORCurve lines = Rectangle(Container());
    QORMultiSurface_var grid = Grid(n, n, patches);
    QORSoftwareConfiguration* configuration = NewConfiguration();
    Scoped<QORLayDownCrvSur> layDown{
        CreateLayDownCrvSur(Container(), configuration, &lines, grid.Ptr())};
    // The test drops its own reference before the run, so Run() must not depend on the caller
    // keeping the configuration alive.
    configuration->Release();
    ASSERT_NE(layDown.op, nullptr);
    EXPECT_DOUBLE_EQ(layDown.op->GetTolerance(), 10 * Container()->GetResolution());
    ASSERT_EQ(layDown.op->Run(), QORRunOk);
    ASSERT_EQ(layDown.op->GetNumberOfPCurves(), 4 * n);
    const double r = Container()->GetResolution();
    // Pieces count from 1 but curve indices from 0. For n = 2, pieces 3 and 4 both give (i - 1) /
    // 2 = 1, the second line.
    for (int i = 1; i <= 4 * n; ++i) {
      QORPCurve* pcurve = layDown.op->GetPCurve(i);
      const int c = layDown.op->GetFromCurveIndex(i);
      EXPECT_EQ(c, (i - 1) / n) << "curve order, then along each curve";
      int iU = -1, iV = -1;
      ASSERT_TRUE(layDown.op->GetPatchIndices(i, iU, iV));
      // The patch it lies on: the one holding its middle.
      const QORSurParam middle = pcurve->EvalSurParam(
          0.5 * (pcurve->GetLimits().GetStart() + pcurve->GetLimits().GetEnd()));
      // As (u, v) is (x, y) here, dividing by the patch width and truncating gives the patch
      // index: a middle at u = 7 with step 5 gives 1. An end of the piece would not do, since it
      // can lie on the border at 5, which two patches share.
      const double step = 10.0 / n;
      EXPECT_EQ(iU, static_cast<int>(middle.GetParamU() / step));
      EXPECT_EQ(iV, static_cast<int>(middle.GetParamV() / step));
      EXPECT_EQ(pcurve->GetSupport(), patches[iU * n + iV + 1]);
      // Its 3D points are its line's, at the line's own parameter.
      const QORCurve* line = lines[c + 1];
      for (double s : {0.0, 0.3, 1.0}) {
        const double t = pcurve->GetLimits().GetStart() +
                         s * (pcurve->GetLimits().GetEnd() - pcurve->GetLimits().GetStart());
        EXPECT_LT(pcurve->EvalPoint(t).DistanceTo(line->EvalPoint(t)), r) << i << " at " << s;
      }
    }
    // Near zero also rules out -1, the value returned when some curve was not laid.
    EXPECT_NEAR(layDown.op->GetGlobalDistance(), 0.0, r);
    // The indices are not checked: every distance is about zero here, so rounding alone decides
    // which one is largest.
    int c = 0, iU = 0, iV = 0;
    EXPECT_LT(layDown.op->GetLargestDistance(c, iU, iV), r);
  }
}

// Separates the two measures: the largest distance is from a curve to the surface, the global
// distance is the gap between successive laid pieces.
TEST_F(QORLayDownCrvSurTest, LiftedLine_LaidWithinTheToleranceAndTheLargestDistanceFound) {
  const QORListPtrQORSurface patches = PlanePatches(Container(), 1);
  QORListPtrQORCurve lines = Rectangle(Container());
  // The third line 0.005 above the plane (5 r, under the 10 r lay-down tolerance).
  lines[3] = Container()->CreateLine(QORMathPoint(9, 9, 0.005), QORMathPoint(1, 9, 0.005));
  QORMultiSurface_var grid = Grid(1, 1, patches);
  Scoped<QORLayDownCrvSur> layDown{CreateLayDownCrvSur(Container(), nullptr, &lines, grid.Ptr())};
  ASSERT_EQ(layDown.op->Run(), QORRunOk);
  EXPECT_EQ(layDown.op->GetNumberOfPCurves(), 4);
  int c = 0, iU = 0, iV = 0;
  EXPECT_NEAR(layDown.op->GetLargestDistance(c, iU, iV), 0.005, 1e-6);
  // The curve index is 0-based while the list is 1-based, so lines[3] comes back as 2.
  EXPECT_EQ(c, 2);
  EXPECT_EQ(iU, 0);
  EXPECT_EQ(iV, 0);
  // The lifted line's ends are 0.005 from its neighbours in space, but once laid the pieces share
  // the corners (9, 9) and (1, 9).
  EXPECT_NEAR(layDown.op->GetGlobalDistance(), 0.0, Container()->GetResolution())
      << "the pieces meet on the surface";
}

TEST_F(QORLayDownCrvSurTest, GapsAndCurvesOffTheSurface) {
  const QORListPtrQORSurface patches = PlanePatches(Container(), 1);
  QORMultiSurface_var grid = Grid(1, 1, patches);
  // The last line stops 0.005 short of the first line's start: the loop closes within the
  // tolerance, so its closing gap counts.
  QORListPtrQORCurve open = Rectangle(Container());
  open[4] = Container()->CreateLine(QORMathPoint(1, 9, 0), QORMathPoint(1, 1.005, 0));
  Scoped<QORLayDownCrvSur> gap{CreateLayDownCrvSur(Container(), nullptr, &open, grid.Ptr())};
  ASSERT_EQ(gap.op->Run(), QORRunOk);
  // The other three joints meet exactly, so the result is the distance from (1, 1.005) to (1, 1).
  EXPECT_NEAR(gap.op->GetGlobalDistance(), 0.005, 1e-9);

  // A line 0.5 above the plane is beyond the tolerance: nothing is laid.
  QORListPtrQORCurve raised;
  raised.Append(Container()->CreateLine(QORMathPoint(1, 1, 0.5), QORMathPoint(9, 1, 0.5)));
  // Counted after the raised line is created, so that line is included and any increase found
  // below comes from the operator.
  const int roots = Container()->GetRootCount();
  Scoped<QORLayDownCrvSur> off{CreateLayDownCrvSur(Container(), nullptr, &raised, grid.Ptr())};
  EXPECT_EQ(off.op->Run(), QORRunNoSolution);
  EXPECT_EQ(off.op->GetNumberOfPCurves(), 0);
  // With nothing laid, the two measures report it differently: the global distance is -1, since 0
  // would mean a perfect join, while the largest distance is 0 with its indices at -1.
  EXPECT_EQ(off.op->GetGlobalDistance(), -1.0);
  int c = 0, iU = 0, iV = 0;
  EXPECT_EQ(off.op->GetLargestDistance(c, iU, iV), 0.0);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(iU, -1);
  EXPECT_EQ(Container()->GetRootCount(), roots);

  // One line of the rectangle raised: the others are laid, the global distance is -1.
  QORListPtrQORCurve partly = Rectangle(Container());
  partly[2] = raised[1];
  Scoped<QORLayDownCrvSur> some{CreateLayDownCrvSur(Container(), nullptr, &partly, grid.Ptr())};
  // A partial result still returns QORRunOk. A caller that needs every curve laid has to look at
  // the global distance, which is -1 as soon as one is left out.
  ASSERT_EQ(some.op->Run(), QORRunOk);
  EXPECT_EQ(some.op->GetNumberOfPCurves(), 3);
  EXPECT_EQ(some.op->GetGlobalDistance(), -1.0);
}

TEST_F(QORLayDownCrvSurTest, CylinderArc_IsAPLineInTheModelersParameters) {
  QORCylinder* cylinder =
      Container()->CreateCylinder(QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0),
                                              QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)),
                                  10.0, 0.0, 20.0, 0.0, kPi / 2);
  ASSERT_NE(cylinder, nullptr);
  QORListPtrQORSurface patches;
  patches.Append(cylinder);
  QORMultiSurface_var grid = Grid(1, 1, patches);
  QORListPtrQORCurve arcs;
  // The arc has the cylinder's radius and angular range and lies at height 5, so it is the
  // iso-curve v = 5 over the whole patch.
  arcs.Append(Container()->CreateCircle(
      10.0, QORMathPlane(QORMathPoint(0, 0, 5), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)),
      0.0, kPi / 2));
  Scoped<QORLayDownCrvSur> layDown{CreateLayDownCrvSur(Container(), nullptr, &arcs, grid.Ptr())};
  ASSERT_EQ(layDown.op->Run(), QORRunOk);
  ASSERT_EQ(layDown.op->GetNumberOfPCurves(), 1);
  QORPLine* line = dynamic_cast<QORPLine*>(layDown.op->GetPCurve(1));
  ASSERT_NE(line, nullptr) << "an iso-curve is straight in (u, v)";
  // Both parameters are lengths: u ends at 10 x pi / 2 = 15.708 rather than at the angle 1.571,
  // and v is the height above the cylinder's base at 0.
  const QORSurParam start = line->GetStartSurParam(), end = line->GetEndSurParam();
  EXPECT_NEAR(start.GetParamU(), 0.0, 1e-9);
  EXPECT_NEAR(start.GetParamV(), 5.0, 1e-9);
  EXPECT_NEAR(end.GetParamU(), 5 * kPi, 1e-7) << "u = radius x angle";
  EXPECT_NEAR(end.GetParamV(), 5.0, 1e-9);
}

// Refusal has two stages. A null container, curve list or grid yields no operator at all;
// arguments that are present but unusable yield an operator whose Run() returns
// QORRunInvalidInput.
TEST_F(QORLayDownCrvSurTest, Refusals) {
  const QORListPtrQORSurface patches = PlanePatches(Container(), 1);
  QORMultiSurface_var grid = Grid(1, 1, patches);
  const QORListPtrQORCurve lines = Rectangle(Container());
  EXPECT_EQ(CreateLayDownCrvSur(nullptr, nullptr, &lines, grid.Ptr()), nullptr);
  EXPECT_EQ(CreateLayDownCrvSur(Container(), nullptr, nullptr, grid.Ptr()), nullptr);
  EXPECT_EQ(CreateLayDownCrvSur(Container(), nullptr, &lines, nullptr), nullptr);

  const QORListPtrQORCurve none;
  QORMultiSurface_var empty = Grid(0, 2, patches);
  QORListPtrQORCurve withNull = lines;
  withNull[2] = nullptr;
  const struct {
    const char* name;
    const QORListPtrQORCurve* curves;
    QORMultiSurface* grid;
  } cases[] = {{"no curve", &none, grid.Ptr()},
               {"a 0 x 2 grid", &lines, empty.Ptr()},
               {"a null curve", &withNull, grid.Ptr()}};
  // The count is compared while the operator still exists, so its later Remove() cannot hide
  // objects left by a failed run.
  const int roots = Container()->GetRootCount();
  for (const auto& c : cases) {
    Scoped<QORLayDownCrvSur> layDown{CreateLayDownCrvSur(Container(), nullptr, c.curves, c.grid)};
    ASSERT_NE(layDown.op, nullptr) << c.name;
    EXPECT_EQ(layDown.op->Run(), QORRunInvalidInput) << c.name;
    EXPECT_EQ(layDown.op->GetNumberOfPCurves(), 0) << c.name;
    EXPECT_EQ(Container()->GetRootCount(), roots) << c.name << ": nothing left behind";
  }
}

TEST_F(QORLayDownCrvSurTest, Projection_WithinTheToleranceOnly) {
  const QORListPtrQORSurface patches = PlanePatches(Container(), 1);
  QORListPtrQORCurve raised;
  raised.Append(Container()->CreateLine(QORMathPoint(1, 1, 0.5), QORMathPoint(9, 1, 0.5)));
  Scoped<QORListOfProjectionCrvSur> projection{
      QORCreateProjection(Container(), nullptr, &raised, &patches, 1, 1, nullptr)};
  ASSERT_NE(projection.op, nullptr);
  EXPECT_EQ(projection.op->GetTolerance(), -1.0);
  projection.op->SetTolerance(1.0);
  ASSERT_EQ(projection.op->Run(), QORRunOk);
  ASSERT_EQ(projection.op->GetNumberOfPCurves(), 1);
  // Starts at -2 because -1 is a value the operator itself reports when there is no result.
  int c = -2, s = -2;
  EXPECT_NEAR(projection.op->GetLargestDistance(c, s), 0.5, 1e-6);
  // The two indices have different bases: the curve counts from 0, the surface is its 1-based
  // position in the list.
  EXPECT_EQ(c, 0);
  EXPECT_EQ(s, 1);
  QORPCurve* pcurve = projection.op->GetPCurve(1);
  EXPECT_EQ(pcurve->GetSupport(), patches[1]);
  const QORCrvLimits limits = pcurve->GetLimits();
  EXPECT_NEAR(limits.GetStart(), 0.0, 1e-9) << "the line's own parameter";
  EXPECT_NEAR(limits.GetEnd(), 8.0, 1e-9);
  // The line starts at x = 1 and is parameterised by length, so t = 4 is x = 5. The p-curve
  // evaluates to the point on the plane, at z = 0 and not at the line's 0.5.
  EXPECT_LT(pcurve->EvalPoint(4.0).DistanceTo(QORMathPoint(5, 1, 0)), 1e-6);

  // The p-curve lists: a null entry gets a list, an existing list is appended to.
  QORListPtrQORPCurve* lists[2] = {nullptr, nullptr};
  // The only p-curve lies on the first surface and goes to lists[0]. An entry that receives
  // nothing stays null, so callers must test each one. The second call returns 1 again although
  // the list then holds 2: the result is not the list's size.
  EXPECT_EQ(projection.op->FillPCurveLists(lists, 2), 1);
  ASSERT_NE(lists[0], nullptr);
  EXPECT_EQ(lists[0]->Size(), 1);
  EXPECT_EQ(lists[1], nullptr);
  EXPECT_EQ(projection.op->FillPCurveLists(lists, 2), 1);
  EXPECT_EQ(lists[0]->Size(), 2);
  EXPECT_EQ(projection.op->FillPCurveLists(nullptr, 2), 0);
  // The list created by the call is the caller's to delete.
  delete lists[0];

  // The same operator runs again with a tolerance below the 0.5 height. The failed run must clear
  // the earlier p-curve and distance, not leave them readable.
  projection.op->SetTolerance(0.1);
  EXPECT_EQ(projection.op->Run(), QORRunNoSolution);
  EXPECT_EQ(projection.op->GetNumberOfPCurves(), 0);
  EXPECT_EQ(projection.op->GetLargestDistance(c, s), 0.0);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(s, -1);

  EXPECT_EQ(QORCreateProjection(Container(), nullptr, nullptr, &patches, 1, 1, nullptr), nullptr);
  // A 2 x 1 grid needs two surfaces and the list has one. As with the lay-down, this is found by
  // Run() and not at creation.
  Scoped<QORListOfProjectionCrvSur> badGrid{
      QORCreateProjection(Container(), nullptr, &raised, &patches, 2, 1, nullptr)};
  ASSERT_NE(badGrid.op, nullptr);
  EXPECT_EQ(badGrid.op->Run(), QORRunInvalidInput) << "fewer surfaces than the grid";
}

TEST_F(QORLayDownCrvSurTest, Projection_OnAGridGivesTheListPositionOfEachPatch) {
  const QORListPtrQORSurface patches = PlanePatches(Container(), 2);
  QORListPtrQORCurve raised;
  // Along v = 7 from u = 1 to 9: patches (0, 1) and (1, 1), list positions 2 and 4.
  raised.Append(Container()->CreateLine(QORMathPoint(1, 7, 0.25), QORMathPoint(9, 7, 0.25)));
  Scoped<QORListOfProjectionCrvSur> projection{
      QORCreateProjection(Container(), nullptr, &raised, &patches, 2, 2, nullptr)};
  ASSERT_EQ(projection.op->Run(), QORRunOk);
  ASSERT_EQ(projection.op->GetNumberOfPCurves(), 2);
  EXPECT_EQ(projection.op->GetSurfaceIndex(1), 2);
  EXPECT_EQ(projection.op->GetSurfaceIndex(2), 4);
  EXPECT_EQ(projection.op->GetPCurve(1)->GetSupport(), patches[2]);
  // The pieces follow one another in the line's parameter, cut at the border (u = 5, t = 4) as
  // precisely as the kernel finds it.
  const double end1 = projection.op->GetPCurve(1)->GetLimits().GetEnd();
  EXPECT_NEAR(end1, 4.0, Container()->GetResolution());
  // Both pieces must take the same cut parameter. An error in locating the border may then shift
  // the cut, but it opens no gap or overlap between them.
  EXPECT_DOUBLE_EQ(projection.op->GetPCurve(2)->GetLimits().GetStart(), end1);
}
