// Split of a shell by a wire on it: the sides kept by each selection, a wire off the faces within
// the tolerance, a wire that divides nothing, faces closed on themselves, and the journal.
#include "QORHybSplit.h"
#include "QORDynMassProperties3D.h"
#include "QORHRXJournalList.h"
#include "QORMathConstants.h"
#include "QOROperatorTestSupport.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <vector>

namespace {

// Cuts one-shell skins with a wire and measures what each selection keeps, mainly by area. Helpers
// build the skin and the wire, run the split with one shared journal data and hand back the run
// code and the body. The kept side depends on the wire's direction and on the face normal
// together, so tests turn one or the other and expect the areas to swap. Wires that divide nothing
// and unusable arguments are told apart by their run codes.
struct XY {
  double x, y;
};

class QORHybSplitTest : public QOROperatorTest {
protected:
  // One data serves all splits of a test, so the journal gathers the steps of each run. The local
  // references are released once the data has been built and adopted.
  QORHybSplitTest() {
    QORSoftwareConfiguration* configuration = NewConfiguration();
    QORHRXJournalList* journal = new QORHRXJournalList(configuration);
    _data = QORTopData_var::Adopt(new QORTopData(configuration, journal));
    journal->Release();
    configuration->Release();
  }
  void TearDown() override {
    // As a member the data would otherwise live until the fixture is destroyed, which is after the
    // base class has torn down. Resetting it first keeps that order right.
    _data.Reset();
    QOROperatorTest::TearDown();
  }

  // A shell body of the plane patch [low, high]^2 on z = 0, reversed when asked.
  QORBody* Skin(double low, double high, bool reversed = false) {
    TopoDS_Shape face = BRepBuilderAPI_MakeFace(gp_Pln(), low, high, low, high).Face();
    // Reversing changes the orientation only: the patch stays in place, but its normal turns from
    // +z to -z, and left and right of a wire change places.
    if (reversed)
      face.Reverse();
    return Body(ShellOf(face));
  }
  static TopoDS_Shell ShellOf(const TopoDS_Shape& face) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    return shell;
  }
  // A wire body through the points at height z, closed when asked.
  QORBody* Polygon(const std::vector<XY>& points, double z, bool closed = true) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const XY& p : points)
      polygon.Add(gp_Pnt(p.x, p.y, z));
    // Closing adds the edge from the last point back to the first. Four points give four edges
    // when closed and three when open.
    if (closed)
      polygon.Close();
    return Body(polygon.Wire());
  }
  static std::vector<XY> Square(double low, double high, bool counterClockwise = true) {
    std::vector<XY> square{{low, low}, {high, low}, {high, high}, {low, high}};
    // Reversing the list gives (low, high), (high, high), (high, low), (low, low), the same square
    // run clockwise seen from +z.
    if (!counterClockwise)
      std::reverse(square.begin(), square.end());
    return square;
  }
  // Runs the split; the run code, and the result through result (null without one).
  int Split(QORBody* shell, QORBody* wire, int selection, QORBody*& result, int extrapolation = 0) {
    QORHybSplit* split =
        QORCreateTopSplitShell(Container(), _data.Ptr(), shell, wire, selection, extrapolation);
    EXPECT_NE(split, nullptr);
    if (!split)
      return -1;
    // The result is fetched before the operator is removed, and callers go on using the body after
    // that. A run that fails overwrites the caller's pointer with null; a failed creation returns
    // -1 and leaves the pointer as it was.
    const int code = split->Run();
    result = split->GetResult();
    split->Remove();
    return code;
  }
  static double AreaOf(QORBody* body) {
    QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, body);
    const double area = properties->GetArea();
    properties->Remove();
    return area;
  }
  static bool IsValid(QORBody* body) {
    // Only the first shell is examined, so this speaks for the whole body only when it has a
    // single domain.
    return BRepCheck_Analyzer(QORShapeOf(body->GetDomain(1))).IsValid();
  }
  QORHRXJournalList* Journal() const { return _data->GetJournal(); }

private:
  QORTopData_var _data;
};

struct SideCase {
  const char* name;
  bool reversedFace;
  double wireHeight;
  double areas[4]; // per selection 1 to 4
};

} // namespace

TEST_F(QORHybSplitTest, Selections_KeepTheSidesOfACounterClockwiseSquare) {
  // The skin has area 100 and the square 6 * 6 = 36, which leaves 64 around it. The inside lies
  // left of a counter-clockwise wire, so selections 2 and 3 keep 36 and selections 1 and 4 keep
  // 64. On the reversed face the inside is on the right and all four values swap.
  const SideCase cases[] = {
      {"on the plane", false, 0.0, {64.0, 36.0, 36.0, 64.0}},
      {"0.005 above the plane, within the join tolerance", false, 0.005, {64.0, 36.0, 36.0, 64.0}},
      {"face reversed on the plane: the square turns clockwise about its normal",
       true,
       0.0,
       {36.0, 64.0, 64.0, 36.0}},
  };
  for (const SideCase& c : cases) {
    for (int selection = 1; selection <= 4; ++selection) {
      SCOPED_TRACE(testing::Message() << c.name << ", selection " << selection);
      // A new skin is made for each selection because the journal is shared. With one skin, images
      // from earlier rounds would be counted along with the present ones.
      QORBody* skin = Skin(0.0, 10.0, c.reversedFace);
      QORBody* wire = Polygon(Square(2.0, 8.0), c.wireHeight);
      QORBody* result = nullptr;
      ASSERT_EQ(Split(skin, wire, selection, result), QORRunOk);
      ASSERT_NE(result, nullptr);
      EXPECT_NEAR(AreaOf(result), c.areas[selection - 1], 1e-6);
      EXPECT_EQ(result->GetNumberOfDomains(), 1) << "one shell of the kept pieces";
      EXPECT_TRUE(IsValid(result));

      // The input face is journaled with every kept piece.
      QORListPtrQORCell input, pieces, images;
      ASSERT_EQ(skin->GetCells(2, input), 1);
      const int count = result->GetCells(2, pieces);
      // The number of images must equal the number of pieces, and each image must be among them.
      // Together this rules out both a missing entry and one that leads to a dropped piece.
      ASSERT_EQ(Journal()->FindLasts(input[1], images), count);
      for (int i = 1; i <= images.Size(); ++i)
        EXPECT_NE(pieces.Locate(images[i]), 0);
    }
  }
}

TEST_F(QORHybSplitTest, Hole_ClockwiseKeepsTheMaterialAroundIt) {
  QORBody* face = Skin(2.0, 8.0);
  QORBody* hole = Polygon(Square(4.0, 6.0, /*counterClockwise=*/false), 0.0);
  QORBody* result = nullptr;
  ASSERT_EQ(Split(face, hole, QORHybSelectLeft, result), QORRunOk);
  // The patch has area 36 and the hole 4. Left of a clockwise wire is the outside, so 36 - 4 = 32
  // is kept, and the other side is the hole's own 4.
  EXPECT_NEAR(AreaOf(result), 32.0, 1e-6);
  ASSERT_EQ(Split(face, hole, QORHybSelectRight, result), QORRunOk);
  EXPECT_NEAR(AreaOf(result), 4.0, 1e-6);
}

TEST_F(QORHybSplitTest, FreeBoundary_DividesNothing) {
  // The outer loop of an untrimmed face runs along the patch's own border.
  QORBody* skin = Skin(0.0, 10.0);
  QORBody* wire = Polygon(Square(0.0, 10.0), 0.0);
  QORBody* result = nullptr;
  // The whole patch lies left of its own counter-clockwise border, so that side is all 100. To the
  // right there is no face at all, which is a missing solution and not an empty body.
  ASSERT_EQ(Split(skin, wire, QORHybSelectLeft, result), QORRunOk);
  EXPECT_NEAR(AreaOf(result), 100.0, 1e-6);
  EXPECT_EQ(Split(skin, wire, QORHybSelectRight, result), QORRunNoSolution);
  EXPECT_EQ(result, nullptr);
}

TEST_F(QORHybSplitTest, OpenWireEndingInsideTheSkin_NoSolution) {
  QORBody* skin = Skin(0.0, 10.0);
  // The wire enters across the border at x = 0 and stops at (5, 5). The face stays connected
  // around that end, so no selection has a side to keep.
  QORBody* wire = Polygon({{-1.0, 5.0}, {5.0, 5.0}}, 0.0, /*closed=*/false);
  for (int selection = 1; selection <= 4; ++selection) {
    QORBody* result = nullptr;
    EXPECT_EQ(Split(skin, wire, selection, result), QORRunNoSolution) << selection;
    EXPECT_EQ(result, nullptr);
  }
}

TEST_F(QORHybSplitTest, OpenWireFromBorderToBorder_CutsInTwo) {
  QORBody* skin = Skin(0.0, 10.0);
  QORBody* wire = Polygon({{0.0, 3.0}, {10.0, 3.0}}, 0.0, /*closed=*/false);
  QORBody* result = nullptr;
  ASSERT_EQ(Split(skin, wire, QORHybSelectLeft, result), QORRunOk);
  // The wire at y = 3 leaves a strip of 10 * 7 = 70 above and one of 10 * 3 = 30 below.
  EXPECT_NEAR(AreaOf(result), 70.0, 1e-6) << "left of a wire running along +x is y > 3";
  ASSERT_EQ(Split(skin, wire, QORHybSelectRight, result), QORRunOk);
  EXPECT_NEAR(AreaOf(result), 30.0, 1e-6);
}

TEST_F(QORHybSplitTest, FullTurnCylinder_CutByACircleIntoTwoBands) {
  // Radius 2, height 5, one face closed on itself along its seam; the circle at height 2 runs
  // counter-clockwise about z, so with the outward normal its left is upwards.
  Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(), 2.0);
  // The face spans a full turn in the first parameter and 0 to 5 in the second, so one seam edge
  // bounds it on both sides. The circle crosses that seam, and each band must again be closed
  // along its part of it.
  QORBody* skin =
      Body(ShellOf(BRepBuilderAPI_MakeFace(cylinder, 0.0, 2.0 * QORPI, 0.0, 5.0, 1e-7).Face()));
  const gp_Circ circle(gp_Ax2(gp_Pnt(0.0, 0.0, 2.0), gp_Dir(0.0, 0.0, 1.0)), 2.0);
  QORBody* wire = Body(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
  QORBody* upper = nullptr;
  QORBody* lower = nullptr;
  ASSERT_EQ(Split(skin, wire, QORHybSelectLeft, upper), QORRunOk);
  ASSERT_EQ(Split(skin, wire, QORHybSelectRight, lower), QORRunOk);
  // The circumference is 4 pi. The band from 2 to 5 has area 12 pi and the one from 0 to 2 has 8
  // pi, together the 20 pi of the skin.
  EXPECT_NEAR(AreaOf(upper), 2.0 * QORPI * 2.0 * 3.0, 1e-6);
  EXPECT_NEAR(AreaOf(lower), 2.0 * QORPI * 2.0 * 2.0, 1e-6);
  // An area can be right while the seam or the wires of a band are broken, so the topology is
  // checked as well.
  EXPECT_TRUE(IsValid(upper));
  EXPECT_TRUE(IsValid(lower));
}

TEST_F(QORHybSplitTest, InvalidInputs) {
  QORBody* skin = Skin(0.0, 10.0);
  QORBody* wire = Polygon(Square(2.0, 8.0), 0.0);
  EXPECT_EQ(QORCreateTopSplitShell(Container(), nullptr, nullptr, wire, 1, 0), nullptr);
  EXPECT_EQ(QORCreateTopSplitShell(Container(), nullptr, skin, nullptr, 1, 0), nullptr);
  EXPECT_EQ(QORCreateTopSplitShell(nullptr, nullptr, skin, wire, 1, 0), nullptr);
  QORBody* result = nullptr;
  // The values 0 and 5 lie just outside the range 1 to 4. Unlike a null body, a bad selection does
  // not stop the creation; the run reports it.
  EXPECT_EQ(Split(skin, wire, 0, result), QORRunInvalidInput);
  EXPECT_EQ(Split(skin, wire, 5, result), QORRunInvalidInput);
  EXPECT_EQ(Split(skin, wire, 1, result, /*extrapolation=*/1), QORRunInvalidInput);
  EXPECT_EQ(Split(wire, wire, 1, result), QORRunInvalidInput) << "no face to cut";
  EXPECT_EQ(result, nullptr);
}
