// Topology of the exchange model as importers walk it: the builders' cube shell, rectangular and
// cylindrical faces, edges, loops, shells, volumes, bodies, wires, groups; lists the caller owns
// and reference counts that return to zero.
#include "QORExchangeModelTestSupport.h"

#include "QORExchangeInterfaces.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCloudPolygon.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelGroup.h"
#include "QORExchangeModelJoinedShell.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPCircle.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelSphere.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVolume.h"
#include "QORExchangeModelWire.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORRawCollint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace {

using Vec = QORMathVector;
// Serves two purposes below: as bad input that the setters and builders must refuse, and as a
// preset of output buffers, where a value that was never written then fails its comparison.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Holds the model the tests build in and the live-object check. Members are constructed in
// declaration order and destroyed in reverse, so _live exists before _model is made and still
// exists while _model is torn down; swapping the two declarations would reverse that.
class QORExchangeModelTopologyTest : public ::testing::Test {
protected:
  // Runs after the test body has returned, so its local handles and lists are already gone, but
  // before the fixture's members are destroyed: _model is still there when the balance is checked.
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
  QORExchangeModel _model;
};

// Gives -1 when the element does not answer the property interface or leaves the id unwritten. The
// failures inside are non-fatal because the ASSERT macros need a function returning void; a second
// -1 would also fail the uniqueness checks of the callers.
int IdOf(QORBaseUnknown* element) {
  int id = -1;
  QORIExchangeProperty_var property(element);
  EXPECT_FALSE(property.IsNull());
  if (property) {
    EXPECT_EQ(property->GetId(&id), S_OK);
  }
  return id;
}

// The 3D point of an edge use's start (its edge's start or end vertex, by orientation), read
// through the interfaces.
QORMathPoint UseStart(const QORIExchangeEdgeUse_var& use) {
  // Orientation 0 means the use runs along its edge, so it starts at the edge's start vertex; with
  // any other value it starts at the end vertex. The edge and the vertex are dereferenced
  // unchecked, so the use must have both.
  QORIExchangeEdge_var edge = use->GetEdge();
  QORIExchangeVertex_var vertex =
      use->GetOrientation() == 0 ? edge->GetStartVertex() : edge->GetEndVertex();
  // If GetPoint fails, the returned point is NaN in each coordinate and the caller's comparison
  // fails too, instead of matching a point at the origin by chance.
  double p[3] = {kNaN, kNaN, kNaN};
  EXPECT_EQ(vertex->GetPoint(p), S_OK);
  return QORMathPoint(p[0], p[1], p[2]);
}

} // namespace

// Walks shell, faces, loops, uses, edges and vertices through the interfaces. Ids and uses are
// collected on the way down and counted after the walk, because sharing shows only once the six
// faces have been seen.
TEST_F(QORExchangeModelTopologyTest, Cube_SixFacesTwelveSharedEdgesUsedTwiceEachWay) {
  // Side 2 from the corner (1, 2, 3): the centre is (2, 3, 4) and the area 6 x 4 = 24. Three
  // different corner coordinates make a swapped axis show.
  auto element = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(1, 2, 3), 2.0);
  ASSERT_TRUE(element);
  QORIExchangeShell_var shell(element.Ptr());
  QORRawCollint* orientations = nullptr;
  // The orientations become available through EnumFaces. Asked earlier, the shell answers S_FALSE
  // and leaves the pointer null, so a caller has to keep this order of calls.
  EXPECT_EQ(shell->GetFacesOrientations(orientations), S_FALSE) << "before EnumFaces";
  EXPECT_EQ(orientations, nullptr);
  // The lists from the Enum calls belong to the caller, hence the unique_ptr. The orientations
  // list is read below through its plain pointer and is not deleted here.
  std::unique_ptr<QORListValQORIExchangeFace_var> faces(shell->EnumFaces());
  ASSERT_TRUE(faces);
  ASSERT_EQ(faces->Size(), 6);
  ASSERT_EQ(shell->GetFacesOrientations(orientations), S_OK);
  ASSERT_NE(orientations, nullptr);
  ASSERT_EQ(orientations->Size(), 6);
  // These two use the status as a yes or no: S_OK says yes, E_FAIL says no and is not an error
  // here.
  EXPECT_EQ(shell->IsClosed(), S_OK);
  EXPECT_EQ(shell->IsReversed(), E_FAIL);

  // One set for elements of different kinds, so an id shared by, say, a face and a loop is caught.
  // It ends with 6 faces, 6 surfaces, 6 loops, 24 uses, 8 vertices and 12 edges, 62 ids.
  std::set<int> ids;
  std::map<int, std::vector<int>> usesByEdge; // edge id -> orientations of its uses
  std::set<int> vertexIds;
  // The model's lists count from 1, so the loops run from 1 up to and including the size.
  for (int f = 1; f <= 6; ++f) {
    SCOPED_TRACE(testing::Message() << "face " << f);
    QORIExchangeFace_var face = (*faces)[f];
    EXPECT_EQ((*orientations)[f], 1);
    EXPECT_EQ(face->IsParamReversed(), 0);
    // The second member of insert's result is false when the id was already in the set, which
    // makes each insertion a uniqueness check.
    EXPECT_TRUE(ids.insert(IdOf(face)).second);
    QORIExchangeSurface_var surface = face->GetSurface();
    QORIExchangePlane_var plane(surface);
    ASSERT_FALSE(plane.IsNull());
    EXPECT_TRUE(ids.insert(IdOf(surface)).second);
    double origin[3], normal[3];
    ASSERT_EQ(plane->GetPlaneData(origin, normal, nullptr), S_OK);
    // Outward: the normal points from the cube's centre towards the face's plane.
    const Vec toFace(origin[0] - 2, origin[1] - 3, origin[2] - 4);
    // The dot product is the signed distance from the centre to the face's plane, whichever point
    // of the plane is its origin: half the side, so 1 for an outward normal and -1 for an inward
    // one. The bound 0.9 separates the two.
    EXPECT_GT(toFace * Vec(normal[0], normal[1], normal[2]), 0.9);
    double area = 0;
    ASSERT_EQ(face->GetGeometricProperties(area), S_OK);
    EXPECT_NEAR(area, 4.0, 1e-12);

    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
    ASSERT_TRUE(loops);
    ASSERT_EQ(loops->Size(), 1);
    QORIExchangeLoop_var loop = (*loops)[1];
    short outer = 0;
    ASSERT_EQ(loop->IsOuterLoop(&outer), S_OK);
    EXPECT_EQ(outer, 1);
    EXPECT_TRUE(ids.insert(IdOf(loop)).second);
    std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses(loop->EnumEdgesUses());
    std::unique_ptr<QORListValQORIExchangeEdge_var> edges(loop->EnumEdges());
    ASSERT_TRUE(uses);
    ASSERT_TRUE(edges);
    ASSERT_EQ(uses->Size(), 4);
    ASSERT_EQ(edges->Size(), 4);
    // The outer loop runs counter-clockwise in (u, v): positive shoelace area of its corners.
    double shoelace = 0;
    // Each straight side from a to b adds a cross product. Taken from a corner at (0, 0), the
    // sides of a square of side 2 give 0, 4, 4 and 0; half of that sum is 4. A clockwise loop
    // would give -4.
    for (int i = 1; i <= 4; ++i) {
      double a[2], b[2];
      ASSERT_EQ((*uses)[i]->GetEndPoints(a, b), S_OK);
      shoelace += a[0] * b[1] - b[0] * a[1];
    }
    EXPECT_NEAR(0.5 * shoelace, 4.0, 1e-12);
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(testing::Message() << "use " << i);
      QORIExchangeEdgeUse_var use = (*uses)[i];
      // Wraps the 1-based index: 1 is followed by 2, 3 by 4, and 4 by 1 again.
      QORIExchangeEdgeUse_var next = (*uses)[i % 4 + 1];
      EXPECT_TRUE(ids.insert(IdOf(use)).second);
      QORIExchangeEdge_var edge = use->GetEdge();
      // Compares the objects behind the two handles, so this holds only if both lists lead to the
      // very same edge, not to an equal one.
      EXPECT_EQ(edge.GetImpl(), (*edges)[i].GetImpl()) << "EnumEdges follows the uses";
      // Keyed by edge id across the faces, so the two uses of a shared edge meet in one entry even
      // though they come from different loops.
      usesByEdge[IdOf(edge)].push_back(use->GetOrientation());
      // Inserted without a uniqueness check, since neighbouring faces and edges repeat their
      // vertices: 48 insertions shrink to the cube's 8 corners.
      vertexIds.insert(IdOf(edge->GetStartVertex()));
      vertexIds.insert(IdOf(edge->GetEndVertex()));

      // Closed in 3D: this use ends where the next starts.
      const QORMathPoint end = UseStart(next);
      QORIExchangeVertex_var endVertex =
          use->GetOrientation() == 0 ? edge->GetEndVertex() : edge->GetStartVertex();
      double p[3];
      ASSERT_EQ(endVertex->GetPoint(p), S_OK);
      QORExpectNear(end, p);

      // Closed in (u, v), and the p-curve's ends map onto the vertices through the plane.
      double a[2], b[2], nextStart[2], nextEnd[2];
      ASSERT_EQ(use->GetEndPoints(a, b), S_OK);
      ASSERT_EQ(next->GetEndPoints(nextStart, nextEnd), S_OK);
      EXPECT_NEAR(b[0], nextStart[0], 1e-12);
      EXPECT_NEAR(b[1], nextStart[1], 1e-12);
      // Two (u, v) pairs go in and two 3D points come out, packed one after the other: the start
      // in points[0] to points[2], the end from points + 3.
      double uvs[4] = {a[0], a[1], b[0], b[1]}, points[6];
      ASSERT_EQ(surface->GetPointAtParam(2, uvs, points), S_OK);
      QORExpectNear(UseStart(use), points);
      QORExpectNear(end, points + 3);

      // The p-curve lies on the face's plane and follows the use's extents.
      QORIExchangePCurve_var pcurve = use->GetPCurve();
      ASSERT_FALSE(pcurve.IsNull());
      // The p-curve's parameters mean something only on the surface it was made for, so its
      // support must be the face's own surface object.
      EXPECT_EQ(pcurve->GetSupport().GetImpl(), surface.GetImpl());
      double start = 0, stop = 0, limits[2];
      ASSERT_EQ(use->GetParamExtents(&start, &stop), S_OK);
      ASSERT_EQ(edge->GetLimitsOnCv(limits), S_OK);
      // A use against its edge runs from the high limit down to the low one. The comparison is
      // exact because the extents should be the edge's limits themselves, not values computed
      // anew.
      EXPECT_EQ(start, use->GetOrientation() == 0 ? limits[0] : limits[1]);
      EXPECT_EQ(stop, use->GetOrientation() == 0 ? limits[1] : limits[0]);
      double length = 0;
      ASSERT_EQ(edge->GetGeometricProperties(length), S_OK);
      EXPECT_NEAR(length, 2.0, 1e-12);
    }
  }
  // 6 faces with 4 uses each make 24 uses, and two per edge leave 12 edges. Unshared edges would
  // give 24 entries here.
  ASSERT_EQ(usesByEdge.size(), 12u) << "twelve distinct edges";
  for (const auto& entry : usesByEdge) {
    ASSERT_EQ(entry.second.size(), 2u) << "edge " << entry.first;
    // The faces all have orientation 1, so in a consistently oriented closed shell the two
    // neighbours run along their common edge in opposite directions.
    EXPECT_NE(entry.second[0], entry.second[1]) << "edge " << entry.first << " used once each way";
  }
  EXPECT_EQ(vertexIds.size(), 8u);
  // Joined to the common set after the walk, when repeated visits have collapsed; inserting them
  // inside the loop would have failed on the first shared corner.
  for (int id : vertexIds)
    EXPECT_TRUE(ids.insert(id).second) << "vertex ids are unique among all";
  for (const auto& entry : usesByEdge)
    EXPECT_TRUE(ids.insert(entry.first).second) << "edge ids are unique among all";

  double centre[3], area = 0;
  // The centre is that of the surface area; by symmetry it falls on the cube's own centre.
  ASSERT_EQ(shell->GetGeometricProperties(centre, area), S_OK);
  EXPECT_NEAR(area, 24.0, 1e-10);
  QORExpectNear(QORMathPoint(2, 3, 4), centre);
}

// A 3 x 2 grid of unit squares: shared vertices and edges, every inner edge used once each way,
// border edges once, each square on a plane of its own with a counter-clockwise loop.
TEST_F(QORExchangeModelTopologyTest, GridShell_SharedEdgesUsedOnceEachWay) {
  // Three columns and two rows give 4 x 3 = 12 vertices and 17 edges, of which 10 lie on the
  // border. The uses add up: 7 inner edges twice and 10 border edges once make 24, four for each
  // of the 6 squares.
  auto element = QORExchangeModelBuilder::MakeGridShell(_model, 3, 2, QORMathPoint(10, 0, 5));
  ASSERT_TRUE(element);
  QORIExchangeShell_var shell(element.Ptr());
  std::unique_ptr<QORListValQORIExchangeFace_var> faces(shell->EnumFaces());
  ASSERT_TRUE(faces);
  ASSERT_EQ(faces->Size(), 6);
  // The border edges have one face each, so the shell must answer that it is not closed.
  EXPECT_EQ(shell->IsClosed(), E_FAIL);
  std::map<int, std::vector<int>> usesByEdge;
  std::set<int> vertexIds, surfaceIds;
  for (int f = 1; f <= 6; ++f) {
    SCOPED_TRACE(testing::Message() << "face " << f);
    QORIExchangeFace_var face = (*faces)[f];
    EXPECT_TRUE(surfaceIds.insert(IdOf(face->GetSurface())).second) << "a plane of its own";
    double area = 0;
    ASSERT_EQ(face->GetGeometricProperties(area), S_OK);
    EXPECT_NEAR(area, 1.0, 1e-12);
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
    ASSERT_TRUE(loops && loops->Size() == 1);
    std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses((*loops)[1]->EnumEdgesUses());
    ASSERT_TRUE(uses && uses->Size() == 4);
    // Square f sits at column (f - 1) % 3, row (f - 1) / 3; its loop starts at its lower corner.
    const QORMathPoint corner(10 + (f - 1) % 3, (f - 1) / 3, 5);
    // For f = 5 the column is 4 % 3 = 1 and the row 4 / 3 = 1, so the loop has to start at (11, 1,
    // 5).
    EXPECT_LT(corner.DistanceTo(UseStart((*uses)[1])), 1e-12);
    for (int i = 1; i <= 4; ++i) {
      QORIExchangeEdgeUse_var use = (*uses)[i];
      QORIExchangeEdge_var edge = use->GetEdge();
      // As with the cube, uses are gathered by edge id; here an entry with a single use marks a
      // border edge.
      usesByEdge[IdOf(edge)].push_back(use->GetOrientation());
      vertexIds.insert(IdOf(edge->GetStartVertex()));
      vertexIds.insert(IdOf(edge->GetEndVertex()));
      // Closed in 3D: each use ends where the next starts.
      QORIExchangeVertex_var end =
          use->GetOrientation() == 0 ? edge->GetEndVertex() : edge->GetStartVertex();
      double p[3];
      ASSERT_EQ(end->GetPoint(p), S_OK);
      QORExpectNear(UseStart((*uses)[i % 4 + 1]), p);
    }
  }
  EXPECT_EQ(vertexIds.size(), 12u);
  ASSERT_EQ(usesByEdge.size(), 17u) << "3 x 3 along x and 2 x 4 along y";
  int inner = 0;
  for (const auto& entry : usesByEdge) {
    // A border edge has no second use to compare with, so it is left out of the inner count.
    if (entry.second.size() == 1)
      continue;
    ASSERT_EQ(entry.second.size(), 2u);
    EXPECT_NE(entry.second[0], entry.second[1]) << "edge " << entry.first << " once each way";
    ++inner;
  }
  EXPECT_EQ(inner, 7) << "3 along x and 4 along y inside";
  // A count of zero or less in either direction yields a null handle instead of an empty shell.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeGridShell(_model, 0, 2));
  EXPECT_FALSE(QORExchangeModelBuilder::MakeGridShell(_model, 2, -1));
}

// Side 3 from (-1, 0, 2): volume 27, area 6 x 9 = 54 and centre (0.5, 1.5, 3.5). The figures are
// asked first of the volume and then of the body that holds it.
TEST_F(QORExchangeModelTopologyTest, SolidCube_HasVolumeCentreAndArea) {
  auto shell = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(-1, 0, 2), 3.0);
  auto body = QORExchangeModelBuilder::MakeBody(_model, shell, true);
  ASSERT_TRUE(body);
  QORIExchangeBody_var bodyView(body.Ptr());
  std::unique_ptr<QORListValQORIExchangeVolume_var> volumes(bodyView->EnumVolumes());
  std::unique_ptr<QORListValQORIExchangeShell_var> shells(bodyView->EnumShells());
  ASSERT_TRUE(volumes && shells);
  ASSERT_EQ(volumes->Size(), 1);
  // EnumShells of the body lists the shells it holds directly. The one bounding the volume is
  // reached through the volume, so an importer that walks both lists does not meet it twice.
  EXPECT_EQ(shells->Size(), 0) << "the shell bounds the volume";
  double centre[3], volume = 0, area = 0;
  ASSERT_EQ((*volumes)[1]->GetGeometricProperties(centre, volume, area), S_OK);
  EXPECT_NEAR(volume, 27.0, 1e-9);
  EXPECT_NEAR(area, 54.0, 1e-9);
  QORExpectNear(QORMathPoint(0.5, 1.5, 3.5), centre);
  std::unique_ptr<QORListValQORIExchangeShell_var> bounding((*volumes)[1]->EnumShells());
  ASSERT_TRUE(bounding);
  // The volume refers to the shell it was built from; no copy is made.
  EXPECT_EQ((*bounding)[1].GetImpl(), shell.Ptr());
  ASSERT_EQ(bodyView->GetGeometricProperties(centre, volume, area), S_OK);
  EXPECT_NEAR(volume, 27.0, 1e-9);

  // Turning every face inwards makes the volume negative: no properties.
  auto inside = _model.Make<QORExchangeModelShell>();
  // The faces themselves are shared with the first shell. The orientation belongs to the new
  // shell's entry, so the original cube stays as it was.
  for (int i = 1; i <= shell->FaceCount(); ++i)
    inside->AddFace(shell->Face(i), -1);
  auto hollow = _model.Make<QORExchangeModelVolume>();
  hollow->AddShell(inside);
  EXPECT_EQ(QORIExchangeVolume_var(hollow.Ptr())->GetGeometricProperties(centre, volume, area),
            E_FAIL);
  // A volume without shells answers EnumShells with a null pointer, unlike a body, whose lists
  // come back empty. Callers must test the pointer before reading the size.
  auto empty = _model.Make<QORExchangeModelVolume>();
  EXPECT_EQ(QORIExchangeVolume_var(empty.Ptr())->EnumShells(), nullptr) << "no shell to give";
}

// The closed shells the builders make, each placed off the origin and (cylinder, sphere) about a
// slanted axis: the divergence theorem gives the solid's exact volume, area and centre.
TEST_F(QORExchangeModelTopologyTest, ClosedShells_EncloseTheirSolidsVolume) {
  // (1, 2, 2) has length 3, so the factor 1/3 makes it a unit vector. The cylinder's reference
  // direction (0, 1, -1) is perpendicular to it: 0 + 2 - 2 = 0.
  const QORMathVector axis = Vec(1, 2, 2) * (1.0 / 3.0);
  // The expected values follow from the sizes. The cylinder with r = 2 and h = 5 has volume 4 x 5
  // = 20 pi, area 20 pi + 8 pi = 28 pi and its centre 2.5 up the axis. The sphere with r = 1.5 has
  // volume 4/3 x 3.375 = 4.5 pi and area 4 x 2.25 = 9 pi.
  struct Case {
    const char* name;
    // Each case keeps a handle, so the shells are still there after the loop, when the cylinder's
    // faces are used again for the cup.
    QOR_var<QORExchangeModelShell> shell;
    double volume, area;
    QORMathPoint centre;
  };
  const Case cases[] = {
      {"cube", QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(-1, 0, 2), 3.0), 27.0,
       54.0, QORMathPoint(0.5, 1.5, 3.5)},
      {"cylinder",
       QORExchangeModelBuilder::MakeCylinderShell(_model, QORMathPoint(1, -2, 3), axis,
                                                  Vec(0, 1, -1), 2.0, 5.0),
       20.0 * QORPI, 28.0 * QORPI, QORMathPoint(1, -2, 3) + axis * 2.5},
      {"sphere",
       QORExchangeModelBuilder::MakeSphereShell(_model, QORMathPoint(4, 1, -2), axis, Vec(1, 0, 0),
                                                1.5),
       4.5 * QORPI, 9.0 * QORPI, QORMathPoint(4, 1, -2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.shell);
    EXPECT_TRUE(c.shell->Closed());
    double volume = 0.0;
    ASSERT_TRUE(c.shell->EnclosedVolume(volume));
    // The tolerance is relative to the expected volume, so solids of different size are held to
    // the same precision.
    EXPECT_NEAR(volume, c.volume, 1e-9 * c.volume);
    // The same solid through a volume bounded by the shell, and its shell's area.
    auto solid = _model.Make<QORExchangeModelVolume>();
    solid->AddShell(c.shell);
    double area = 0.0;
    QORMathVector centre;
    // Properties gives the centre as a vector, while the expected one is a point; the array below
    // brings it into the form QORExpectNear reads.
    ASSERT_TRUE(solid->Properties(volume, centre, area));
    EXPECT_NEAR(volume, c.volume, 1e-9 * c.volume);
    EXPECT_NEAR(area, c.area, 1e-9 * c.area);
    const double at[3] = {centre.GetX(), centre.GetY(), centre.GetZ()};
    QORExpectNear(c.centre, at, 1e-9);

    // Every face turned inwards: the same volume, negative.
    auto inside = _model.Make<QORExchangeModelShell>();
    // Negates each face's orientation instead of passing -1, so a face that was already used
    // against its normal is flipped as well. This gives the right result whatever orientations the
    // builder chose.
    for (int i = 1; i <= c.shell->FaceCount(); ++i)
      inside->AddFace(c.shell->Face(i), -c.shell->Orientation(i));
    // The new shell is told whether it is closed in the words of the original, since the faces are
    // the same and only their directions differ.
    inside->SetClosed(c.shell->Closed());
    // The shell reports a signed volume and succeeds, which lets a caller tell inward faces from
    // outward ones.
    ASSERT_TRUE(inside->EnclosedVolume(volume));
    EXPECT_NEAR(volume, -c.volume, 1e-9 * c.volume);
  }

  // A shell with a face left out encloses nothing; its volume is not made up.
  auto cup = _model.Make<QORExchangeModelShell>();
  const Case& cylinder = cases[1];
  // The strict comparison stops one face early, so the last face of the cylinder is the one left
  // out.
  for (int i = 1; i < cylinder.shell->FaceCount(); ++i)
    cup->AddFace(cylinder.shell->Face(i), cylinder.shell->Orientation(i));
  // The preset -1 must still be there after the refusal: a failing EnclosedVolume does not touch
  // its output.
  double volume = -1.0;
  EXPECT_FALSE(cup->Closed());
  EXPECT_FALSE(cup->EnclosedVolume(volume));
  EXPECT_EQ(volume, -1.0);
}

// The normal (0, 1, 1) is deliberately not of unit length; an area of 3 x 2 = 6 shows that its
// length does not scale the face.
TEST_F(QORExchangeModelTopologyTest, RectangularFace_LoopAndArea) {
  auto face = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 5),
                                                           Vec(0, 1, 1), Vec(1, 0, 0), 3.0, 2.0);
  ASSERT_TRUE(face);
  double area = 0;
  ASSERT_EQ(QORIExchangeFace_var(face.Ptr())->GetGeometricProperties(area), S_OK);
  EXPECT_NEAR(area, 6.0, 1e-12);
  // A plain pointer into the face: the handle named face must stay alive while the loop is read.
  auto* loop = face->Loop(1);
  ASSERT_EQ(loop->Count(), 4);
  // Compares vertex objects rather than coordinates. Two vertices at the same place would look
  // joined but leave the edges without a common vertex. At i = 4 the index wraps to 1 and closes
  // the ring.
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(loop->Use(i)->Edge()->EndVertex(), loop->Use(i % 4 + 1)->Edge()->StartVertex())
        << "edges chain head to tail";
  // NaN is listed beside zero and the negative size because every ordered comparison with it is
  // false, so a check written as size <= 0 would let it through.
  for (double bad : {0.0, -1.0, kNaN})
    EXPECT_FALSE(QORExchangeModelBuilder::MakeRectangularFace(
        _model, QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), bad, 1.0));
  // With x along the normal no x direction remains in the plane, so the face cannot get its axes.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                            Vec(0, 0, 1), Vec(0, 0, 1), 1.0, 1.0))
      << "an x direction along the normal";
}

// A full turn needs a seam, where the surface meets itself; a partial turn has two separate
// straight sides. The test compares the loops of both forms and then the refused angle ranges.
TEST_F(QORExchangeModelTopologyTest, CylinderFace_FullTurnWithSeamAndPartialTurn) {
  const double r = 2.0, h = 3.0;
  auto full = QORExchangeModelBuilder::MakeCylinderFace(_model, QORMathPoint(1, 0, 0), Vec(0, 0, 1),
                                                        Vec(1, 0, 0), r, h);
  ASSERT_TRUE(full);
  QORIExchangeFace_var face(full.Ptr());
  double area = 0;
  ASSERT_EQ(face->GetGeometricProperties(area), S_OK);
  // 2 pi x 2 x 3 = 12 pi.
  EXPECT_NEAR(area, QOR2PI * r * h, 1e-9);
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
  std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses((*loops)[1]->EnumEdgesUses());
  ASSERT_EQ(uses->Size(), 4);
  // Bottom circle, seam up, top circle back, seam down: the seam is one edge used both ways.
  QORIExchangeEdge_var up = (*uses)[2]->GetEdge(), down = (*uses)[4]->GetEdge();
  // Both uses lead to one edge object, and their orientations must differ: one goes up the seam,
  // the other comes down.
  EXPECT_EQ(up.GetImpl(), down.GetImpl());
  EXPECT_NE((*uses)[2]->GetOrientation(), (*uses)[4]->GetOrientation());
  QORIExchangeEdge_var bottom = (*uses)[1]->GetEdge();
  EXPECT_EQ(bottom->GetStartVertex().GetImpl(), bottom->GetEndVertex().GetImpl())
      << "a closed circle edge";
  // Preset to the null identifier, so the comparison below fails if GetCurveType writes nothing.
  IID type = QORNullGuid;
  bottom->GetCurve()->GetCurveType(&type);
  EXPECT_EQ(type, IID_QORIExchangeCircle);
  double length = 0;
  ASSERT_EQ(bottom->GetGeometricProperties(length), S_OK);
  EXPECT_NEAR(length, QOR2PI * r, 1e-10);
  double a[2], b[2];
  // In space the seam is one line, but in (u, v) it appears twice, at u = 2 pi and at u = 0.
  // Without the two p-curves the loop would not enclose the whole range of u.
  ASSERT_EQ((*uses)[2]->GetEndPoints(a, b), S_OK);
  EXPECT_NEAR(a[0], QOR2PI, 1e-12) << "the seam's first use runs on u = 2 pi";
  ASSERT_EQ((*uses)[4]->GetEndPoints(a, b), S_OK);
  EXPECT_NEAR(a[0], 0.0, 1e-12) << "its second use on u = 0";
  // The fourth use starts at the top, v = h, because it runs down.
  EXPECT_NEAR(a[1], h, 1e-12);
  // Checks the chain in (u, v) without allowing for a turn of 2 pi: a jump from u = 2 pi to u = 0
  // between two uses counts as a gap.
  for (int i = 1; i <= 4; ++i) {
    double s[2], e[2], next[2], nextEnd[2];
    ASSERT_EQ((*uses)[i]->GetEndPoints(s, e), S_OK);
    ASSERT_EQ((*uses)[i % 4 + 1]->GetEndPoints(next, nextEnd), S_OK);
    EXPECT_NEAR(e[0], next[0], 1e-12);
    EXPECT_NEAR(e[1], next[1], 1e-12);
  }

  // From -pi/2 to pi/3 is a sweep of 5 pi / 6, so the area is 5 pi / 6 x 2 x 3 = 5 pi. A negative
  // start angle is accepted.
  auto partial = QORExchangeModelBuilder::MakeCylinderFace(
      _model, QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), r, h, -QORPIBY2, QORPI / 3);
  ASSERT_TRUE(partial);
  QORIExchangeFace_var partialFace(partial.Ptr());
  ASSERT_EQ(partialFace->GetGeometricProperties(area), S_OK);
  EXPECT_NEAR(area, (QORPI / 3 + QORPIBY2) * r * h, 1e-9);
  std::unique_ptr<QORListValQORIExchangeLoop_var> partialLoops(partialFace->EnumLoops());
  std::unique_ptr<QORListValQORIExchangeEdge_var> edges((*partialLoops)[1]->EnumEdges());
  // Collects the objects behind the handles. The full turn would leave 3 here, since its seam
  // appears twice among the four uses.
  std::set<QORBaseUnknown*> distinct;
  for (int i = 1; i <= edges->Size(); ++i)
    distinct.insert((*edges)[i].GetImpl());
  EXPECT_EQ(distinct.size(), 4u) << "two arcs and two lines";
  double low[2], high[2];
  // Passing the face asks for the box of that face on the surface, which here must show the angles
  // of the arc and not a full turn.
  ASSERT_EQ(partialFace->GetSurface()->GetParamRangeRect(low, high, partialFace), S_OK);
  EXPECT_NEAR(low[0], -QORPIBY2, 1e-12);
  EXPECT_NEAR(high[0], QORPI / 3, 1e-12);
  EXPECT_NEAR(high[1], h, 1e-12);

  // Equal start and end angles leave no face to build.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeCylinderFace(
      _model, QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), r, h, 1.0, 1.0));
  // 7.0 is beyond 2 pi, about 6.28, so the face would overlap itself.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeCylinderFace(
      _model, QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), r, h, 0.0, 7.0))
      << "more than a turn";
}

namespace {

// A loop of p-line uses (without edges) through the (u, v) corners, on support.
QOR_var<QORExchangeModelLoop> PolygonLoop(QORExchangeModel& model, QORExchangeModelSurface* support,
                                          const std::vector<QORMathPoint2D>& corners) {
  // The order of the corners sets the loop's direction, and with it the sign of its share in a
  // face's area. Corners counter-clockwise in (u, v) add to the area.
  auto loop = model.Make<QORExchangeModelLoop>();
  // The modulo joins the last corner to the first: with 4 corners, i = 3 runs from corner 3 to
  // corner 0. With no corners the body is never entered, so there is no division by zero.
  for (std::size_t i = 0; i < corners.size(); ++i) {
    auto pline = model.Make<QORExchangeModelPLine>();
    EXPECT_TRUE(pline->SetFromPoints(corners[i], corners[(i + 1) % corners.size()]));
    // Ties the p-line to the surface its (u, v) values belong to; the same numbers describe
    // different points on another surface.
    pline->SetSupport(support);
    auto use = model.Make<QORExchangeModelEdgeUse>();
    // The use receives no edge. The p-curves alone have to be enough for the area of a face with
    // such a loop.
    use->SetPCurve(pline);
    loop->AddEdgeUse(use);
  }
  return loop;
}

} // namespace

// Two things are tried that a flat polygon does not show: an area element that changes across the
// surface, and a boundary that is curved in (u, v).
TEST_F(QORExchangeModelTopologyTest, FaceArea_IntegratesCurvedAreaElementsAndCurvedLoops) {
  // A latitude-longitude rectangle of a sphere: area r^2 (u1 - u0)(sin v1 - sin v0).
  auto sphere = _model.Make<QORExchangeModelSphere>();
  ASSERT_TRUE(sphere->SetSphere(QORMathPoint(1, 2, 3), Vec(0, 0, 1), Vec(1, 0, 0), 2.0));
  auto patch = _model.Make<QORExchangeModelFace>();
  patch->SetSurface(sphere);
  patch->AddLoop(PolygonLoop(_model, sphere,
                             {QORMathPoint2D(0.2, -0.3), QORMathPoint2D(1.4, -0.3),
                              QORMathPoint2D(1.4, 0.9), QORMathPoint2D(0.2, 0.9)}));
  double area = 0;
  ASSERT_EQ(QORIExchangeFace_var(patch.Ptr())->GetGeometricProperties(area), S_OK);
  // The patch covers 1.2 x 1.2 = 1.44 in (u, v), but its true area is 4 x 1.2 x (0.7833 + 0.2955),
  // about 5.178. Measuring in parameters alone would miss it clearly.
  EXPECT_NEAR(area, 4.0 * 1.2 * (std::sin(0.9) - std::sin(-0.3)), 1e-10);

  // A square of a plane with a round hole, the hole running clockwise.
  auto plane = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(plane->SetPlane(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)));
  auto face = _model.Make<QORExchangeModelFace>();
  face->SetSurface(plane);
  face->AddLoop(PolygonLoop(
      _model, plane,
      {QORMathPoint2D(0, 0), QORMathPoint2D(4, 0), QORMathPoint2D(4, 4), QORMathPoint2D(0, 4)}));
  auto circle = _model.Make<QORExchangeModelPCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint2D(2, 2), 1.0));
  // Gives the circle the same surface as the square's p-lines, so both loops are measured in one
  // (u, v) space.
  circle->SetSupport(plane);
  auto use = _model.Make<QORExchangeModelEdgeUse>();
  use->SetPCurve(circle);
  // The circle runs counter-clockwise by itself. Reversing the use makes its share -pi, so the
  // face has 16 - pi; without this line the hole would be added instead of taken away.
  use->SetReversed(true);
  auto hole = _model.Make<QORExchangeModelLoop>();
  hole->AddEdgeUse(use);
  face->AddLoop(hole);
  ASSERT_EQ(QORIExchangeFace_var(face.Ptr())->GetGeometricProperties(area), S_OK);
  EXPECT_NEAR(area, 16.0 - QORPI, 1e-10);
  double low[2], high[2];
  // The box comes from the loops. The hole spans 1 to 3 in each direction, so the square's 4
  // remains the upper bound.
  ASSERT_TRUE(face->ParamBox(low, high));
  EXPECT_EQ(high[0], 4.0);
}

// Covers an edge from its full form down to a bare one: limits and sense, end tolerances,
// p-curves, and what an edge without a curve or a vertex without a point answers.
TEST_F(QORExchangeModelTopologyTest, Edge_CurveVerticesLimitsSenseAndOptionalViews) {
  auto edge =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(3, 4, 0));
  ASSERT_TRUE(edge);
  QORIExchangeEdge_var view(edge.Ptr());
  double limits[2] = {kNaN, kNaN};
  // The distance from (0, 0, 0) to (3, 4, 0) is 5, and the limits 0 and 5 show that the line's
  // parameter measures length.
  ASSERT_EQ(view->GetLimitsOnCv(limits), S_OK);
  EXPECT_EQ(limits[0], 0.0);
  EXPECT_EQ(limits[1], 5.0);
  EXPECT_EQ(view->GetLimitsOnCv(nullptr), E_INVALIDARG);
  EXPECT_EQ(view->IsParamReversed(), 0);
  double length = 0;
  ASSERT_EQ(view->GetGeometricProperties(length), S_OK);
  EXPECT_NEAR(length, 5.0, 1e-12);
  // The sense exchanges the roles of the limits: the edge now starts at parameter 5, the high
  // limit.
  edge->SetParamReversed(1);
  double start = 0, end = 0;
  ASSERT_TRUE(edge->StartEndParameters(start, end));
  EXPECT_EQ(start, 5.0) << "a reversed edge starts at the high limit";

  // The negative second value stands for an end without a tolerance: the getter then fails instead
  // of handing out -1 as if it were one.
  edge->SetTolerances(0.001, -1.0);
  QORIExchangeEdgeLimitsTolerance_var tolerances(edge.Ptr());
  double tolerance = -1.0;
  EXPECT_EQ(tolerances->GetStartTolerance(tolerance), S_OK);
  EXPECT_EQ(tolerance, 0.001);
  tolerance = -1.0;
  EXPECT_EQ(tolerances->GetEndTolerance(tolerance), E_FAIL);
  EXPECT_EQ(tolerance, -1.0) << "the caller's preset stays";

  auto pline = _model.Make<QORExchangeModelPLine>();
  // The p-curve is stored together with its sense, 1 here. A null one is refused, so the two lists
  // cannot drift apart.
  ASSERT_TRUE(edge->AddPCurve(pline, 1));
  EXPECT_FALSE(edge->AddPCurve(nullptr, 0));
  QORIExchangeEdgeWithPCurves_var withPCurves(edge.Ptr());
  QORListValQORIExchangePCurve_var pcurves;
  QORListValint senses;
  // Puts a leftover entry into the list before the call. The getter has to replace the contents:
  // had it appended, senses would hold 2 entries against 1 p-curve, and senses[1] would still be
  // 9.
  senses.Append(9);
  ASSERT_EQ(withPCurves->GetPCurves(pcurves), S_OK);
  ASSERT_EQ(withPCurves->GetPCurveSenses(senses), S_OK);
  ASSERT_EQ(pcurves.Size(), senses.Size()) << "the counts match";
  EXPECT_EQ(pcurves[1].GetImpl(), pline.Ptr());
  EXPECT_EQ(senses[1], 1);

  // An edge with nothing set answers with null handles and E_FAIL, and the length keeps its
  // preset. A reader can ask any edge without knowing how complete it is.
  auto bare = _model.Make<QORExchangeModelEdge>();
  QORIExchangeEdge_var bareView(bare.Ptr());
  EXPECT_TRUE(bareView->GetCurve().IsNull());
  EXPECT_TRUE(bareView->GetStartVertex().IsNull());
  EXPECT_EQ(bareView->GetLimitsOnCv(limits), E_FAIL);
  length = -1.0;
  EXPECT_EQ(bareView->GetGeometricProperties(length), E_FAIL);
  EXPECT_EQ(length, -1.0);
  // Equal limits describe no stretch of the curve and are refused.
  EXPECT_FALSE(bare->SetLimits(1.0, 1.0));

  auto vertex = _model.Make<QORExchangeModelVertex>();
  double p[3];
  EXPECT_EQ(QORIExchangeVertex_var(vertex.Ptr())->GetPoint(p), E_FAIL) << "a vertex without point";
  // A NaN coordinate is turned down at the setter, so it cannot reach the geometry computed from
  // this vertex.
  EXPECT_FALSE(vertex->SetPoint(QORMathPoint(kNaN, 0, 0)));
  // Two equal end points leave the line without a direction.
  EXPECT_FALSE(
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(1, 1, 1), QORMathPoint(1, 1, 1)));
}

// Looks at the answers of uses and loops with parts left out: no p-curve, no extents of their own,
// no uses, null output pointers.
TEST_F(QORExchangeModelTopologyTest, EdgeUseAndLoop_AnswerWithoutPCurvesAndFlags) {
  auto edge =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(2, 0, 0));
  auto use = _model.Make<QORExchangeModelEdgeUse>();
  use->SetEdge(edge);
  use->SetReversed(true);
  QORIExchangeEdgeUse_var view(use.Ptr());
  EXPECT_TRUE(view->GetPCurve().IsNull()) << "a wire's edge use";
  // The 7s are markers: a failing GetEndPoints must leave them in place.
  double a[2] = {7, 7}, b[2] = {7, 7};
  EXPECT_EQ(view->GetEndPoints(a, b), E_FAIL);
  EXPECT_EQ(a[0], 7.0);
  double start = 0, end = 0;
  // No extents have been set on the use, so they are derived from the edge's limits 0 and 2 and
  // turned round by the reversed sense.
  ASSERT_EQ(view->GetParamExtents(&start, &end), S_OK);
  EXPECT_EQ(start, 2.0) << "a reversed use starts at its edge's end";
  EXPECT_EQ(end, 0.0);
  // Extents set on the use take the place of those derived from its edge. The start may be larger
  // than the end, as a reversed use needs.
  ASSERT_TRUE(use->SetParamExtents(1.5, 0.5));
  ASSERT_EQ(view->GetParamExtents(&start, &end), S_OK);
  EXPECT_EQ(start, 1.5);
  EXPECT_EQ(view->GetParamExtents(nullptr, &end), E_INVALIDARG);

  auto loop = _model.Make<QORExchangeModelLoop>();
  QORIExchangeLoop_var loopView(loop.Ptr());
  // Preset to 5, so the 0 read below must have been written by the call. A new loop is not an
  // outer loop until SetOuter says so.
  short outer = 5;
  ASSERT_EQ(loopView->IsOuterLoop(&outer), S_OK);
  EXPECT_EQ(outer, 0);
  // A null output gives E_FAIL from the loop's getters, while the use's GetParamExtents answers
  // E_INVALIDARG; callers that compare exact codes depend on the difference.
  EXPECT_EQ(loopView->IsOuterLoop(nullptr), E_FAIL);
  int representation = -1;
  ASSERT_EQ(loopView->GetPreferredLoopRepresentation(&representation), S_OK);
  EXPECT_EQ(representation, 0);
  // The value 3 is refused and 2 accepted. The getter then returns the accepted one.
  EXPECT_FALSE(loop->SetPreferredRepresentation(3));
  ASSERT_TRUE(loop->SetPreferredRepresentation(2));
  loopView->GetPreferredLoopRepresentation(&representation);
  EXPECT_EQ(representation, 2);
  unsigned char flag = 0;
  ASSERT_EQ(loopView->GetLoopFlag(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(loopView->GetLoopFlag(nullptr), E_FAIL);
  // A loop without uses hands out an empty list, not a null pointer, so it can be walked without a
  // special case.
  std::unique_ptr<QORListValQORIExchangeEdgeUse_var> none(loopView->EnumEdgesUses());
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Size(), 0);

  // A face whose loop has a use without p-curve cannot be integrated: area -1, still S_OK.
  ASSERT_TRUE(loop->AddEdgeUse(use));
  auto face = _model.Make<QORExchangeModelFace>();
  auto plane = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(plane->SetPlane(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)));
  face->SetSurface(plane);
  face->AddLoop(loop);
  double area = 0;
  // The status alone does not say that the area is usable: a caller must look for the negative
  // value too. The preset 0 shows that the -1 was written.
  EXPECT_EQ(QORIExchangeFace_var(face.Ptr())->GetGeometricProperties(area), S_OK);
  EXPECT_EQ(area, -1.0);
}

// Builds the hole as a face of its own to get its p-curves and then moves on to the optional
// interface for characteristic points.
TEST_F(QORExchangeModelTopologyTest, Face_HoleAndCharacteristicPoints) {
  // A 4 x 4 square with a 1 x 1 hole running the other way.
  auto outer = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                            Vec(0, 0, 1), Vec(1, 0, 0), 4.0, 4.0);
  ASSERT_TRUE(outer);
  // An unchecked cast: it relies on MakeRectangularFace placing its face on a plane. The hole is
  // built on the same plane object, so both loops share one (u, v) space.
  auto* plane = static_cast<QORExchangeModelPlane*>(outer->Surface());
  QOR_var<QORExchangeModelVertex> v[4];
  // The corners go up first and then right, which is clockwise: their shoelace sum is 1 - 2 - 2 +
  // 1 = -2, an area of -1. Listed the other way round the hole would add to the face.
  const double corners[4][2] = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
  for (int i = 0; i < 4; ++i)
    v[i] =
        QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(corners[i][0], corners[i][1], 0));
  std::vector<std::pair<QORExchangeModelEdge*, bool>> ring;
  // Owns the edges while ring refers to them by plain pointers; it has to live until the face has
  // been made.
  std::vector<QOR_var<QORExchangeModelEdge>> edges;
  for (int i = 0; i < 4; ++i) {
    // Neighbouring edges receive the same vertex object, so the ring closes by identity and not
    // merely by position.
    edges.push_back(QORExchangeModelBuilder::MakeLineEdge(_model, v[i], v[(i + 1) % 4]));
    ring.emplace_back(edges.back().Ptr(), false);
  }
  auto holeFace = QORExchangeModelBuilder::MakePlanarFace(_model, plane, ring);
  ASSERT_TRUE(holeFace);
  auto* hole = holeFace->Loop(1);
  // The loop was made as the boundary of holeFace. It is marked as an inner loop before it joins
  // the other face, which already has its outer one.
  hole->SetOuter(false);
  ASSERT_TRUE(outer->AddLoop(hole));
  double area = 0;
  ASSERT_EQ(QORIExchangeFace_var(outer.Ptr())->GetGeometricProperties(area), S_OK);
  // 16 - 1 = 15.
  EXPECT_NEAR(area, 15.0, 1e-12);

  // Whether the face answers this interface depends on its contents at the moment of asking. The
  // null handle does not fill in later, so a new one is requested after the points are added.
  QORIExchangeFaceCOPS_var none(outer.Ptr());
  EXPECT_TRUE(none.IsNull()) << "no characteristic points given";
  outer->AddSmoothPoint(4, QORMathPoint(1, 2, 3));
  outer->AddSharpPoint(QORMathPoint(4, 5, 6));
  QORIExchangeFaceCOPS_var cops(outer.Ptr());
  ASSERT_FALSE(cops.IsNull());
  int index = -1;
  double p[3];
  // The points can be read after GetNbVertices has been called on the same view; before that even
  // a valid index fails.
  EXPECT_EQ(cops->GetSmoothPoints(1, index, p), E_FAIL) << "before GetNbVertices";
  int smooth = 0, sharp = 0;
  ASSERT_EQ(cops->GetNbVertices(smooth, sharp), S_OK);
  EXPECT_EQ(smooth, 1);
  EXPECT_EQ(sharp, 1);
  ASSERT_EQ(cops->GetSmoothPoints(1, index, p), S_OK);
  // The index is the number given with the point, 4, and not its position in the list, which is 1.
  EXPECT_EQ(index, 4);
  EXPECT_EQ(p[2], 3.0);
  ASSERT_EQ(cops->GetSharpPoints(1, index, p), S_OK);
  EXPECT_EQ(p[0], 4.0);
  // Positions run from 1 to the count: 2 of 1 sharp point and position 0 both fail, as does a null
  // output.
  EXPECT_EQ(cops->GetSharpPoints(2, index, p), E_FAIL);
  EXPECT_EQ(cops->GetSmoothPoints(0, index, p), E_FAIL);
  EXPECT_EQ(cops->GetSmoothPoints(1, index, nullptr), E_FAIL);
}

// Five of a cube's faces leave an open box. The refused sixth face must leave it open, which the
// first IsClosed checks.
TEST_F(QORExchangeModelTopologyTest, OpenShell_IsNotClosedUnlessSaid) {
  auto cube = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  auto open = _model.Make<QORExchangeModelShell>();
  for (int i = 1; i <= 5; ++i)
    ASSERT_TRUE(open->AddFace(cube->Face(i), 1));
  // A face is used along its normal or against it. 0 means neither, so nothing is added.
  EXPECT_FALSE(open->AddFace(cube->Face(6), 0)) << "orientation 1 or -1";
  EXPECT_FALSE(open->AddFace(nullptr));
  QORIExchangeShell_var view(open.Ptr());
  EXPECT_EQ(view->IsClosed(), E_FAIL);
  // The flag takes precedence: the shell now says it is closed although a face is still missing.
  // The setter's caller answers for that being true.
  open->SetClosed(true);
  EXPECT_EQ(view->IsClosed(), S_OK);
  open->SetReversed(true);
  EXPECT_EQ(view->IsReversed(), S_OK);
  auto empty = _model.Make<QORExchangeModelShell>();
  double centre[3] = {7, 7, 7}, area = -1;
  // An empty shell has nothing to measure: S_FALSE, and both outputs keep their presets.
  EXPECT_EQ(QORIExchangeShell_var(empty.Ptr())->GetGeometricProperties(centre, area), S_FALSE);
  EXPECT_EQ(centre[0], 7.0);
  EXPECT_EQ(area, -1.0);
  // The null pointer is reported ahead of the emptiness; otherwise this call too would give
  // S_FALSE.
  EXPECT_EQ(QORIExchangeShell_var(empty.Ptr())->GetGeometricProperties(nullptr, area),
            E_INVALIDARG);
}

// A shell also answers as a joined shell: its faces, in the order EnumFaces gives them, with the
// tolerance the translator set (the file's).
TEST_F(QORExchangeModelTopologyTest, Shell_AnswersAsAJoinedShellOfItsFaces) {
  auto cube = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  QORIExchangeJoinedShell_var joined(cube.Ptr());
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->GetTolerance(), 0.0f) << "no tolerance before the translator sets one";
  // The refused NaN below must leave 0.02 in force, as the next reading shows. The comparison can
  // be exact because the value is stored and not computed.
  ASSERT_TRUE(cube->SetTolerance(0.02f));
  EXPECT_FALSE(cube->SetTolerance(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(joined->GetTolerance(), 0.02f);

  std::unique_ptr<QORListValQORBaseUnknown_var> elements(joined->EnumElements());
  std::unique_ptr<QORListValQORIExchangeFace_var> faces(
      QORIExchangeShell_var(cube.Ptr())->EnumFaces());
  ASSERT_TRUE(elements && faces);
  ASSERT_EQ(elements->Size(), 6);
  ASSERT_EQ(faces->Size(), 6);
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    // The two lists hold handles of different interface types, so each is resolved to the object
    // behind it before comparing.
    EXPECT_EQ((*elements)[i]->GetImpl(), (*faces)[i]->GetImpl());
    // An importer that gets the plain list has to ask each element what it is; here it must find a
    // face.
    EXPECT_TRUE(QORIExchangeFace_var((*elements)[i])) << "handed as a face";
  }

  // The builder's joined shells of the same faces: the faces themselves, or trimmed surfaces on
  // their surfaces and loops.
  for (const bool trimmed : {false, true}) {
    SCOPED_TRACE(trimmed ? "trimmed surfaces" : "faces");
    auto built = QORExchangeModelBuilder::MakeJoinedShell(_model, cube.Ptr(), 0.05f, trimmed);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetTolerance(), 0.05f);
    std::unique_ptr<QORListValQORBaseUnknown_var> list(built->EnumElements());
    ASSERT_EQ(list->Size(), 6);
    for (int i = 1; i <= 6; ++i) {
      QORIExchangeTrimmedSurface_var asTrimmed((*list)[i]);
      // True exactly when trimmed surfaces were requested: a face passed through as it is must not
      // answer this interface.
      EXPECT_EQ(bool(asTrimmed), trimmed);
      if (asTrimmed)
        EXPECT_EQ(asTrimmed->GetSurface().GetImpl(), cube->Face(i)->Surface());
      else
        EXPECT_EQ((*list)[i]->GetImpl(), cube->Face(i));
    }
  }
  // No source shell and a negative tolerance both give a null handle. Zero is a different matter:
  // it is what a shell reports before one is set.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeJoinedShell(_model, nullptr, 0.01f));
  EXPECT_FALSE(QORExchangeModelBuilder::MakeJoinedShell(_model, cube.Ptr(), -1.0f));
}

// Goes through the remaining containers one after the other. Each gets members and is then read
// through its interface, with the refusals checked beside it.
TEST_F(QORExchangeModelTopologyTest, BodyWireGroupDittoAndOthers_ListTheirMembers) {
  auto edge =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  auto use = _model.Make<QORExchangeModelEdgeUse>();
  use->SetEdge(edge);
  auto wire = _model.Make<QORExchangeModelWire>();
  ASSERT_TRUE(wire->AddEdgeUse(use));
  QORIExchangeWire_var wireView(wire.Ptr());
  std::unique_ptr<QORListValQORIExchangeEdge_var> wireEdges(wireView->GetListOfEdge());
  // The wire keeps uses, and its list of edges is derived from them: the edge was never added to
  // the wire itself.
  std::unique_ptr<QORListValQORIExchangeEdgeUse_var> wireUses(wireView->GetListOfEdgeUse());
  ASSERT_EQ(wireEdges->Size(), 1);
  EXPECT_EQ((*wireEdges)[1].GetImpl(), edge.Ptr());
  EXPECT_EQ((*wireUses)[1].GetImpl(), use.Ptr());

  auto body = _model.Make<QORExchangeModelBody>();
  QORIExchangeBody_var bodyView(body.Ptr());
  double centre[3], volume = 0, area = 0;
  // The empty body answers E_NOTIMPL, not E_FAIL; once a face has been added below, the same call
  // succeeds.
  EXPECT_EQ(bodyView->GetGeometricProperties(centre, volume, area), E_NOTIMPL)
      << "nothing to measure";
  ASSERT_TRUE(body->AddWire(wire));
  ASSERT_TRUE(body->AddEdge(edge));
  ASSERT_TRUE(body->AddVertex(edge->StartVertex()));
  auto face = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                           Vec(0, 0, 1), Vec(1, 0, 0), 2.0, 3.0);
  ASSERT_TRUE(body->AddFace(face));
  EXPECT_FALSE(body->AddShell(nullptr));
  std::unique_ptr<QORListValQORIExchangeWire_var> wires(bodyView->EnumWires());
  std::unique_ptr<QORListValQORIExchangeEdge_var> edges(bodyView->EnumEdges());
  std::unique_ptr<QORListValQORIExchangeVertex_var> vertices(bodyView->EnumVertices());
  std::unique_ptr<QORListValQORIExchangeFace_var> faces(bodyView->EnumFaces());
  std::unique_ptr<QORListValQORIExchangeVolume_var> volumes(bodyView->EnumVolumes());
  EXPECT_EQ(wires->Size(), 1);
  // The lists hold what was added to the body directly. The face's own four edges and corners, and
  // the edge reached through the wire, do not add to the counts.
  EXPECT_EQ(edges->Size(), 1);
  EXPECT_EQ(vertices->Size(), 1);
  EXPECT_EQ(faces->Size(), 1);
  EXPECT_EQ(volumes->Size(), 0) << "empty, not null";
  // The face supplies the measures: area 2 x 3 = 6 and centre (1, 1.5, 0). Without a volume the
  // volume is 0 and the call still succeeds.
  ASSERT_EQ(bodyView->GetGeometricProperties(centre, volume, area), S_OK);
  EXPECT_NEAR(area, 6.0, 1e-12);
  EXPECT_EQ(volume, 0.0);
  QORExpectNear(QORMathPoint(1, 1.5, 0), centre);

  auto group = _model.Make<QORExchangeModelGroup>();
  ASSERT_TRUE(group->AddMember(edge));
  // Added through an interface handle, yet read back below as the face object itself.
  ASSERT_TRUE(group->AddMember(QORIExchangeFace_var(face.Ptr())));
  // A group that contained itself would send a walk over the members round without end. The second
  // call shows that the object behind the handle is compared, not the handle's address.
  EXPECT_FALSE(group->AddMember(group)) << "a group in itself";
  EXPECT_FALSE(group->AddMember(QORIExchangeGroup_var(group.Ptr()))) << "also through a TIE";
  std::unique_ptr<QORListValQORBaseUnknown_var> members(
      QORIExchangeGroup_var(group.Ptr())->EnumElements());
  ASSERT_EQ(members->Size(), 2);
  EXPECT_EQ((*members)[2].GetImpl(), face.Ptr());

  auto ditto = _model.Make<QORExchangeModelDitto>();
  ASSERT_TRUE(ditto->AddMember(group));
  std::unique_ptr<QORListValQORBaseUnknown_var> instanced(
      QORIExchangeDitto_var(ditto.Ptr())->EnumElements());
  ASSERT_EQ(instanced->Size(), 1);

  auto axes = _model.Make<QORExchangeModelCoordinateSystem>();
  // Z is given with length 2 and comes back as 1, so the axes are normalised. The matrix is read
  // as m[row][column] with one axis per column: Z x X = (0, 0, 1) x (0, 1, 0) = (-1, 0, 0), which
  // puts -1 at m[0][1].
  ASSERT_TRUE(axes->SetAxes(QORMathPoint(1, 2, 3), Vec(0, 0, 2), Vec(0, 1, 0)));
  double m[3][3] = {}, origin[3] = {};
  QORIExchangeCoordinateSystem_var(axes.Ptr())->GetElementOfUCS(m, origin);
  EXPECT_EQ(m[1][0], 1.0) << "X, the first column, is the reference (0, 1, 0)";
  EXPECT_EQ(m[0][1], -1.0) << "Y = Z x X";
  EXPECT_EQ(m[2][2], 1.0);
  EXPECT_EQ(origin[2], 3.0);

  auto cloud = _model.Make<QORExchangeModelCloudPolygon>();
  ASSERT_TRUE(cloud->SetPoints({QORMathPoint(0, 0, 0), QORMathPoint(1, 1, 1)}));
  QORIExchangeCloudPolygon_var cloudView(cloud.Ptr());
  int count = 0;
  // The outputs that are not wanted may be null; the count alone is a valid question.
  ASSERT_EQ(cloudView->GetCloudPolygonInfo(&count, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 2);
  double points[6];
  // The count passed in has to match the polygon's 2 points. This protects the caller's buffer,
  // which needs three doubles per point: points[5] is the z of the second.
  EXPECT_EQ(cloudView->GetCloudPolygonData(1, points), E_INVALIDARG);
  ASSERT_EQ(cloudView->GetCloudPolygonData(2, points), S_OK);
  EXPECT_EQ(points[5], 1.0);

  // A joined shell hands its elements out as they are, each as the view of its own kind.
  auto joined = _model.Make<QORExchangeModelJoinedShell>();
  ASSERT_TRUE(joined->AddSurface(face->Surface()));
  ASSERT_TRUE(joined->AddFace(face.Ptr()));
  EXPECT_FALSE(joined->AddFace(nullptr));
  ASSERT_TRUE(joined->SetTolerance(0.02f));
  EXPECT_FALSE(joined->SetTolerance(-1.0f));
  QORIExchangeJoinedShell_var joinedView(joined.Ptr());
  std::unique_ptr<QORListValQORBaseUnknown_var> elements(joinedView->EnumElements());
  ASSERT_EQ(elements->Size(), 2);
  // The first element answers as a surface and not as a face, so the kind of each element survives
  // the list of plain handles.
  EXPECT_TRUE(QORIExchangeSurface_var((*elements)[1]));
  EXPECT_FALSE(QORIExchangeFace_var((*elements)[1]));
  EXPECT_EQ((*elements)[2]->GetImpl(), face.Ptr());
  EXPECT_TRUE(QORIExchangeFace_var((*elements)[2]));
  EXPECT_EQ(joinedView->GetTolerance(), 0.02f);

  auto trimmed = _model.Make<QORExchangeModelTrimmedSurface>();
  trimmed->SetSurface(face->Surface());
  // The loop is shared with the face and not copied, so a change to it would show in both.
  ASSERT_TRUE(trimmed->AddLoop(face->Loop(1)));
  QORIExchangeTrimmedSurface_var trimmedView(trimmed.Ptr());
  EXPECT_EQ(trimmedView->GetSurface().GetImpl(), face->Surface());
  std::unique_ptr<QORListValQORIExchangeLoop_var> trimmedLoops(trimmedView->EnumLoops());
  EXPECT_EQ(trimmedLoops->Size(), 1);
  double rotation[9], translation[3];
  EXPECT_EQ(trimmedView->GetTransformation(rotation, translation), E_FAIL) << "not placed";
  // A quarter turn about z, written row by row. Its transpose would have 1 at index 1, so the -1
  // read back shows that rows and columns were not exchanged.
  const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}, shift[3] = {5, 0, 0};
  ASSERT_TRUE(trimmed->SetTransformation(quarter, shift));
  ASSERT_EQ(trimmedView->GetTransformation(rotation, translation), S_OK);
  EXPECT_EQ(rotation[1], -1.0);
  EXPECT_EQ(translation[0], 5.0);
  double low[2], high[2];
  // The trimmed surface is passed as the limiting object, just as a face was for the cylinder; the
  // rectangle is 2 x 3, hence 3 for v.
  ASSERT_EQ(trimmedView->GetSurface()->GetParamRangeRect(low, high, trimmedView), S_OK);
  EXPECT_NEAR(high[1], 3.0, 1e-12) << "the box of the trimmed surface's loops";
}

TEST_F(QORExchangeModelTopologyTest, HandingOutLists_KeepsTheModelAliveUntilTheLastHandle) {
  // Declared outside the block so that it is the one handle left when everything in the block has
  // been destroyed.
  QORIExchangeEdge_var kept;
  {
    // A model of its own instead of the fixture's _model, since this one has to be destroyed in
    // the middle of the test.
    QORExchangeModel model;
    auto shell = QORExchangeModelBuilder::MakeCubeShell(model, QORMathPoint(0, 0, 0), 1.0);
    std::unique_ptr<QORListValQORIExchangeFace_var> faces(
        QORIExchangeShell_var(shell.Ptr())->EnumFaces());
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops((*faces)[1]->EnumLoops());
    std::unique_ptr<QORListValQORIExchangeEdge_var> edges((*loops)[1]->EnumEdges());
    // The assignment must take a reference of its own: the list it is read from is deleted at the
    // end of the block.
    kept = (*edges)[1];
  }
  ASSERT_FALSE(kept.IsNull()) << "the edge outlives the shell, the lists and the model";
  // Vertices and curve are reached through the edge alone now, so the edge itself must be holding
  // them.
  QORIExchangeVertex_var vertex = kept->GetStartVertex();
  double p[3];
  EXPECT_EQ(vertex->GetPoint(p), S_OK);
  double length = 0;
  EXPECT_EQ(kept->GetGeometricProperties(length), S_OK);
  EXPECT_NEAR(length, 1.0, 1e-12);
}

// The disc's boundary is a single closed edge. Its p-curve is a rational B-spline, because a
// polynomial one cannot follow a circle exactly.
TEST_F(QORExchangeModelTopologyTest, DiscFace_OneCircleEdgeWithAnExactRationalPCurve) {
  const double r = 2.0;
  auto disc = QORExchangeModelBuilder::MakeDiscFace(_model, QORMathPoint(1, 2, 3), Vec(0, 0, 1),
                                                    Vec(1, 0, 0), r);
  ASSERT_TRUE(disc);
  QORIExchangeFace_var face(disc.Ptr());
  double area = 0;
  ASSERT_EQ(face->GetGeometricProperties(area), S_OK);
  EXPECT_NEAR(area, 2 * QOR2PI, 1e-9) << "4 pi by the model's own integrator";
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
  ASSERT_EQ(loops->Size(), 1);
  std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses((*loops)[1]->EnumEdgesUses());
  ASSERT_EQ(uses->Size(), 1);
  QORIExchangeEdgeUse_var use = (*uses)[1];
  double s = 0, e = 0;
  ASSERT_EQ(use->GetParamExtents(&s, &e), S_OK);
  // The parameter runs from 0 to 4, one unit for each quarter of the circle, and not over an angle
  // up to 2 pi.
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(e, 4.0);
  QORIExchangeEdge_var edge = use->GetEdge();
  EXPECT_EQ(edge->GetStartVertex().GetImpl(), edge->GetEndVertex().GetImpl());
  IID type = QORNullGuid;
  edge->GetCurve()->GetCurveType(&type);
  EXPECT_EQ(type, IID_QORIExchangeCircle);
  // The p-curve: 9 poles of degree 2 on 12 knots, exactly the circle of radius r in (u, v).
  QORIExchangePCurve_var pcurve = use->GetPCurve();
  ASSERT_FALSE(pcurve.IsNull());
  QORIExchangeBSplinePCurve_var bspline(pcurve);
  ASSERT_FALSE(bspline.IsNull());
  int degree = 0, nbPoles = 0, nbKnots = 0;
  short rational = 0, closed = 0, periodic = 0;
  ASSERT_EQ(bspline->GetBSplineInfo(&degree, &nbPoles, &nbKnots, &rational, &closed, &periodic),
            S_OK);
  EXPECT_EQ(degree, 2);
  EXPECT_EQ(nbPoles, 9);
  // Knots = poles + degree + 1 = 9 + 2 + 1 = 12, with repeated knots counted one by one.
  EXPECT_EQ(nbKnots, 12);
  EXPECT_EQ(rational, 1);
  // Goes from the interface to the model's own class to evaluate points. The result is null if the
  // object is of another class, hence the check.
  auto* model = dynamic_cast<QORExchangeModelPCurve*>(pcurve.GetImpl());
  ASSERT_NE(model, nullptr);
  // 41 parameters, 0.1 apart, fall inside the arcs as well as on their joints. A curve that was
  // right at the joints alone would fail in between.
  for (int i = 0; i <= 40; ++i) {
    QORMathPoint2D uv;
    ASSERT_TRUE(model->UVAt(4.0 * i / 40, uv));
    EXPECT_NEAR(std::hypot(uv.GetX(), uv.GetY()), r, 1e-12) << i;
  }
  QORMathPoint2D quarter;
  // One quarter of the way round the point is (0, 2): this fixes the direction as
  // counter-clockwise, which the radius check cannot see.
  ASSERT_TRUE(model->UVAt(1.0, quarter));
  EXPECT_NEAR(quarter.GetX(), 0.0, 1e-12);
  EXPECT_NEAR(quarter.GetY(), r, 1e-12);
  EXPECT_FALSE(QORExchangeModelBuilder::MakeDiscFace(_model, QORMathPoint(0, 0, 0), Vec(0, 0, 1),
                                                     Vec(1, 0, 0), 0.0));
}

// Each surface gets the same checks: the face's area, the type of the edge curves, and the
// agreement of the edge curve with the p-line along each side.
TEST_F(QORExchangeModelTopologyTest, IsoRectangleFace_IsoCurveEdgesAndPLinesOnAnySurface) {
  // A bicubic B-spline surface on [0, 2] x [0, 1] (U knot 1), a plane and a cylinder.
  auto bspline = _model.Make<QORExchangeModelBSplineSurface>();
  std::vector<QORMathPoint> poles;
  // The u index runs fastest: 5 poles along u for each of the 4 rows along v, 20 in all.
  // Exchanging the loops would scramble the surface without changing the count.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 5; ++i)
      poles.emplace_back(i / 2.0, j / 3.0, 0.1 * (i - 2) * (i - 2) + 0.05 * j * j);
  // Knots per direction are poles + degree + 1: 5 + 3 + 1 = 9 along u and 4 + 3 + 1 = 8 along v.
  // The end knots appear 4 times, so the surface begins and ends on its border poles.
  ASSERT_TRUE(bspline->SetBSpline(3, 3, 5, 4, poles, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                                  {0, 0, 0, 0, 1, 1, 1, 1}));
  auto plane = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(plane->SetPlane(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)));
  auto cylinder = _model.Make<QORExchangeModelCylinder>();
  ASSERT_TRUE(cylinder->SetCylinder(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), 2.0));
  ASSERT_TRUE(cylinder->SetRange(0, 0, QOR2PI, 3));
  struct Case {
    const char* name;
    QORExchangeModelSurface* surface;
    // A negative area means that no closed form is given and the loop below integrates it. The
    // others are 2 x 3 = 6 for the plane and 2 x pi/2 x 3 = 3 pi for the cylinder. The field
    // exactness limits the distance between edge curve and p-line, loosest on the cylinder.
    double u0, u1, v0, v1, area, exactness;
  };
  const Case cases[] = {
      {"B-spline", bspline, 0.5, 1.5, 0.25, 0.75, -1.0, 1e-12},
      {"plane", plane, 1.0, 3.0, -1.0, 2.0, 6.0, 1e-9},
      {"cylinder", cylinder, 0.0, QORPIBY2, 0.0, 3.0, 3 * QORPI, 1e-6},
  };
  for (const Case& c : cases) {
    auto made =
        QORExchangeModelBuilder::MakeIsoRectangleFace(_model, c.surface, c.u0, c.u1, c.v0, c.v1);
    ASSERT_TRUE(made) << c.name;
    QORIExchangeFace_var face(made.Ptr());
    double area = 0;
    ASSERT_EQ(face->GetGeometricProperties(area), S_OK) << c.name;
    double expected = c.area;
    if (expected < 0) {
      // The B-spline's area by 3-point Gauss rules on 40 x 40 cells of its tangents.
      expected = 0;
      // 40 cells over u from 0.5 to 1.5 are 0.025 wide, so the knot at u = 1 falls on the border
      // between two cells and no cell spans two pieces of the surface.
      const int n = 40;
      const double node[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
      const double weight[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
      const double hu = (c.u1 - c.u0) / n, hv = (c.v1 - c.v0) / n;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
              // Maps a node from [-1, 1] into cell i: the node 0 lands in its middle, at i + 0.5,
              // and the outer ones at about i + 0.11 and i + 0.89.
              const double u = c.u0 + hu * (i + 0.5 + 0.5 * node[a]);
              const double v = c.v0 + hv * (j + 0.5 + 0.5 * node[b]);
              // Room for the point and the two first derivatives. The length of the cross product
              // of d[1] and d[2] is the area covered per unit of u and v.
              QORMathVector d[3];
              ASSERT_TRUE(c.surface->Evaluate(u, v, 1, d));
              // The weights sum to 2 in each direction, so to 4 over a cell. Dividing by 4 makes a
              // cell of constant height count for exactly hu x hv.
              expected += (d[1] ^ d[2]).Norm() * weight[a] * weight[b] * hu * hv / 4;
            }
    }
    EXPECT_NEAR(area, expected, 1e-6 * expected) << c.name;
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
    std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses((*loops)[1]->EnumEdgesUses());
    ASSERT_EQ(uses->Size(), 4) << c.name;
    for (int k = 1; k <= 4; ++k) {
      QORIExchangeEdgeUse_var use = (*uses)[k];
      IID type = QORNullGuid;
      use->GetEdge()->GetCurve()->GetCurveType(&type);
      // Holds for the plane as well: the sides are B-spline curves even where they are straight or
      // circular.
      EXPECT_EQ(type, IID_QORIExchangeBSplineCurve) << c.name;
      // The edge's curve and the use's p-line meet the same points of the surface.
      auto* curve = dynamic_cast<QORExchangeModelCurve*>(use->GetEdge()->GetCurve().GetImpl());
      auto* pline = dynamic_cast<QORExchangeModelPCurve*>(use->GetPCurve().GetImpl());
      ASSERT_TRUE(curve && pline) << c.name;
      double t0 = 0, t1 = 0;
      ASSERT_TRUE(pline->GetRange(t0, t1));
      for (int s = 0; s <= 10; ++s) {
        // One t is used for both curves, so they must agree in parameter and not just in shape. A
        // side that covers the same points at a different pace fails.
        const double t = t0 + (t1 - t0) * s / 10;
        QORMathPoint onCurve, onSurface;
        ASSERT_TRUE(curve->PointAt(t, onCurve));
        ASSERT_TRUE(pline->PointAt(t, onSurface));
        EXPECT_LE(onCurve.DistanceTo(onSurface), c.exactness) << c.name << " side " << k;
      }
      // The uses chain.
      double a[2], b[2], next[2], nextEnd[2];
      ASSERT_EQ(use->GetEndPoints(a, b), S_OK);
      ASSERT_EQ((*uses)[k % 4 + 1]->GetEndPoints(next, nextEnd), S_OK);
      EXPECT_NEAR(b[0], next[0], 1e-12) << c.name;
      EXPECT_NEAR(b[1], next[1], 1e-12) << c.name;
    }
  }
  // The first range runs backwards, from 1.0 down to 0.5. The second ends at 2.5, past the
  // surface's upper limit of 2.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeIsoRectangleFace(_model, bspline, 1.0, 0.5, 0, 1));
  EXPECT_FALSE(QORExchangeModelBuilder::MakeIsoRectangleFace(_model, bspline, 0.5, 2.5, 0, 1))
      << "beyond the surface";
  EXPECT_FALSE(QORExchangeModelBuilder::MakeIsoRectangleFace(_model, nullptr, 0, 1, 0, 1));
}

// The same circle edge is first examined alone and then used as the hole of a plate, where the
// plane has to give it a p-circle.
TEST_F(QORExchangeModelTopologyTest, CircleEdgeAndPlateWithHole_PCirclesInThePlane) {
  // A full circle closes on one vertex at angle 0; an arc runs between two vertices.
  auto full = QORExchangeModelBuilder::MakeCircleEdge(_model, QORMathPoint(2, 1.5, 0), Vec(0, 0, 1),
                                                      Vec(1, 0, 0), 1.0);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->StartVertex(), full->EndVertex());
  // Angle 0 lies along the x direction from the centre: 2 + 1 = 3, with y unchanged at 1.5.
  EXPECT_NEAR(full->StartVertex()->Point().GetX(), 3.0, 1e-12);
  EXPECT_NEAR(full->StartVertex()->Point().GetY(), 1.5, 1e-12);
  double low = 0, high = 0;
  ASSERT_TRUE(full->Limits(low, high));
  EXPECT_EQ(low, 0.0);
  EXPECT_NEAR(high, QOR2PI, 1e-15);
  // A quarter of the circle with radius 2 ends at (0, 2). With less than a full turn the ends are
  // two vertices.
  auto arc = QORExchangeModelBuilder::MakeCircleEdge(_model, QORMathPoint(0, 0, 0), Vec(0, 0, 1),
                                                     Vec(1, 0, 0), 2.0, 0.0, QORPI / 2);
  ASSERT_TRUE(arc);
  EXPECT_NE(arc->StartVertex(), arc->EndVertex());
  EXPECT_NEAR(arc->EndVertex()->Point().GetX(), 0.0, 1e-12);
  EXPECT_NEAR(arc->EndVertex()->Point().GetY(), 2.0, 1e-12);
  // An arc without sweep and, below, a negative radius both give a null handle.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeCircleEdge(_model, QORMathPoint(0, 0, 0), Vec(0, 0, 1),
                                                       Vec(1, 0, 0), 1.0, 1.0, 1.0));
  EXPECT_FALSE(QORExchangeModelBuilder::MakeCircleEdge(_model, QORMathPoint(0, 0, 0), Vec(0, 0, 1),
                                                       Vec(1, 0, 0), -1.0));

  // The plate [0, 4] x [0, 3] with the circle as a hole (used against it, so clockwise).
  auto plane = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(plane->SetPlane(QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)));
  const QORMathPoint corners[4] = {QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0),
                                   QORMathPoint(4, 3, 0), QORMathPoint(0, 3, 0)};
  // The four vertices are made first and shared by the sides; a vertex made per side would leave
  // the outline in separate pieces.
  QOR_var<QORExchangeModelVertex> vertices[4];
  for (int i = 0; i < 4; ++i)
    vertices[i] = QORExchangeModelBuilder::MakeVertex(_model, corners[i]);
  // Keeps the edges alive, since the list for the builder holds plain pointers to them.
  std::vector<QOR_var<QORExchangeModelEdge>> sides;
  std::vector<std::pair<QORExchangeModelEdge*, bool>> outer;
  for (int i = 0; i < 4; ++i) {
    sides.push_back(
        QORExchangeModelBuilder::MakeLineEdge(_model, vertices[i], vertices[(i + 1) % 4]));
    outer.emplace_back(sides.back().Ptr(), false);
  }
  // The last argument is a list of holes, each a list of edges with their sense. Here it is one
  // hole of one edge, and true means that it is used against its direction.
  auto plate = QORExchangeModelBuilder::MakePlanarFaceWithHoles(_model, plane, outer,
                                                                {{{full.Ptr(), true}}});
  ASSERT_TRUE(plate);
  ASSERT_EQ(plate->LoopCount(), 2);
  // The outer loop comes first and the holes after it, and each carries its own flag.
  EXPECT_TRUE(plate->Loop(1)->IsOuter());
  EXPECT_FALSE(plate->Loop(2)->IsOuter());
  QORIExchangeFace_var face(plate.Ptr());
  double area = 0;
  ASSERT_EQ(face->GetGeometricProperties(area), S_OK);
  // 4 x 3 - pi, about 8.858. A hole in the circle's own direction would give 12 + pi.
  EXPECT_NEAR(area, 12.0 - QORPI, 1e-9) << "the hole's p-circle runs clockwise";
  QORIExchangeEdgeUse_var use(plate->Loop(2)->Use(1));
  QORIExchangePCurve_var pcurve = use->GetPCurve();
  QORIExchangePCircle_var pcircle(pcurve);
  ASSERT_FALSE(pcircle.IsNull());
  double centre[2] = {0, 0};
  double radius = 0;
  ASSERT_EQ(pcircle->GetCircleData(centre, &radius), S_OK);
  // The plane has its origin at (0, 0, 0) with x along x, so the circle's centre has the same
  // numbers in (u, v) as in space.
  EXPECT_NEAR(centre[0], 2.0, 1e-12);
  EXPECT_NEAR(centre[1], 1.5, 1e-12);
  EXPECT_NEAR(radius, 1.0, 1e-12);

  // A circle whose angle 0 or normal is not the plane's has no p-circle there.
  auto turned = QORExchangeModelBuilder::MakeCircleEdge(_model, QORMathPoint(2, 1.5, 0),
                                                        Vec(0, 0, 1), Vec(0, 1, 0), 1.0);
  EXPECT_FALSE(QORExchangeModelBuilder::MakePlanarEdgeUse(_model, turned, false, plane));
  // The normal along y stands this circle upright: it crosses the plane instead of lying in it.
  auto tilted = QORExchangeModelBuilder::MakeCircleEdge(_model, QORMathPoint(2, 1.5, 0),
                                                        Vec(0, 1, 0), Vec(1, 0, 0), 1.0);
  EXPECT_FALSE(QORExchangeModelBuilder::MakePlanarEdgeUse(_model, tilted, false, plane));
}
