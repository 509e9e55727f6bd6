// Bodies: creation, domains and cells as stable handles onto the kernel shape, counts of the
// primitive bodies, boxes, the unbounded test, domain editing and the sub-shape list a saved file
// re-attaches its tags with.
#include "QORTopologyTestSupport.h"

#include "QOREdge.h"
#include "QORFace.h"
#include "QORHRXStreamAttribute.h"
#include "QORLump.h"
#include "QORMathBox.h"
#include "QORTestBodies.h"
#include "QORTopBodyTools.h"
#include "QORTopologyKinds.h"
#include "QORVertex.h"
#include "QORVertexDomain.h"
#include "QORWire.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

// Gives the tests their suite name and adds nothing to the shared fixture. The framework builds a
// fresh fixture object for every test, so bodies held in a test's locals are not carried over to
// the next.
class QORBodyTest : public QORTopologyFixture {};

// The smallest attribute that can be attached to an object. The tests find it again by the name
// "TopologyTestAttr", so that string and the lookups must change together.
class QORTestAttribute : public QORHRXStreamAttribute {
public:
  // Hands out a reference to the member, valid only as long as the attribute lives.
  const QORHRXAttributeDef& GetAttributeDef() const override { return _def; }

private:
  QORHRXAttributeDef _def{"TopologyTestAttr", "Tests"};
};

// GetLimits returns the limits in pairs by axis, while the expectation is given as two corners,
// hence the crossed order below. All six limits are checked even after one differs, so a failure
// shows the whole box.
void ExpectBoxNear(const QORMathBox& box, const gp_Pnt& low, const gp_Pnt& high,
                   double tolerance = 1e-6) {
  double xmin, xmax, ymin, ymax, zmin, zmax;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  EXPECT_NEAR(xmin, low.X(), tolerance);
  EXPECT_NEAR(ymin, low.Y(), tolerance);
  EXPECT_NEAR(zmin, low.Z(), tolerance);
  EXPECT_NEAR(xmax, high.X(), tolerance);
  EXPECT_NEAR(ymax, high.Y(), tolerance);
  EXPECT_NEAR(zmax, high.Z(), tolerance);
}

// The last argument asks the kernel to copy the geometry. The result then has moved curves and
// surfaces of its own and is not the old shape under a new location, which is what the callers
// want to measure.
TopoDS_Shape Moved(const TopoDS_Shape& shape, const gp_Trsf& trsf) {
  return BRepBuilderAPI_Transform(shape, trsf, Standard_True).Shape();
}

} // namespace

// An empty body is a valid object: it has a tag and is a root, queries on it return nothing
// without failing, and Complete succeeds. Its dimension is -1 because 0 already means a body made
// of points.
TEST_F(QORBodyTest, CreateBody_IsAnEmptyBodyNamedUnknown) {
  QORBody* body = Factory().CreateBody(1, "Unknown", 0, 0);
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body->GetName(), "Unknown");
  EXPECT_STREQ(body->IsA(), "QORCXBody");
  EXPECT_TRUE(body->IsAKindOf("QORBody"));
  EXPECT_EQ(body->GetKindCode(), QORKindBody);
  EXPECT_TRUE(body->IsRoot());
  EXPECT_NE(body->GetPersistentTag(), 0u);
  EXPECT_TRUE(body->IsEmpty());
  EXPECT_EQ(body->GetDimension(), -1);
  EXPECT_EQ(body->GetDomain(1), nullptr);
  QORListPtrQORCell cells;
  EXPECT_EQ(body->GetAllCells(cells), 0);
  QORMathBox box;
  // No box is a false result together with an empty box, so a caller may check either.
  EXPECT_FALSE(body->GetBoundingBox(box));
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_EQ(QORTopBodyTools::GetInfinite(body), 0);
  EXPECT_TRUE(body->Complete(0, "", 0));
  EXPECT_TRUE(body->Complete());

  // A missing name and a null name both fall back to "Unknown", at creation and later through
  // SetName.
  EXPECT_STREQ(Factory().CreateBody()->GetName(), "Unknown");
  EXPECT_STREQ(Factory().CreateBody(1, nullptr, nullptr, 0)->GetName(), "Unknown");
  QORBody* named = Factory().CreateBody(1, "Part");
  EXPECT_STREQ(named->GetName(), "Part");
  named->SetName(nullptr);
  EXPECT_STREQ(named->GetName(), "Unknown");
}

TEST_F(QORBodyTest, MakeBodyFromShape_RefusesMissingInput) {
  const TopoDS_Shape box = QORBoxShape(1.0, 1.0, 1.0);
  EXPECT_EQ(QORMakeBodyFromShape(nullptr, box), nullptr);
  EXPECT_EQ(QORMakeBodyFromShape(&Factory(), TopoDS_Shape()), nullptr);
  // The refused calls must leave no half-made body behind in the container.
  EXPECT_EQ(Factory().GetRootCount(), 0);
  // A compound without children is not missing input: it gives a body, only an empty one. A null
  // shape is the case that gets refused.
  TopoDS_Compound empty;
  BRep_Builder().MakeCompound(empty);
  QORBody* body = Body(empty);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsEmpty());
  EXPECT_EQ(QORTopBodyTools::GetInfinite(nullptr), 0);
  // The lookups accept a null body and a shape the body does not contain, and answer both with
  // null, so callers need to test only the result.
  EXPECT_EQ(QORCellOf(nullptr, box), nullptr);
  EXPECT_EQ(QORCellOf(body, box), nullptr) << "a shape the body does not hold";
  EXPECT_EQ(QORDomainOf(body, box), nullptr);
  EXPECT_TRUE(QORListSubShapes(nullptr).empty());
}

// Walks down the whole chain of a solid: body, lump, volume, shell, faces. In the counts given to
// ExpectBody the last three numbers are faces, edges and vertices.
TEST_F(QORBodyTest, BoxBody_HasOneLumpOfOneClosedVolume) {
  QORBody* body = Box();
  ExpectBody(body, {1, 6, 12, 8});
  EXPECT_EQ(body->GetDimension(), 3);
  ASSERT_EQ(body->GetNumberOfDomains(), 1);
  // Domains and cells are numbered from 1. Index 0 and the index after the last give null, which
  // lets a loop run until it meets one.
  EXPECT_EQ(body->GetDomain(0), nullptr);
  EXPECT_EQ(body->GetDomain(2), nullptr);
  QORDomain* lump = body->GetDomain(1);
  EXPECT_STREQ(lump->IsA(), "QORLump");
  EXPECT_EQ(lump->GetDimension(), 3);
  EXPECT_EQ(lump->GetLocation(), QORDomainLocationFree);
  EXPECT_TRUE(lump->IsClosed());
  ASSERT_EQ(lump->GetNumberOfCells(), 1);
  auto* volume = static_cast<QORVolume*>(lump->GetCell(1));
  EXPECT_STREQ(volume->IsA(), "QORCXVolume");
  EXPECT_TRUE(volume->IsAKindOf("QORCell"));
  EXPECT_TRUE(volume->IsClosed());
  ASSERT_EQ(volume->GetNumberOfDomains(), 1);
  QORShell* shell = volume->GetDomain(1);
  EXPECT_STREQ(shell->IsA(), "QORCXShell");
  EXPECT_TRUE(shell->IsClosed());
  EXPECT_EQ(shell->GetNumberOfCells(), 6);
  EXPECT_EQ(volume->GetDomain(2), nullptr);
  QORListPtrQORCell volumes;
  EXPECT_EQ(body->GetCells(3, volumes), 1);
  EXPECT_EQ(volumes[1], volume);
  // Dimensions outside 0 to 3 yield no cells and are not treated as errors.
  EXPECT_EQ(body->GetCells(4, volumes), 0);
  EXPECT_EQ(body->GetCells(-1, volumes), 0);
  QORListPtrQORCell all;
  // The four dimensions together, 27 cells. Remove_ReleasesEveryCellAndDetachesHeldOnes relies on
  // this number and on the order, where the first face follows the single volume at index 2.
  EXPECT_EQ(body->GetAllCells(all), 1 + 6 + 12 + 8);
  EXPECT_EQ(all[1], volume) << "volumes first, then faces, edges and vertices";
  EXPECT_EQ(all[all.Size()]->GetDimension(), 0);
}

namespace {
// The shape is given as a function and not as a value, so the kernel builds it while the test runs
// and not during static initialization.
struct QORPrimitiveCase {
  const char* name;
  std::function<TopoDS_Shape()> make;
  QORTopologyCounts counts;
};

// A separate fixture, because a parameterized test needs the parameter interface as a second base.
class QORBodyPrimitiveTest : public QORTopologyFixture,
                             public ::testing::WithParamInterface<QORPrimitiveCase> {};

// The counts include seams and degenerated edges. The cylinder has 3 faces and 3 edges, two
// circles and the seam. The sphere has one face whose 3 edges are the seam and a degenerated edge
// at each pole. The cone with top radius 0 has its base circle, its seam and a degenerated edge at
// the apex. The torus has two seams that cross in its only vertex.
const QORPrimitiveCase kPrimitives[] = {
    {"Box", [] { return QORBoxShape(10.0, 20.0, 30.0); }, {1, 6, 12, 8}},
    {"Cylinder", [] { return BRepPrimAPI_MakeCylinder(5.0, 12.0).Shape(); }, {1, 3, 3, 2}},
    {"Sphere", [] { return BRepPrimAPI_MakeSphere(7.0).Shape(); }, {1, 1, 3, 2}},
    {"Cone", [] { return BRepPrimAPI_MakeCone(6.0, 0.0, 9.0).Shape(); }, {1, 2, 3, 2}},
    {"Torus", [] { return BRepPrimAPI_MakeTorus(10.0, 2.0).Shape(); }, {1, 1, 2, 1}},
};
} // namespace

TEST_P(QORBodyPrimitiveTest, Counts_SameWhenMoved) {
  const TopoDS_Shape shape = GetParam().make();
  QORBody* body = Body(shape);
  ExpectBody(body, GetParam().counts);
  EXPECT_EQ(body->GetDimension(), 3);
  EXPECT_EQ(QORTopBodyTools::GetInfinite(body), 0);
  QORMathBox box;
  ASSERT_TRUE(body->GetBoundingBox(box));

  // A rigid motion changes neither the counts nor the box's extents; a translation moves the
  // box by its vector.
  gp_Trsf rotation;
  // An axis that is skew to the coordinate axes and misses the origin. After this rotation only
  // the counts are compared, not the box.
  rotation.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 0.7);
  ExpectBody(Body(Moved(shape, rotation)), GetParam().counts);
  gp_Trsf translation;
  // A low corner at the origin must land at (100, -50, 25); the high corner shifts by the same
  // vector, so the size of the box is checked along with its place.
  translation.SetTranslation(gp_Vec(100.0, -50.0, 25.0));
  QORBody* moved = Body(Moved(shape, translation));
  ExpectBody(moved, GetParam().counts);
  QORMathBox movedBox;
  ASSERT_TRUE(moved->GetBoundingBox(movedBox));
  QORMathPoint low, high;
  box.GetExtremities(low, high);
  ExpectBoxNear(movedBox, gp_Pnt(low.GetX() + 100.0, low.GetY() - 50.0, low.GetZ() + 25.0),
                gp_Pnt(high.GetX() + 100.0, high.GetY() - 50.0, high.GetZ() + 25.0));
}

// The case name becomes the end of the test's name, as in Counts_SameWhenMoved/Torus. The
// framework accepts only letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Primitives, QORBodyPrimitiveTest, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QORBodyTest, BoundingBox_IsTightOnTheGeometry) {
  QORBody* body = Box(10.0, 20.0, 30.0);
  QORMathBox box;
  ASSERT_TRUE(body->GetBoundingBox(box));
  ExpectBoxNear(box, gp_Pnt(0, 0, 0), gp_Pnt(10, 20, 30));
  // Centre (1, 2, 3) and radius 4 give limits from 1 - 4 = -3 to 1 + 4 = 5 in X, and likewise in Y
  // and Z. The tolerance is wider than for the box, whose faces are flat.
  QORBody* sphere = Body(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 4.0).Shape());
  ASSERT_TRUE(sphere->GetBoundingBox(box));
  ExpectBoxNear(box, gp_Pnt(-3, -2, -1), gp_Pnt(5, 6, 7), 1e-4);

  QORListPtrQORCell vertices;
  body->GetCells(0, vertices);
  for (int i = 1; i <= vertices.Size(); ++i) {
    QORMathPoint point;
    ASSERT_TRUE(static_cast<QORVertex*>(vertices[i])->GetPoint(point));
    // The box of a vertex shrinks to its point, so the low and the high corner are expected at the
    // same place.
    ASSERT_TRUE(vertices[i]->GetBoundingBox(box));
    ExpectBoxNear(box, gp_Pnt(point.GetX(), point.GetY(), point.GetZ()),
                  gp_Pnt(point.GetX(), point.GetY(), point.GetZ()));
  }
}

TEST_F(QORBodyTest, GetInfinite_TellsUnboundedGeometry) {
  EXPECT_EQ(QORTopBodyTools::GetInfinite(Box()), 0);
  // Without parameter bounds the face covers the whole plane, and the edge made below from a line
  // alone has no ends.
  QORBody* plane = Body(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY())).Face());
  EXPECT_EQ(QORTopBodyTools::GetInfinite(plane), 1);
  QORBody* line = Body(BRepBuilderAPI_MakeEdge(gp_Lin(gp::OX())).Edge());
  EXPECT_EQ(QORTopBodyTools::GetInfinite(line), 1);
  QORMathBox box;
  ASSERT_TRUE(line->GetBoundingBox(box));
  double xmin, xmax, ymin, ymax, zmin, zmax;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  // The kernel marks unbounded limits with a very large but finite number, for which isinf is
  // false, so the body's box has to turn them into real infinities. Only X is checked, the
  // direction of the line.
  EXPECT_TRUE(std::isinf(xmin) && std::isinf(xmax)) << "the open sides are infinite";
}

// Nested compounds are flattened: the pieces of the inner one and those of the outer one become
// domains of the same body, in the order in which they were added.
TEST_F(QORBodyTest, MixedShape_GetsOneDomainPerPiece) {
  // A free face, a free edge, a polyline and a point in nested compounds.
  BRep_Builder builder;
  TopoDS_Compound inner, outer;
  builder.MakeCompound(inner);
  builder.MakeCompound(outer);
  builder.Add(inner, BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face());
  builder.Add(inner, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 5), gp_Pnt(1, 0, 5)).Edge());
  builder.Add(outer, inner);
  builder.Add(outer, BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 9), gp_Pnt(1, 0, 9), gp_Pnt(1, 1, 9),
                                                Standard_True)
                         .Wire());
  builder.Add(outer, BRepBuilderAPI_MakeVertex(gp_Pnt(7, 7, 7)).Vertex());
  QORBody* body = Body(outer);
  ASSERT_EQ(body->GetNumberOfDomains(), 4);
  EXPECT_EQ(body->GetDimension(), 2);
  // These arrays start at 0 and the domains at 1, hence the i - 1 below. The loose face comes back
  // as a shell and the loose edge as a wire, since a face or an edge is a cell and a body holds
  // domains.
  const char* kinds[] = {"QORCXShell", "QORCXWire", "QORCXWire", "QORVertexDomain"};
  const int dimensions[] = {2, 1, 1, 0};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_STREQ(body->GetDomain(i)->IsA(), kinds[i - 1]) << i;
    EXPECT_EQ(body->GetDomain(i)->GetDimension(), dimensions[i - 1]) << i;
  }
  // The pieces do not touch, so nothing is shared and the sums are plain: 8 edges, and 10 vertices
  // including the lone point.
  ExpectBody(body, {1, 1, 4 + 1 + 3, 4 + 2 + 3 + 1});
  EXPECT_FALSE(body->GetDomain(1)->IsClosed()) << "a lone square face is an open shell";
  EXPECT_FALSE(body->GetDomain(2)->IsClosed()) << "an open edge";
  EXPECT_TRUE(body->GetDomain(3)->IsClosed()) << "a closed triangle";
  // A point has no notion of a closed boundary and reports itself as open.
  QORDomain* point = body->GetDomain(4);
  EXPECT_FALSE(point->IsClosed());
  ASSERT_EQ(point->GetNumberOfCells(), 1);
  QORMathPoint xyz;
  ASSERT_TRUE(static_cast<QORVertex*>(point->GetCell(1))->GetPoint(xyz));
  EXPECT_EQ(xyz, QORMathPoint(7, 7, 7));
}

// A cell object stands for a sub-shape of the body. Whichever way the sub-shape is reached, the
// same object must come back, because tags and attributes are stored on it.
TEST_F(QORBodyTest, Cells_AreStableHandlesWithTheirTagsAndAttributes) {
  QORBody* body = Box();
  QORListPtrQORCell faces, again;
  ASSERT_EQ(body->GetCells(2, faces), 6);
  body->GetCells(2, again);
  // Keyed by tag, so two faces with the same tag would collapse into one entry and the size would
  // drop below 6.
  std::map<QORULONG32, QORCell*> byTag;
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(faces[i], again[i]) << "the same face object is returned again";
    EXPECT_STREQ(faces[i]->IsA(), "QORCXFace");
    EXPECT_TRUE(faces[i]->IsAKindOf("QORFace"));
    EXPECT_EQ(faces[i]->GetBody(), body);
    EXPECT_EQ(faces[i]->GetContainer(), &Factory());
    EXPECT_FALSE(faces[i]->IsRoot()) << "a cell is a part of its body";
    byTag[faces[i]->GetPersistentTag()] = faces[i];
    // A cell is not a root, yet the container still finds it by its tag.
    EXPECT_EQ(Factory().FindObjectFromTag(faces[i]->GetPersistentTag()), faces[i]);
  }
  EXPECT_EQ(byTag.size(), 6u) << "each face has its own tag";
  EXPECT_EQ(byTag.count(0), 0u);

  // The same face reached through the domains, in another orientation, or through a handle.
  QORCell* first = faces[1];
  // Set on the face as reached through GetCells and looked up again after a second GetCells, which
  // shows that it hangs on the lasting object and not on a temporary one.
  first->AddAttribute(new QORTestAttribute);
  QORShell* shell = static_cast<QORVolume*>(body->GetDomain(1)->GetCell(1))->GetDomain(1);
  bool found = false;
  for (int i = 1; i <= shell->GetNumberOfCells(); ++i)
    found = found || shell->GetCell(i) == first;
  EXPECT_TRUE(found);
  // Orientation is not part of a cell's identity: the reversed face shape maps to the same cell.
  EXPECT_EQ(QORCellOf(body, QORFaceShape(first).Reversed()), first);
  QORFace_var handle(static_cast<QORBaseUnknown*>(first));
  EXPECT_EQ(handle.Ptr(), first);
  body->GetCells(2, again);
  EXPECT_NE(again[1]->GetAttribute("TopologyTestAttr"), nullptr);
  EXPECT_EQ(again[1]->GetPersistentTag(), first->GetPersistentTag());
  // A handle checks the type when it is built from the general base. A body is not a QORTopObject,
  // so the handle stays null.
  QORTopObject_var notAFace(static_cast<QORBaseUnknown*>(body));
  EXPECT_TRUE(notAFace.IsNull());
}

TEST_F(QORBodyTest, Remove_ReleasesEveryCellAndDetachesHeldOnes) {
  // Taken before the body is made, so the later counts show what this test created and what it
  // left behind.
  const long before = QORBaseUnknown::LiveObjectCount();
  QORBody* body = Box();
  QORListPtrQORCell cells;
  body->GetAllCells(cells);
  // The result is dropped because the call itself matters: asking for a domain or a loop brings
  // its object into being, so that Remove has those to release as well.
  for (int i = 1; i <= body->GetNumberOfDomains(); ++i)
    body->GetDomain(i);
  // Index 1 is the volume, so index 2 is the first face.
  QORFace* face = static_cast<QORFace*>(cells[2]);
  for (int i = 1; i <= face->GetNumberOfLoops(); ++i)
    face->GetLoop(i);
  QORFace_var held(face);
  const QORULONG32 tag = face->GetPersistentTag();
  // Twenty-seven cells, and on top of them the body, its domain and the loops of the face.
  EXPECT_GT(QORBaseUnknown::LiveObjectCount(), before + 27);
  EXPECT_TRUE(Factory().Remove(body));
  // The handle keeps the face alive. All other objects are gone, so the pointers still in the
  // cells list must not be used any more.
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), before + 1) << "only the held face is left";
  EXPECT_EQ(Factory().FindObjectFromTag(tag), nullptr);
  // A detached face knows what it is, so its dimension is still 2, but it has lost its body and
  // its kernel shape. Every query that needs them answers with zero, null or false.
  EXPECT_FALSE(held->IsAttached());
  EXPECT_EQ(held->GetBody(), nullptr);
  EXPECT_EQ(held->GetDimension(), 2);
  EXPECT_EQ(held->GetNumberOfLoops(), 0);
  EXPECT_EQ(held->GetLoop(1), nullptr);
  EXPECT_EQ(held->GetSurface(), nullptr);
  EXPECT_EQ(held->CreateBoundaryIterator(), nullptr);
  QORMathBox box;
  EXPECT_FALSE(held->GetBoundingBox(box));
  // Letting go of the last handle destroys the face and brings the count back to where it began.
  held = nullptr;
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), before);
}

// Editing replaces the kernel shape under a domain while the domain object and its tag stay the
// same, so pointers that callers hold remain good.
TEST_F(QORBodyTest, Domains_AreEditedAndKeepTheirObjects) {
  QORBody* box = Box();
  QORListPtrQORCell faces, edges;
  box->GetCells(2, faces);
  box->GetCells(1, edges);

  QORBody* body = Factory().CreateBody();
  EXPECT_EQ(body->CreateDomain(0), nullptr) << "a vertex domain needs its vertex";
  EXPECT_EQ(body->CreateDomain(4), nullptr);
  QORDomain* shell = body->CreateDomain(2, 3, 3);
  ASSERT_NE(shell, nullptr);
  EXPECT_STREQ(shell->IsA(), "QORCXShell");
  EXPECT_EQ(shell->GetNumberOfCells(), 0);
  EXPECT_FALSE(shell->IsClosed()) << "an empty shell";
  const QORULONG32 shellTag = shell->GetPersistentTag();

  // The face belongs to the box. Adding it does not take it away from there: the new body makes a
  // cell of its own, with AddCell returning that cell and not the argument.
  QORCell* added = shell->AddCell(faces[1], 1);
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added, faces[1]) << "the new body has its own cell for the face";
  EXPECT_EQ(added->GetBody(), body);
  EXPECT_EQ(body->GetDomain(1), shell) << "the edited domain keeps its object";
  EXPECT_EQ(shell->GetPersistentTag(), shellTag);
  EXPECT_EQ(shell->AddCell(added), added) << "a held face is not added twice";
  // The box's face is recognised by its shape, so the second request returns the cell already made
  // for it. HoldsCell below is stricter and looks at the cell object itself.
  EXPECT_EQ(shell->AddCell(faces[1], 1), added);
  EXPECT_TRUE(shell->HoldsCell(added));
  EXPECT_FALSE(shell->HoldsCell(faces[1])) << "a cell of another body";
  EXPECT_EQ(shell->AddCell(edges[1]), nullptr) << "an edge is no face";
  EXPECT_EQ(shell->AddCell(faces[2], 2), nullptr) << "an orientation other than 1 and -1";
  EXPECT_EQ(shell->AddCell(nullptr), nullptr);
  QORCell* reversed = shell->AddCell(faces[2], -1);
  ASSERT_NE(reversed, nullptr);
  EXPECT_EQ(static_cast<QORShell*>(shell)->GetFaceOrientation(static_cast<QORFace*>(reversed)),
            QORTopOrientationReversed);
  // Opposite faces share nothing, which gives 4 + 4 edges and 4 + 4 vertices. Two neighbouring
  // faces would give 7 edges and 6 vertices.
  ExpectBody(body, {1, 2, 8, 8}); // two opposite faces of the box

  // Taking a face out drops its cells that nothing else holds; a handle keeps a detached one.
  QORCell_var kept(reversed);
  // The handle is what makes it legal to use the pointer once more after the removal, in the
  // second call that must fail.
  EXPECT_TRUE(shell->RemoveCell(reversed));
  EXPECT_FALSE(kept->IsAttached());
  EXPECT_FALSE(shell->RemoveCell(reversed));
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_EQ(body->GetDomain(1), shell);

  // The box's lump in a second body; the bounding shell of a volume is not the body's to edit.
  QORDomain* lump = body->AddDomain(box->GetDomain(1), 1);
  ASSERT_NE(lump, nullptr);
  EXPECT_NE(lump, box->GetDomain(1));
  // The location comes from the second argument of AddDomain, not from the lump that was copied.
  EXPECT_EQ(lump->GetLocation(), 1);
  EXPECT_EQ(body->AddDomain(box->GetDomain(1)), lump) << "a shape the body already holds";
  EXPECT_EQ(body->AddDomain(lump), lump);
  EXPECT_EQ(body->GetNumberOfDomains(), 2);
  EXPECT_EQ(body->GetDimension(), 3);
  // This shell is the boundary of the volume and no domain of the body. Changing it would break
  // the solid, so adding, removing and taking it as a domain are all refused.
  QORShell* bounding = static_cast<QORVolume*>(lump->GetCell(1))->GetDomain(1);
  EXPECT_EQ(bounding->AddCell(faces[3]), nullptr);
  EXPECT_FALSE(bounding->RemoveCell(bounding->GetCell(1)));
  EXPECT_EQ(body->AddDomain(bounding), nullptr) << "held already, inside the volume";
  EXPECT_FALSE(body->RemoveDomain(bounding));
  EXPECT_FALSE(body->RemoveDomain(box->GetDomain(1)));
  EXPECT_FALSE(body->RemoveDomain(nullptr));

  // Adding domains and cells elsewhere left the box with everything it had.
  ExpectBody(box, {1, 6, 12, 8}); // the source body is unchanged
  EXPECT_TRUE(body->RemoveDomain(shell));
  EXPECT_EQ(body->GetNumberOfDomains(), 1);
  // Removing the first domain moves the lump from number 2 to number 1, so indices do not survive
  // a removal, while the object does.
  EXPECT_EQ(body->GetDomain(1), lump);
  ExpectBody(body, {1, 6, 12, 8});
}

TEST_F(QORBodyTest, Complete_ClosesAShellBuiltFaceByFace) {
  QORBody* box = Box();
  QORShell* source = static_cast<QORVolume*>(box->GetDomain(1)->GetCell(1))->GetDomain(1);
  QORBody* body = Factory().CreateBody();
  QORDomain* shell = body->CreateDomain(2);
  for (int i = 1; i <= source->GetNumberOfCells(); ++i) {
    short orientation = 0;
    // The orientation the face has in the source shell is passed on to AddCell, so the rebuilt
    // shell has its faces turned the way the solid had them.
    QORCell* face = source->GetCell(i, &orientation);
    // Also checked before the sixth face goes in: with five faces, the four edges around the gap
    // still belong to one face each.
    EXPECT_FALSE(shell->IsClosed()) << i;
    ASSERT_NE(shell->AddCell(face, orientation), nullptr);
  }
  EXPECT_TRUE(body->Complete(0, "", 0));
  EXPECT_TRUE(shell->IsClosed());
  // IsClosed is the domain's answer; this looks at the flag stored in the kernel shape, which
  // kernel algorithms read.
  EXPECT_TRUE(QORShapeOf(shell).Closed()) << "the kernel's flag is brought up to date";
  // Twelve edges and not 6 * 4 = 24 show that the faces still share their edges, which is what
  // lets the shell close.
  ExpectBody(body, {1, 6, 12, 8});
}

// Tags are not part of the kernel's bytes. They are restored by position: the list of the body
// read back must name the same sub-shapes in the same order, so the object at index i gets the tag
// that index i had before.
TEST_F(QORBodyTest, SubShapeList_ReattachesTagsAfterAKernelRoundTrip) {
  QORBody* body = Box();
  // Cells and domains have to be asked for first, since the list carries only objects that exist
  // and their tags are what is to be restored.
  QORListPtrQORCell cells;
  body->GetAllCells(cells);
  body->GetDomain(1);
  const std::vector<QORBodySubShape> list = QORListSubShapes(body);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front().cell, nullptr) << "the body's compound comes first";

  std::stringstream stream;
  BinTools::Write(QORKernelOf(body)->shape, stream);
  TopoDS_Shape read;
  BinTools::Read(read, stream);
  // A second container, because a tag can be taken only once within one. In the original container
  // the tags are still in use.
  QORGeoFactory other;
  QORBody* loaded = QORMakeBodyFromShape(&other, read, body->GetPersistentTag());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetPersistentTag(), body->GetPersistentTag()) << "the tag asked for";

  const std::vector<QORBodySubShape> loadedList = QORListSubShapes(loaded);
  // An assertion, since the loop below reads both lists with the same index.
  ASSERT_EQ(loadedList.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(loadedList[i].shape.ShapeType(), list[i].shape.ShapeType()) << i;
    const int index = static_cast<int>(i);
    if (list[i].cell) {
      const QORULONG32 tag = list[i].cell->GetPersistentTag();
      QORIHRXObject* cell = QORAttachSubShapeObject(loaded, index, QORSubShapeCell, tag);
      ASSERT_NE(cell, nullptr) << i;
      EXPECT_EQ(cell->GetPersistentTag(), tag);
    }
    if (list[i].domain) {
      const QORULONG32 tag = list[i].domain->GetPersistentTag();
      QORIHRXObject* domain = QORAttachSubShapeObject(loaded, index, QORSubShapeDomain, tag);
      ASSERT_NE(domain, nullptr) << i;
      EXPECT_EQ(domain->GetPersistentTag(), tag);
    }
  }
  // Each tagged face of the loaded body lies where the face of that tag was.
  QORListPtrQORCell loadedFaces;
  // These are the objects attached above, now reached in the usual way, so their tags are the
  // restored ones.
  ASSERT_EQ(loaded->GetCells(2, loadedFaces), 6);
  for (int i = 1; i <= 6; ++i) {
    auto* original =
        static_cast<QORCell*>(Factory().FindObjectFromTag(loadedFaces[i]->GetPersistentTag()));
    ASSERT_NE(original, nullptr);
    QORMathBox a, b;
    original->GetBoundingBox(a);
    loadedFaces[i]->GetBoundingBox(b);
    EXPECT_NEAR(a.GetDiagonalLength(), b.GetDiagonalLength(), 1e-9);
    // Opposite faces of a box have equal diagonals, so the length alone could not tell them apart.
    // The corners do.
    QORMathPoint lowA, highA, lowB, highB;
    a.GetExtremities(lowA, highA);
    b.GetExtremities(lowB, highB);
    EXPECT_TRUE(lowA.IsEqual(lowB, 1e-9) && highA.IsEqual(highB, 1e-9)) << i;
  }
  // Before the start, past the end, and the compound at index 0: in none of these places is there
  // a cell to attach a tag to.
  EXPECT_EQ(QORAttachSubShapeObject(loaded, -1, QORSubShapeCell, 5), nullptr);
  EXPECT_EQ(QORAttachSubShapeObject(loaded, static_cast<int>(list.size()), QORSubShapeCell, 5),
            nullptr);
  EXPECT_EQ(QORAttachSubShapeObject(loaded, 0, QORSubShapeCell, 5), nullptr)
      << "the compound has no cell";
  // The tag asked for is a wish: since the loaded body already has it in this container, the
  // second one is made under another tag.
  EXPECT_NE(QORMakeBodyFromShape(&other, read, body->GetPersistentTag())->GetPersistentTag(),
            body->GetPersistentTag())
      << "a tag taken already gives a new one";
}

// A domain moved to another body is the same object, and so are the cells of its sub-shapes:
// tags, attributes and debug colours come along; the former body no longer holds them.
TEST_F(QORBodyTest, MoveDomain_CarriesTheDomainAndItsCellsAsTheyAre) {
  QORBody* box = Box();
  QORBody* target = Factory().CreateBody();
  QORDomain* lump = box->GetDomain(1);
  lump->AddAttribute(new QORTestAttribute);
  QORListPtrQORCell faces;
  ASSERT_EQ(box->GetCells(2, faces), 6);
  // The colour, the tags and the attribute are set before the move and read after it, which tells
  // a moved object from a copy.
  faces[3]->PutDebugColor(15, 0, 0);
  std::vector<QORULONG32> tags;
  for (int i = 1; i <= faces.Size(); ++i)
    tags.push_back(faces[i]->GetPersistentTag());
  const QORULONG32 lumpTag = lump->GetPersistentTag();

  // What cannot move: a null domain, a shell bounding a volume, a domain of another container.
  EXPECT_EQ(target->MoveDomain(nullptr), nullptr);
  // The refused moves come before the real one, so the checks after it also show that a refusal
  // left the lump as it was.
  QORShell* bounding = static_cast<QORVolume*>(lump->GetCell(1))->GetDomain(1);
  EXPECT_EQ(target->MoveDomain(bounding), nullptr) << "it moves with its lump";
  QORGeoFactory elsewhere(0.001);
  QORBody* foreign = elsewhere.CreateBody();
  EXPECT_EQ(foreign->MoveDomain(lump), nullptr) << "tags belong to one container";
  EXPECT_EQ(box->MoveDomain(lump), lump) << "already one of its domains";

  // Returns the very pointer it was given. AddDomain, in contrast, makes a new object in the
  // target and leaves the source as it was.
  EXPECT_EQ(target->MoveDomain(lump, 1), lump);
  EXPECT_EQ(lump->GetBody(), target);
  EXPECT_EQ(lump->GetPersistentTag(), lumpTag);
  EXPECT_EQ(lump->GetLocation(), 1);
  EXPECT_NE(lump->GetAttribute("TopologyTestAttr"), nullptr);
  EXPECT_TRUE(box->IsEmpty());
  ExpectBody(target, {1, 6, 12, 8});
  QORListPtrQORCell moved;
  ASSERT_EQ(target->GetCells(2, moved), 6);
  for (int i = 1; i <= moved.Size(); ++i) {
    EXPECT_EQ(moved[i], faces[i]) << "the same face object";
    // The vector counts from 0 and the list from 1.
    EXPECT_EQ(moved[i]->GetPersistentTag(), tags[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(moved[i]->GetBody(), target);
  }
  int rgb[3];
  faces[3]->GetDebugColor(rgb[0], rgb[1], rgb[2]);
  EXPECT_EQ(rgb[0], 15);
  // Moving within the same body changes nothing and returns the domain.
  EXPECT_EQ(target->MoveDomain(lump), lump);
  elsewhere.RemoveAll();
}

namespace {

TEST_F(QORBodyTest, CellCounts_AreTheDistinctSubShapesOfEachKind) {
  // Starting from -1, an output that is never written cannot pass for a real count.
  int v = -1, e = -1, f = -1, s = -1;
  EXPECT_TRUE(Box()->GetCellCounts(v, e, f, s));
  EXPECT_EQ(v, 8);
  EXPECT_EQ(e, 12);
  EXPECT_EQ(f, 6);
  EXPECT_EQ(s, 1);
  // Shared cells count once: a shell of two faces along one edge.
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0),
                                     gp_Pnt(0, 1, 0), Standard_True);
  // The wire closes on itself, so the 4 edges have 8 ends but only 4 vertices; counting without
  // sharing would give 8.
  QORBody* square = Body(BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face());
  EXPECT_TRUE(square->GetCellCounts(v, e, f, s));
  EXPECT_EQ(v, 4);
  EXPECT_EQ(e, 4);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(s, 0);
  // Counting makes no cell.
  QORBody* empty = Factory().CreateBody();
  // The variables still hold the numbers of the square, so a zero sum shows that they are reset
  // for a body without shapes.
  EXPECT_TRUE(empty->GetCellCounts(v, e, f, s));
  EXPECT_EQ(v + e + f + s, 0);
}

// Cells and domains belong to their body and are not explicit, even though they have tags.
TEST_F(QORBodyTest, IsExplicit_ForRootsOfTheContainerOnly) {
  QORBody* box = Box();
  EXPECT_TRUE(box->IsExplicit());
  QORListPtrQORCell faces;
  box->GetCells(2, faces);
  ASSERT_GT(faces.Size(), 0);
  EXPECT_FALSE(faces[1]->IsExplicit());
  EXPECT_FALSE(box->GetDomain(1)->IsExplicit());
  // Keeps the body alive after Remove so that it can still be asked. Being explicit depends on
  // belonging to the container, not on being a body.
  QORBody_var held(box);
  Factory().Remove(box);
  EXPECT_FALSE(held->IsExplicit());
}

} // namespace
