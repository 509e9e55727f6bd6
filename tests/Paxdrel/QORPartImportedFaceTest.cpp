// The face importer on exchange-model faces through the real line, circle, plane and cylinder
// importers: the M2 face it makes (surface, orientation, loops and which goes first), the face's
// own 3D road of a loop (shared, cloned and left-out edges, failed lay-downs), its cells, edge
// identifiers, colours and report, and M2 faces transferred into valid modeler faces.
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedFaceTestSupport.h"

#include "QORBodyCounts.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Shell.h"
#include "QORDXM2Surface.h"
#include "QORDXStats.h"
#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelLoop.h"
#include "QORIExchangeSurface.h"
#include "QORLine.h"
#include "QORMMMEdge.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedPlane.h"
#include "QORPartSettings.h"
#include "QORTie.h"
#include "QORTraceCapture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace paxdrel_import_test;
using namespace paxdrel_face_test;

// Drives the face importer with exchange-model faces built in memory and checks the M2 face it
// returns, often going on to the transferred modeler body. A test builds its input with the model
// builder or the fixture's helpers, sets options through scoped objects, takes an importer from
// NewFace and passes the input to Create. Results are then read from the M2 face, the importer
// itself, its test peer, the traces and the event sink. The sink gathers events over a whole test,
// so several tests that import more than once clear it between runs. A local face type that also
// answers as a surface serves the test where the support of a face is another face.
class QORTestFaceAsSurface;
QORBaseUnknown* CreateTIEQORIExchangeFaceQORTestFaceAsSurface(QORBaseUnknown*, void*);
QORBaseUnknown* CreateTIEQORIExchangeSurfaceQORTestFaceAsSurface(QORBaseUnknown*, void*);

/// An exchange face that is also an exchange surface of the face type, as a file may give the
/// support of a face: its surface is the face given to SetSurfaceFace, or itself.
class QORTestFaceAsSurface : public QORExchangeModelFace {
  QOR_DECLARE_CLASS(QORTestFaceAsSurface)
public:
  void SetSurfaceFace(QORTestFaceAsSurface* face) { _surfaceFace = face; }
  void SetSurfaceIsItself() { _itself = true; }
  QORIExchangeSurface_var GetSurface() {
    // The flag wins over the given face, and the base class answers when neither is set. An inner
    // face with neither therefore hands out its real plane, which ends the chain of faces.
    if (_itself)
      return QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(this));
    if (_surfaceFace)
      return QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_surfaceFace.Ptr()));
    return QORExchangeModelFace::GetSurface();
  }
  // The geometry queries answer E_NOTIMPL, so an object of this class can be recognised by its
  // type but not evaluated as a surface.
  HRESULT GetNormal(int, const double*, double*) { return E_NOTIMPL; }
  HRESULT GetTangents(int, const double*, double*, double*) { return E_NOTIMPL; }
  // Names the face interface as the surface type, where a real support would name its geometry. A
  // null pointer gives E_FAIL and nothing is written.
  HRESULT GetSurfaceType(IID* type) {
    if (!type)
      return E_FAIL;
    *type = IID_QORIExchangeFace;
    return S_OK;
  }
  HRESULT GetParamRangeRect(double*, double*, QORBaseUnknown_var) { return E_NOTIMPL; }
  HRESULT GetPointAtParam(int, const double*, double*) { return E_NOTIMPL; }

  // Adds the tie creators that let one object be reached both as an exchange face and as an
  // exchange surface. It has to run before an import uses the class. The local static makes a
  // second call harmless, because the dictionary is filled once per process.
  static void Register() {
    static const bool registered = [] {
      QORFillDictionary(MetaObject(), QORIExchangeFace::MetaObject(),
                        &CreateTIEQORIExchangeFaceQORTestFaceAsSurface, nullptr, 1);
      QORFillDictionary(MetaObject(), QORIExchangeSurface::MetaObject(),
                        &CreateTIEQORIExchangeSurfaceQORTestFaceAsSurface, nullptr, 1);
      return true;
    }();
    (void)registered;
  }

private:
  QOR_var<QORTestFaceAsSurface> _surfaceFace;
  bool _itself = false;
};

QOR_IMPLEMENT_CLASS(QORTestFaceAsSurface, QORClassPlain, QORExchangeModelFace, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeFace, QORTestFaceAsSurface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeSurface, QORTestFaceAsSurface, QORClassTieReused)

namespace {

using Vec = QORMathVector;
using Use = std::pair<QORExchangeModelEdge*, bool>;

class FaceImporterTest : public FaceTest {
protected:
  /// The modeler lines among the container's root objects.
  int ContainerLines() const {
    int lines = 0;
    // Next takes the previous object and starts from null. A count of 0 after an import shows that
    // no line was left behind, and a count above 0 that curves were kept.
    for (QORIHRXObject* object = Container()->Next(nullptr); object;
         object = Container()->Next(object))
      if (dynamic_cast<QORLine*>(object))
        ++lines;
    return lines;
  }
};

TEST_F(FaceImporterTest, UnitSquare_FourSharedEdgesAndAValidFaceOfAreaOne) {
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  // The identifier is set before Create, which copies it to the M2 face.
  square->SetId(31);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, square.Ptr());
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2->GetId(), 31u);
  EXPECT_EQ(m2->GetPartFace(), face.Ptr());
  // Starts at 0, which is neither orientation, so the 1 expected below must have been written by
  // GetSurface.
  int orientation = 0;
  ASSERT_NE(m2->GetSurface(&orientation), nullptr);
  EXPECT_EQ(orientation, 1);
  ASSERT_EQ(m2->GetNumberOfLoops(), 1);
  QORDXM2Loop* loop = m2->GetLoop(1);
  ASSERT_EQ(loop->GetNumberOfEdges(), 4);
  // Filled from the exchange loop in the order of its uses, so the comparison with GetEdgesIds
  // below checks the order as well as the values.
  std::vector<int> expected;
  for (int i = 1; i <= 4; ++i) {
    short sense = 0;
    QORMMMEdge* edge = loop->GetEdge(i, &sense);
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(edge->GetNumberOfPCurves(), 1);
    expected.push_back(square->Loop(1)->Use(i)->Edge()->Id());
    EXPECT_EQ(edge->GetId(), static_cast<unsigned>(expected.back()));
  }
  // The edge identifiers in creation order, in an array the caller frees.
  int* ids = nullptr;
  ASSERT_EQ(face->GetEdgesIds(ids), 4);
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(std::vector<int>(ids, ids + 4), expected);
  // The array is released with free, not delete[], so GetEdgesIds must keep allocating it with the
  // C allocator.
  std::free(ids);
  // A successful loop outside recovery leaves no intermediate curve.
  EXPECT_EQ(QORPartImportedFaceTestPeer::IntermediateCurves(*face), 0);
  EXPECT_EQ(ContainerLines(), 0);
  EXPECT_EQ(face->GetCreationSucceeded(), 1);

  QORBody* body = Transfer(m2);
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_NEAR(Area(body), 1.0, 1e-9);
  EXPECT_TRUE(IsValid(body));
  // The cells are those of the transferred body, so the list is built after Transfer. Without a
  // transfer the M2 face would have no cell to give.
  face->CreateListOfCells();
  QORListPtrQORCell cells = face->GetListFaceHRX();
  EXPECT_EQ(cells.Size(), 1);
}

TEST_F(FaceImporterTest, GetEdgesIds_NoneLeavesThePointerUntouched) {
  QOR_var<QORPartImportedFace> face = NewFace();
  int marker = 0;
  // A real address rather than null, so that a pointer reset to null would be noticed as well as
  // one set to a new array. Create is not called here, so the importer has no edges.
  int* ids = &marker;
  EXPECT_EQ(face->GetEdgesIds(ids), 0);
  EXPECT_EQ(ids, &marker);
}

TEST_F(FaceImporterTest, PlateWithCircularHole_SplitCircleAndAreaOfThePlateLessTheHole) {
  QOR_var<QORExchangeModelFace> plate = Plate(/*circleFirst=*/false, /*markOuter=*/true);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, plate.Ptr());
  ASSERT_NE(m2, nullptr);
  ASSERT_EQ(m2->GetNumberOfLoops(), 2);
  EXPECT_EQ(m2->GetLoop(1)->GetNumberOfEdges(), 4) << "the rectangle first";
  // The single circle edge is split in two, laid down into one M2 p-curve of two pieces.
  QORDXM2Loop* hole = m2->GetLoop(2);
  ASSERT_EQ(hole->GetNumberOfEdges(), 1);
  QORMMMEdge* circle = hole->GetEdge(1);
  ASSERT_EQ(circle->GetNumberOfPCurves(), 1);
  EXPECT_EQ(circle->GetPCurve(1)->GetNumberOfPieces(), 2);

  QORBody* body = Transfer(m2);
  // The circle adds one edge and one vertex to the four and four of the rectangle, although it was
  // laid down in two pieces: the split must not show in the body.
  ExpectBody(body, {1, 1, 5, 5});
  // The rectangle has area 12 and the circle radius 1, so about 8.858 is left. A hole taken as
  // material, or lost, would miss this by far.
  EXPECT_NEAR(Area(body), 12.0 - M_PI, 0.006);
  EXPECT_TRUE(IsValid(body));
  // One wire for the outer boundary and one for the hole.
  EXPECT_EQ(Wires(body), 2);
}

TEST_F(FaceImporterTest, LoopOrder_CircleFirstNeitherOuter_RectangleFirstOnlyWithTheOption) {
  for (int canModify : {0, 1}) {
    SCOPED_TRACE("GetCanModifyLoopsOrder " + std::to_string(canModify));
    // Clears the events of the previous pass, so that the values read below come from this import.
    _sink->Clear();
    ScopedGeometryOptions geometry;
    if (canModify)
      geometry->SetCanModifyLoopsOrder(1);
    QOR_var<QORExchangeModelFace> plate = Plate(/*circleFirst=*/true, /*markOuter=*/false);
    QOR_var<QORPartImportedFace> face = NewFace();
    QORDXM2Face* m2 = Create(*face, plate.Ptr());
    ASSERT_NE(m2, nullptr);
    ASSERT_EQ(m2->GetNumberOfLoops(), 2);
    // Both events carry 2 with the option and without it. The option decides whether the loops are
    // really exchanged, not whether the wrong order is noticed.
    EXPECT_EQ(_sink->LastInteger("QORPartImportedFace.Warning.InvalidLoopSurface"), 2);
    EXPECT_EQ(_sink->LastInteger("QORPartImportedFace.Info.ChangeExternalLoop"), 2);
    // The rectangle has four edges, the circle one.
    EXPECT_EQ(m2->GetLoop(1)->GetNumberOfEdges(), canModify ? 4 : 1);
    // The transfer is checked when the rectangle has been moved to the front. With the circle
    // still first, the test stops at the loop order.
    if (canModify) {
      QORBody* body = Transfer(m2);
      EXPECT_NEAR(Area(body), 12.0 - M_PI, 0.006);
      EXPECT_TRUE(IsValid(body));
    }
  }
}

// Dropping a loop shifts the numbering: the outer rectangle is loop 3 of the exchange face but the
// second loop that builds. An importer that mixed up the two counts would send the wrong loop
// first.
TEST_F(FaceImporterTest, LoopOrder_TinyFirstLoopLeftOut_OuterThirdSentFirst) {
  auto plane = Plane();
  // Loop 1: a triangle of edges 0.001 long (each left out: the loop makes no curve).
  std::vector<QOR_var<QORExchangeModelEdge>> keep;
  auto tiny = Polygon(plane, {{0.5, 0.5}, {0.501, 0.5}, {0.5005, 0.5008}}, false, keep);
  auto circle = CircleLoop(plane, {2, 1.5}, 1.0, true, keep);
  auto outer = Polygon(plane, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, keep);
  auto plate = _model.Make<QORExchangeModelFace>();
  plate->SetSurface(plane);
  // The order of this list gives the loop numbers, with the outer loop deliberately last.
  for (auto* loop : {tiny.Ptr(), circle.Ptr(), outer.Ptr()})
    plate->AddLoop(loop);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, plate.Ptr());
  ASSERT_NE(m2, nullptr);
  ASSERT_EQ(m2->GetNumberOfLoops(), 2);
  EXPECT_EQ(m2->GetLoop(1)->GetNumberOfEdges(), 4) << "the outer rectangle first";
  EXPECT_EQ(m2->GetLoop(2)->GetNumberOfEdges(), 1) << "then the circle";
  EXPECT_NEAR(Area(Transfer(m2)), 12.0 - M_PI, 0.006);
}

TEST_F(FaceImporterTest, SingleTinyLoop_NoM2FaceAndNotThinZero) {
  // Edges 0.001 long are left out; edges shorter than the resolution, kept with QORDX_OptimDK,
  // make degenerate lines: either way no edge makes a curve.
  for (int optimDK : {0, 1}) {
    SCOPED_TRACE("QORDX_OptimDK " + std::to_string(optimDK));
    ScopedFaceSettings settings;
    settings->QORDX_OptimDK = optimDK;
    const double side = optimDK ? 0.0005 : 0.001;
    auto square = QORExchangeModelBuilder::MakeRectangularFace(
        _model, QORMathPoint(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0), side, side);
    QOR_var<QORPartImportedFace> face = NewFace();
    EXPECT_EQ(Create(*face, square.Ptr()), nullptr);
    // Zero here tells a face that vanished because it is too small from one that failed for
    // another reason, although CreationSucceeded is 0 in both situations.
    EXPECT_EQ(face->IsNotThin(), 0);
    EXPECT_EQ(face->GetCreationSucceeded(), 0);
    // A loop whose edges are too small is dropped, not counted as a loop error, even though no
    // face comes out of it.
    EXPECT_EQ(Count("QORPartImportedFace.Error.CreateLoop"), 0);
  }
}

TEST_F(FaceImporterTest, ThreeDRoad_TinyEdgeOfSeveralIsLeftOutUnlessOptimDK) {
  struct Case {
    double gap;
    int optimDK;
    int edges;
  };
  // The gap is the length of the side from (1, 0) to (1, gap). At 0.001 it is dropped and three
  // edges remain, at 0.002 it is kept, so the limit lies between them. With QORDX_OptimDK even the
  // 0.001 side stays, giving four.
  for (const Case& c : {Case{0.001, 0, 3}, Case{0.002, 0, 4}, Case{0.001, 1, 4}}) {
    SCOPED_TRACE("gap " + std::to_string(c.gap) + " OptimDK " + std::to_string(c.optimDK));
    ScopedFaceSettings settings;
    settings->QORDX_OptimDK = c.optimDK;
    auto plane = Plane();
    std::vector<QOR_var<QORExchangeModelEdge>> keep;
    // The short side is one of four, so the loop still builds when it is dropped, unlike a loop
    // made of tiny edges alone.
    auto loop = Polygon(plane, {{0, 0}, {1, 0}, {1, c.gap}, {0, 1}}, true, keep);
    auto quad = _model.Make<QORExchangeModelFace>();
    quad->SetSurface(plane);
    quad->AddLoop(loop);
    QOR_var<QORPartImportedFace> face = NewFace();
    QORDXM2Face* m2 = Create(*face, quad.Ptr());
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->GetLoop(1)->GetNumberOfEdges(), c.edges);
  }
}

TEST_F(FaceImporterTest, ThreeDRoad_EdgeUsedTwiceInOneLoopGetsAClone) {
  auto plane = Plane();
  std::vector<QOR_var<QORExchangeModelEdge>> keep;
  // Given both to the slit edge and to Polygon, so that the slit starts at a vertex the square
  // already uses and the loop stays connected.
  auto corner = QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(0, 0, 0));
  auto inner = QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(0.5, 0.5, 0));
  auto slit = QORExchangeModelBuilder::MakeLineEdge(_model, corner, inner);
  auto loop = Polygon(plane, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, keep, corner.Ptr());
  // The square gives uses 1 to 4, so these become 5 and 6. Their opposite flags make the loop run
  // along the slit to the inner vertex and back over the same edge.
  loop->AddEdgeUse(QORExchangeModelBuilder::MakePlanarEdgeUse(_model, slit, false, plane));
  loop->AddEdgeUse(QORExchangeModelBuilder::MakePlanarEdgeUse(_model, slit, true, plane));
  auto slitFace = _model.Make<QORExchangeModelFace>();
  slitFace->SetSurface(plane);
  slitFace->AddLoop(loop);
  // Has to exist before Create, since the cloning message is written during the import.
  QORTraceCapture traces;
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, slitFace.Ptr());
  ASSERT_NE(m2, nullptr);
  QORDXM2Loop* m2Loop = m2->GetLoop(1);
  ASSERT_EQ(m2Loop->GetNumberOfEdges(), 6);
  EXPECT_EQ(m2Loop->GetEdge(5)->GetId(), static_cast<unsigned>(slit->Id()));
  EXPECT_FALSE(m2Loop->GetEdge(5)->IsClone());
  // The first use takes the edge itself and the second a clone, so six uses give six M2 edges but
  // five identifiers: four for the square and one for the slit.
  EXPECT_TRUE(m2Loop->GetEdge(6)->IsClone());
  // Compared as a whole, with the edge identifier and the line end, so a change in the message
  // text has to be made here too.
  const std::string cloned =
      "<W> L'arete " + std::to_string(slit->Id()) + " existe deja dans la loop, on la clone\n";
  EXPECT_TRUE(traces.Has(4, cloned));
  int* ids = nullptr;
  ASSERT_EQ(face->GetEdgesIds(ids), 5) << "the slit edge is listed once";
  std::free(ids);
}

TEST_F(FaceImporterTest, ThreeDRoad_EdgeWithoutCurve) {
  struct Case {
    const char* name;
    double gap;
    bool single;
    bool built;
  };
  const Case cases[] = {{"small gap", 0.01, false, true},
                        {"gap above the file tolerance", 0.05, false, false},
                        {"single-edge loop", 0.0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink->Clear();
    ScopedExchangeOptions options;
    // The three cases are measured against this value: a gap of 0.01 lies below 0.02 and is closed
    // without a curve, while 0.05 lies above it and makes the loop fail.
    options->SetInputFileTolerance(0.02);
    auto plane = Plane();
    std::vector<QOR_var<QORExchangeModelEdge>> keep;
    QOR_var<QORExchangeModelLoop> loop;
    if (c.single) {
      loop = CircleLoop(plane, {0, 0}, 1.0, false, keep);
      keep.back()->SetCurve(nullptr);
    } else {
      // The fifth point lies on the side x = 0, so the closing edge runs from (0, gap) to (0, 0)
      // and has length gap. It is the last one in keep, and the next line takes its curve away.
      loop = Polygon(plane, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, c.gap}}, true, keep);
      keep.back()->SetCurve(nullptr);
    }
    auto withHole = _model.Make<QORExchangeModelFace>();
    withHole->SetSurface(plane);
    withHole->AddLoop(loop);
    QOR_var<QORPartImportedFace> face = NewFace();
    QORDXM2Face* m2 = Create(*face, withHole.Ptr());
    EXPECT_EQ(m2 != nullptr, c.built);
    // A loop whose only edge has no curve made no curve at all: it is left out as tiny, and
    // the face with it.
    EXPECT_EQ(Count("QORPartImportedFace.Error.CreateLoop"), c.built || c.single ? 0 : 1);
    if (c.single) {
      EXPECT_EQ(face->IsNotThin(), 0);
    }
    if (m2) {
      // The loop had five uses. The one without a curve makes no M2 edge, and its neighbours must
      // meet across the gap.
      EXPECT_EQ(m2->GetLoop(1)->GetNumberOfEdges(), 4);
    }
  }
}

TEST_F(FaceImporterTest, ThreeDRoad_CurveOffTheSurface_ProjectedUnlessNoRattrapFaceTwo) {
  // With 0 a failed lay-down is tried again by projection. With 2 that second attempt is barred,
  // and the loop fails at once.
  for (int noRattrap : {0, 2}) {
    SCOPED_TRACE("QORDXNoRattrapFace " + std::to_string(noRattrap));
    _sink->Clear();
    ScopedFaceSettings settings;
    settings->QORDXNoRattrapFace = noRattrap;
    // A plane face whose boundary curves run 0.5 above the plane.
    auto plane = Plane();
    auto loop = _model.Make<QORExchangeModelLoop>();
    loop->SetOuter(true);
    const QORMathPoint corners[4] = {QORMathPoint(0, 0, 0.5), QORMathPoint(1, 0, 0.5),
                                     QORMathPoint(1, 1, 0.5), QORMathPoint(0, 1, 0.5)};
    QOR_var<QORExchangeModelVertex> vertices[4];
    for (int i = 0; i < 4; ++i)
      vertices[i] = QORExchangeModelBuilder::MakeVertex(_model, corners[i]);
    for (int i = 0; i < 4; ++i) {
      // The uses get no p-curve, so the importer has just the 3D curves to work from, and these do
      // not lie on the plane.
      auto use = _model.Make<QORExchangeModelEdgeUse>();
      // The index wraps, so edge 3 runs from vertex 3 back to vertex 0 and neighbouring edges
      // share their vertex objects.
      use->SetEdge(
          QORExchangeModelBuilder::MakeLineEdge(_model, vertices[i], vertices[(i + 1) % 4]));
      loop->AddEdgeUse(use);
    }
    auto off = _model.Make<QORExchangeModelFace>();
    off->SetSurface(plane);
    off->AddLoop(loop);
    QOR_var<QORPartImportedFace> face = NewFace();
    QORDXM2Face* m2 = Create(*face, off.Ptr());
    if (noRattrap == 2) {
      EXPECT_EQ(m2, nullptr);
      EXPECT_EQ(Count("QORPartImportedLoop.Info.LayDownKOtryProj"), 0);
      EXPECT_EQ(Count("QORPartImportedFace.Error.CreateLoop"), 1);
    } else {
      // What is checked is that the projection was attempted. Whether a face comes out of it is
      // left open here.
      EXPECT_GE(Count("QORPartImportedLoop.Info.LayDownKOtryProj"), 1);
    }
  }
}

TEST_F(FaceImporterTest, FailedLoopUnderRecovery_KeepsItsCurves) {
  ScopedFaceSettings settings;
  // Makes the import of a perfectly good square fail, so that the clean-up after a failure can be
  // seen on simple input.
  settings->QORDXForceKO = 1;
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  QOR_var<QORPartImportedFace> face = NewFace();
  EXPECT_EQ(Create(*face, square.Ptr()), nullptr);
  EXPECT_EQ(Count("QORPartImportedFace.Error.CreateLoop"), 1);
  EXPECT_EQ(face->GetCreationSucceeded(), 0);
  // Under forced KO the face is in recovery: its curves stay for the failure road.
  EXPECT_EQ(QORPartImportedFaceTestPeer::IntermediateCurves(*face), 4);
  // One line for each side of the square, still in the container. The same square imported without
  // the forced failure leaves none.
  EXPECT_EQ(ContainerLines(), 4);
}

TEST_F(FaceImporterTest, ImportOnlyFace_OtherFaceSkippedWithoutTouchingTheEngine) {
  ScopedFaceSettings settings;
  settings->QORDXImportOnlyFace = 5;
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  square->SetId(7);
  // Counted after the exchange face is built and before the importer exists, so neither making the
  // importer nor the skipped Create may add an object to the engine.
  const int objects = Engine()->GetNumberOfObjects();
  QOR_var<QORPartImportedFace> face = NewFace();
  EXPECT_EQ(Create(*face, square.Ptr()), nullptr);
  EXPECT_EQ(Engine()->GetNumberOfObjects(), objects);
  EXPECT_TRUE(HasText("[7450] -- ImportedFace -- Face not imported # 7 / Waiting for face # 5"));
}

TEST_F(FaceImporterTest, FaceWithoutLoops_SurfaceOnly) {
  auto plane = Plane();
  // There is no loop to bound the face, so the plane carries its own range.
  plane->SetRange(0, 0, 2, 2);
  auto bare = _model.Make<QORExchangeModelFace>();
  bare->SetSurface(plane);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, bare.Ptr());
  ASSERT_NE(m2, nullptr);
  EXPECT_NE(m2->GetSurface(), nullptr);
  EXPECT_EQ(m2->GetNumberOfLoops(), 0);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedFace.Info.NbOfLoop"), 0);
  // The missing loops are reported as an error, yet Create still returns an M2 face: here the
  // event does not mean failure.
  EXPECT_EQ(Count("QORPartImportedFace.Error.NoLoop"), 1);
}

TEST_F(FaceImporterTest, FaceWithoutSurface_FailsAndReportsZero) {
  QORDXStats stats;
  QORDXStats* previous = QORDXStats::SetCurrent(&stats);
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  square->SetSurface(nullptr);
  square->SetId(44);
  QOR_var<QORPartImportedFace> face = NewFace();
  EXPECT_EQ(Create(*face, square.Ptr()), nullptr);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceSurf"), 1);
  EXPECT_EQ(face->GetCreationSucceeded(), 0);
  QORBaseUnknown_var input(square.Ptr());
  // Codes 0 and -2 both reach the report as status 0 for this failed face, and each call adds the
  // face's identifier to counter 19. Two calls therefore give 44 twice, and the later call with 1
  // adds nothing.
  face->UpdateReport(0, input);
  face->UpdateReport(-2, input);
  EXPECT_EQ(_report->Statuses(), (std::vector<int>{0, 0}));
  QORDXStatsCounter counter;
  ASSERT_EQ(stats.GetCounter(19, counter), S_OK);
  EXPECT_EQ(counter.values, (std::vector<double>{44, 44}));
  face->UpdateReport(1, input);
  ASSERT_EQ(stats.GetCounter(19, counter), S_OK);
  EXPECT_EQ(counter.values.size(), 2u) << "a created face is not counted";
  QORDXStats::SetCurrent(previous);
}

TEST_F(FaceImporterTest, SurfaceThatIsAFace_FollowedOneLevelDeep) {
  // Without the ties in the dictionary the test class could not be reached through the interfaces
  // declared for it here.
  QORTestFaceAsSurface::Register();
  // The inner face: the unit square's plane and loop.
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  auto inner = _model.Make<QORTestFaceAsSurface>();
  // Takes over the plane and the loop of the square, so the expected area is again 1.
  inner->SetSurface(square->Surface());
  inner->AddLoop(square->Loop(1));
  auto outer = _model.Make<QORTestFaceAsSurface>();
  // The outer face gets no loop of its own. A loop in the result can therefore come from nowhere
  // but the inner face.
  outer->SetSurfaceFace(inner);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, outer.Ptr());
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(Count("QORPartImportedFace.Error.SurfaceIsAFace"), 1);
  EXPECT_EQ(Count("QORPartImportedFace.Info.SurfaceOf2ndFace"), 1);
  ASSERT_EQ(m2->GetNumberOfLoops(), 1);
  EXPECT_EQ(m2->GetLoop(1)->GetNumberOfEdges(), 4) << "the inner face's loop";
  EXPECT_NEAR(Area(Transfer(m2)), 1.0, 1e-9);

  // A face that is its own surface ends after one level, as a face without surface.
  _sink->Clear();
  auto itself = _model.Make<QORTestFaceAsSurface>();
  itself->SetSurfaceIsItself();
  QOR_var<QORPartImportedFace> selfFace = NewFace();
  EXPECT_EQ(Create(*selfFace, itself.Ptr()), nullptr);
  // The surface is found to be a face on the first look, and again after following it once. The
  // importer then stops instead of going round for ever, and reports the missing surface.
  EXPECT_EQ(Count("QORPartImportedFace.Error.SurfaceIsAFace"), 2);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceSurf"), 1);
  EXPECT_EQ(selfFace->GetCreationSucceeded(), 0);
}

TEST_F(FaceImporterTest, ColourOpacityAndGroups_ReadWhenOptionsImportColours) {
  ScopedExchangeOptions options;
  options->SetImportColorsLayers(S_OK);
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  ASSERT_TRUE(square->SetColor(0.2, 0.4, 0.6));
  ASSERT_TRUE(square->SetOpacity(0.5));
  square->AddGroupName(QORUnicodeString("G1"));
  QOR_var<QORPartImportedFace> face = NewFace();
  // Still 0 before Create, which shows that the colour is read during the import.
  EXPECT_EQ(face->IsOverRiding(), 0);
  ASSERT_NE(Create(*face, square.Ptr()), nullptr);
  EXPECT_EQ(face->IsOverRiding(), 1);
  double r = 0, g = 0, b = 0, opacity = 0;
  QORIExchangeProperty_var property;
  face->ColorOfOverRiding(r, g, b, opacity, property);
  EXPECT_DOUBLE_EQ(r, 0.2);
  EXPECT_DOUBLE_EQ(g, 0.4);
  EXPECT_DOUBLE_EQ(b, 0.6);
  EXPECT_DOUBLE_EQ(opacity, 0.5);
  // The property handed back is the exchange face itself, compared by address.
  EXPECT_EQ(property.GetImpl(), static_cast<QORBaseUnknown*>(square.Ptr()));
  QORListValQORUnicodeString* names = nullptr;
  face->GetGroupsNames(names);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->Size(), 1);
  QORListValQORUnicodeString* again = nullptr;
  face->GetGroupsNames(again);
  // Two calls must give the same address. The list stays with the face, so a caller must not free
  // it.
  EXPECT_EQ(again, names) << "handed out without copy";
}

TEST_F(FaceImporterTest, Orientation_ReversedFaceZEQAndRecoveryModeCompose) {
  struct Case {
    bool reversed;
    bool zeq;
    short recovery;
    int orientation;
  };
  // The result starts at 1 and changes sign once for a reversed face, once for ZEQ and once for a
  // recovery mode other than 0. Modes 1 and 3 act alike. For example, reversed, ZEQ and mode 3
  // make three changes and give -1, while reversed with mode 1 makes two and gives 1.
  const Case cases[] = {{false, false, 0, 1}, {true, false, 0, -1},  {false, true, 0, -1},
                        {true, true, 0, 1},   {false, false, 1, -1}, {true, false, 1, 1},
                        {false, true, 3, 1},  {true, true, 3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("reversed ") + (c.reversed ? "1" : "0") + " ZEQ " +
                 (c.zeq ? "1" : "0") + " recovery " + std::to_string(c.recovery));
    auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                               Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
    square->SetParamReversed(c.reversed);
    // The support's importer is the one the engine already holds for that surface identifier.
    QOR_var<QORZEQPlaneImporter> plane = QORZEQPlaneImporter::Make(c.zeq);
    QORBaseUnknown_var surface(square->Surface());
    // Has to come before the face's Create, so that the engine already knows this surface when the
    // face asks for it. The reuse message checked below proves that the prepared importer was
    // taken and no new one made.
    ASSERT_NE(plane->CreateM2Y7(surface, Document()), nullptr);
    QOR_var<QORPartImportedFace> face = NewFace();
    // Set before Create, since the mode takes part in the orientation given to the M2 face.
    QORPartImportedFaceTestPeer::SetRecoveryMode(*face, c.recovery);
    QORDXM2Face* m2 = Create(*face, square.Ptr());
    ASSERT_NE(m2, nullptr);
    EXPECT_TRUE(HasText("[7803] Reusing existing Surface..."));
    int orientation = 0;
    m2->GetSurface(&orientation);
    EXPECT_EQ(orientation, c.orientation);
  }
}

TEST_F(FaceImporterTest, LoopImportMode_FromTheOptionsAndThePCurvesPresent) {
  auto withPCurves = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                                  Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  auto without = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                              Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  // Removes the p-curves from the second square, so the two faces differ in nothing else that the
  // mode could depend on.
  for (int i = 1; i <= 4; ++i)
    without->Loop(1)->Use(i)->SetPCurve(nullptr);
  struct Case {
    const char* name;
    bool options;
    short pcurves;
    QORExchangeModelFace* face;
    short mode;
  };
  // The result is -1 without options or with the mode left unset. Mode 1 rises to 2 when the face
  // has p-curves and stays 1 when it has none, and mode 2 stays 2 on a face with p-curves.
  const Case cases[] = {{"no options", false, -1, withPCurves.Ptr(), -1},
                        {"mode unset", true, -1, withPCurves.Ptr(), -1},
                        {"mode 1 with p-curves", true, 1, withPCurves.Ptr(), 2},
                        {"mode 2 with p-curves", true, 2, withPCurves.Ptr(), 2},
                        {"mode 1 without p-curves", true, 1, without.Ptr(), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Held by pointer so that a case can run with no geometry options at all. It is destroyed at
    // the end of each pass, so one case does not affect the next.
    std::unique_ptr<ScopedGeometryOptions> geometry;
    if (c.options) {
      geometry = std::make_unique<ScopedGeometryOptions>();
      // A negative value leaves the mode as the options object has it, for the "mode unset" case.
      if (c.pcurves >= 0)
        (*geometry)->SetModeImportPCurves(c.pcurves);
    }
    QOR_var<QORPartImportedFace> face = NewFace();
    EXPECT_EQ(QORPartImportedFaceTestPeer::LoopImportMode(*face, c.face), c.mode);
  }
  // Without options the surface importer makes no working surfaces: the face's road alone lays
  // the curves down.
  QOR_var<QORPartImportedFace> face = NewFace();
  ASSERT_NE(Create(*face, withPCurves.Ptr()), nullptr);
  QORPartImportedSurface* surface = QORPartImportedFaceTestPeer::SurfaceImporter(*face);
  ASSERT_NE(surface, nullptr);
  QORListPtrQORSurface grid;
  // Starts at -1, so the 0 expected below must have been written by the call, which succeeds even
  // though it has nothing to list.
  int nbU = -1, nbV = -1;
  EXPECT_EQ(surface->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(grid.Size(), 0);
  EXPECT_EQ(nbU, 0);
}

TEST_F(FaceImporterTest, PCurveRoad_LoopImporterBuildsTheLoopAndIsKept) {
  ScopedGeometryOptions geometry;
  geometry->SetModeImportPCurves(1);
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, square.Ptr());
  ASSERT_NE(m2, nullptr);
  ASSERT_EQ(m2->GetNumberOfLoops(), 1);
  EXPECT_EQ(m2->GetLoop(1)->GetNumberOfEdges(), 4);
  // With the mode at 1 and p-curves present, the loop goes through an importer of its own, and the
  // face keeps that next to the surface importer. The body checks below are those of the plain
  // square: both roads must give the same result.
  EXPECT_EQ(QORPartImportedFaceTestPeer::KeptImporters(*face), 2) << "surface and loop importers";
  QORBody* body = Transfer(m2);
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_NEAR(Area(body), 1.0, 1e-9);
  EXPECT_TRUE(IsValid(body));
}

TEST_F(FaceImporterTest, CylinderFaceWithSeam_ValidFaceOfTheCylindersArea) {
  auto cylinder = QORExchangeModelBuilder::MakeCylinderFace(_model, QORMathPoint(0, 0, 0),
                                                            Vec(0, 0, 1), Vec(1, 0, 0), 1.0, 2.0);
  ASSERT_TRUE(cylinder);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, cylinder.Ptr());
  ASSERT_NE(m2, nullptr);
  // The seam's second use in the loop gets an edge of its own.
  QORDXM2Loop* loop = m2->GetLoop(1);
  ASSERT_EQ(loop->GetNumberOfEdges(), 4);
  // The loop consists of two circles and the seam taken twice. Without a clone, both sides of the
  // seam would be one edge used twice in the same loop.
  EXPECT_TRUE(loop->GetEdge(4)->IsClone());
  QORBody* body = Transfer(m2);
  // Radius 1 and height 2 give 2π × 1 × 2 = 4π, about 12.566.
  EXPECT_NEAR(Area(body), 4.0 * M_PI, 0.006);
  EXPECT_TRUE(IsValid(body));
  face->CreateListOfCells();
  // In split surface mode the closed cylinder ends up as two faces, so one imported face may own
  // more than one cell.
  EXPECT_EQ(face->GetListOfCells().Size(), Engine()->IsSplitSurfaceMode() ? 2 : 1);
}

TEST_F(FaceImporterTest, CellLists_FacesOnceInOrder_AndAFaceTheTransferLost) {
  auto square = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, square.Ptr());
  ASSERT_NE(m2, nullptr);
  // Before any transfer the M2 face has no cell: the face is marked failed.
  face->UpDateListFaceHRX(0);
  EXPECT_EQ(face->GetCreationSucceeded(), 0);

  // A second importer on the same exchange face, because the first has just been marked as failed.
  QOR_var<QORPartImportedFace> other = NewFace();
  QORDXM2Face* m2Other = Create(*other, square.Ptr());
  QORBody* body = Transfer(m2Other);
  ASSERT_NE(body, nullptr);
  other->CreateListOfCells();
  QORListPtrQORCell cells = other->GetListOfCells();
  ASSERT_EQ(cells.Size(), 1);
  QORCell* faceCell = cells[1];
  // Duplicates and cells that are not faces are dropped.
  QORListPtrQORCell mixed;
  // The list becomes face, edge, face. Cleaning has to drop the edge for its kind and the last
  // entry as a repeat, leaving one cell.
  mixed.Append(faceCell);
  QORListPtrQORCell edges;
  m2Other->GetLoop(1)->GetEdge(1)->GetResultingCells(edges);
  ASSERT_GE(edges.Size(), 1);
  mixed.Append(edges[1]);
  mixed.Append(faceCell);
  other->CleanListOfCell(mixed);
  ASSERT_EQ(mixed.Size(), 1);
  EXPECT_EQ(mixed[1], faceCell);
  // Cells fixed by hand stay until asked to be refreshed.
  other->SetListFaceHRX(QORListPtrQORCell());
  other->UpDateListFaceHRX(1);
  EXPECT_EQ(other->GetListFaceHRX().Size(), 1) << "an empty list is refilled from the M2 face";
}

} // namespace
