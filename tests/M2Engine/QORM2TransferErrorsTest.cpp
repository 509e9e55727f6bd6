// Faces the transfer refuses, each listed by GetUnsuccessfullObjects with its catalogue, key and
// diagnostic; a refused face does not stop the rest of its shell; objects that cannot be
// transferred alone; the platform error of an engine without container.
#include "QORDXM2FaceImporter.h"
#include "QORDXM2Surface.h"
#include "QORM2EngineTestSupport.h"
#include "QORMMMError.h"
#include "QORMathPoint2D.h"
#include "QORPCircle.h"
#include "QORPLine.h"
#include "QORPSpline.h"
#include "QORPlane.h"

#include <cmath>
#include <vector>

#include <functional>

namespace {

using FaceMaker = std::function<QORMMMFace*(QORM2EngineTest&, QORM2PlanarModel&)>;

// A rectangle [x1, x2] x [y1, y2] in the plane z = 0 as vertices of model, counter-clockwise.
std::vector<int> Rectangle(QORM2PlanarModel& model, double x1, double y1, double x2, double y2) {
  // Braced initialisers are evaluated left to right, so the vertices are added in the order the
  // loop visits them. The loop is counter-clockwise only while x1 < x2 and y1 < y2.
  return {model.AddVertex(x1, y1, 0), model.AddVertex(x2, y1, 0), model.AddVertex(x2, y2, 0),
          model.AddVertex(x1, y2, 0)};
}

// One refused face and the error it must bring. The builder in make has to give the face the id
// 77, because the test looks for "face 77" in the diagnostic; name becomes part of the test's name
// and so must be unique in the suite.
struct RefusedFace {
  const char* name;
  const char* catalog;
  const char* key;
  FaceMaker make;
};

// The builders are free functions and lambdas, not members, so the fixture redeclares these
// helpers as public for them. They receive the base class and cast down to this one, which holds
// because the test below passes itself.
class QORM2RefusedFaceTest : public QORM2EngineTest,
                             public ::testing::WithParamInterface<RefusedFace> {
public:
  using QORM2EngineTest::Container;
  using QORM2EngineTest::Engine;
  using QORM2EngineTest::Plane;
  using QORM2EngineTest::Surface;
};

// Keeps the id and result flag of each call-back in order of arrival, so a test can check both how
// often the importer was told and what it was told.
class RecordingFaceImporter : public QORDXM2FaceImporter {
public:
  void OnM2FaceTransferred(QORDXM2Face& face, int transferred) override {
    calls.emplace_back(face.GetId(), transferred);
  }
  std::vector<std::pair<unsigned int, int>> calls;
};

// Three quarters of the unit circle from -pi/4 round the top to 5 pi/4, closed through (2, 0): the
// line leaving the arc's end crosses the arc near -pi/12.
QORMMMFace* CurvedLoopCrossingItself(QORM2EngineTest& t, QORM2PlanarModel&) {
  auto& test = static_cast<QORM2RefusedFaceTest&>(t);
  // The patch spans -3 to 3 both ways, while the loop stays within x from -1 to 2 and y from -0.71
  // to 1. It never leaves its surface, which would bring InvalidDomainERR_410 instead of the
  // crossing error.
  QORPlane* plane = test.Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0),
                               QORMathVector(0, 1, 0), -3, -3, 3, 3);
  QORDXM2Face* face = new QORDXM2Face(nullptr, test.Engine(), 77);
  face->SetSurface(test.Surface({plane}, 1, 1), 1);
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, test.Engine(), face, 0);
  // h is the sine and cosine of pi/4, so the arc starts at (h, -h) and ends at (-h, -h), exactly
  // where the two lines attach.
  const double kPi = 3.14159265358979323846, h = std::sqrt(0.5);
  // Wraps one curve in an edge that has a p-curve and no 3D curve. The calls must follow the loop
  // round, each curve starting where the one before it ended.
  auto add = [&](QORPCurve* curve) {
    QORListPtrQORPCurve pieces;
    pieces.Append(curve);
    QORDXM2Edge* edge = new QORDXM2Edge(test.Engine(), 0);
    edge->AddPCurve(new QORDXM2PCurve(&pieces, test.Engine(), 0, 0), 1);
    loop->AddEdge(edge, 1);
  };
  add(test.Container()->CreatePCircle(QORMathPoint2D(0, 0), 1, -kPi / 4, 5 * kPi / 4, plane));
  // This line rises from about (-0.707, -0.707) to (2, 0) with slope 0.261 and meets the circle
  // again near (0.963, -0.271), at about -15.7 degrees. The arc begins at -45 degrees, so that
  // point lies on it and the crossing is real.
  add(test.Container()->CreatePLine(QORSurParam(-h, -h), QORSurParam(2, 0), plane));
  add(test.Container()->CreatePLine(QORSurParam(2, 0), QORSurParam(h, -h), plane));
  face->AddLoop(loop);
  return face;
}

// One closed p-spline through the points of a figure eight (x, y) = 2 (sin t, sin t cos t), from
// t = pi / 2 round to 5 pi / 2: it passes the origin twice, crossing itself there.
QORMMMFace* OneCurveCrossingItself(QORM2EngineTest& t, QORM2PlanarModel&) {
  auto& test = static_cast<QORM2RefusedFaceTest&>(t);
  QORPlane* plane = test.Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0),
                               QORMathVector(0, 1, 0), -3, -3, 3, 3);
  QORDXM2Face* face = new QORDXM2Face(nullptr, test.Engine(), 77);
  face->SetSurface(test.Surface({plane}, 1, 1), 1);
  const double kPi = 3.14159265358979323846;
  std::vector<QORMathPoint2D> points;
  // Nine points at steps of pi/4: k = 0 and k = 8 both give (2, 0), which closes the curve, and k
  // = 2 and k = 6 both give the origin, apart from rounding. k = 4 gives the far end, (-2, 0).
  for (int k = 0; k <= 8; ++k) {
    const double a = kPi / 2 + k * kPi / 4;
    points.emplace_back(2 * std::sin(a), 2 * std::sin(a) * std::cos(a));
  }
  QORListPtrQORPCurve pieces;
  pieces.Append(
      test.Container()->CreatePSpline(static_cast<int>(points.size()), points.data(), plane));
  // The whole loop is this single edge, so comparing different edges with each other cannot find
  // the crossing; the curve has to be tested against itself.
  QORDXM2Edge* edge = new QORDXM2Edge(test.Engine(), 0);
  edge->AddPCurve(new QORDXM2PCurve(&pieces, test.Engine(), 0, 0), 1);
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, test.Engine(), face, 0);
  loop->AddEdge(edge, 1);
  face->AddLoop(loop);
  return face;
}

} // namespace

TEST_P(QORM2RefusedFaceTest, ListedWithCatalogueKeyAndDiagnostic) {
  QORM2PlanarModel model(*this, Container(), Engine());
  QORMMMFace* face = GetParam().make(*this, model);
  ASSERT_NE(face, nullptr);
  RecordingFaceImporter importer;
  // The importer can only be attached to a QORDXM2Face. It lives on the test's stack, and the face
  // keeps a pointer to it, so the face must not be transferred after this test returns.
  if (QORDXM2Face* typed = dynamic_cast<QORDXM2Face*>(face))
    typed->SetPartFace(&importer);

  EXPECT_EQ(Engine()->Transfer(face), nullptr);
  QORListPtr<QORMMMObject> objects;
  QORListPtr<QORMMMError> errors;
  QORListPtr<QORGeometry> geometries;
  // The three lists are filled side by side and count from 1, so entry 1 of each describes the
  // same failure.
  ASSERT_EQ(Engine()->GetUnsuccessfullObjects(objects, errors, geometries), 1);
  EXPECT_EQ(objects[1], face);
  EXPECT_EQ(objects[1]->GetType(), QORMMMTypeFace);
  EXPECT_EQ(errors[1]->GetMsgCatalog(), GetParam().catalog);
  EXPECT_EQ(errors[1]->GetMsgId(), GetParam().key);
  // Copied into a string of its own, since the error it comes from is deleted a few lines further
  // down.
  const std::string diagnostic = errors[1]->GetNLSDiagnostic().ConvertToChar();
  EXPECT_NE(diagnostic.find("face 77"), std::string::npos) << diagnostic;
  delete errors[1];
  // The geometry handed back is the face's patches, when it has a surface.
  if (face->GetSurface()) {
    EXPECT_GE(geometries.Size(), 1);
  }

  // A refused face must leave no cell behind, and its importer must still be called, exactly once,
  // with 0.
  EXPECT_EQ(CellsOf(face), 0);
  if (dynamic_cast<QORDXM2Face*>(face)) {
    ASSERT_EQ(importer.calls.size(), 1u);
    EXPECT_EQ(importer.calls[0].second, 0) << "told it failed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, QORM2RefusedFaceTest,
    ::testing::Values(
        RefusedFace{"HoleCrossingTheOuterLoop", QORMMMCatalogGeometry, "IntersectingLoopsERR_412",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      // The second rectangle runs from x = 3 to x = 5, so its long sides cut the
                      // outer side x = 4 at (4, 1) and (4, 2).
                      return m.AddFace({Rectangle(m, 0, 0, 4, 4), Rectangle(m, 3, 1, 5, 2)}, 77);
                    }},
        RefusedFace{"TwoHolesCrossing", QORMMMCatalogGeometry, "IntersectingLoopsERR_412",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      // Both holes lie well inside the outer loop and overlap in [2, 2.5] x [1.5,
                      // 2]. Their sides cross at (2.5, 1.5) and (2, 2), so only comparing the
                      // holes with each other shows the fault.
                      return m.AddFace({Rectangle(m, 0, 0, 4, 4), Rectangle(m, 1, 1, 2.5, 2),
                                        Rectangle(m, 2, 1.5, 3, 2.5)},
                                       77);
                    }},
        // A bow tie: its first and third sides cross at (4/3, 4/3).
        RefusedFace{"LoopCrossingItself", QORMMMCatalogGeometry, "IntersectingLoopsERR_412",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      // The two lobes turn opposite ways but differ in size, 16/3 against 4/3, so
                      // the signed area is 4 in magnitude rather than zero and the loop is far
                      // from thin.
                      return m.AddFace({{m.AddVertex(0, 0, 0), m.AddVertex(4, 4, 0),
                                         m.AddVertex(4, 0, 0), m.AddVertex(0, 2, 0)}},
                                       77);
                    }},
        RefusedFace{"CurvedLoopCrossingItself", QORMMMCatalogGeometry, "IntersectingLoopsERR_412",
                    CurvedLoopCrossingItself},
        RefusedFace{"OneCurveCrossingItself", QORMMMCatalogGeometry, "IntersectingLoopsERR_412",
                    OneCurveCrossingItself},
        RefusedFace{"HoleOutsideTheOuterLoop", QORMMMCatalogGeometry, "HoleOutsideERR_411",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      // The hole starts at x = 5, one unit clear of the outer side x = 4. No loops
                      // cross, so the refusal has to come from testing where the hole lies.
                      return m.AddFace({Rectangle(m, 0, 0, 4, 4), Rectangle(m, 5, 1, 6, 2)}, 77);
                    }},
        RefusedFace{"OpenLoop", QORMMMCatalogGeometry, "InvalidDomainERR_410",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      return m.AddFace({Rectangle(m, 0, 0, 4, 4)}, 77, false);
                    }},
        RefusedFace{"LoopLeavingItsSurface", QORMMMCatalogGeometry, "InvalidDomainERR_410",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      // Set before AddFace, which builds the face with the model's options. The
                      // negative margin leaves the patch smaller than the square drawn on it.
                      m.options.margin = -0.5;
                      return m.AddFace({Rectangle(m, 0, 0, 4, 4)}, 77);
                    }},
        RefusedFace{"Sliver", QORMMMCatalogGeometry, "ThinFaceERR_414",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      // Twice the area over the perimeter is 2 x 0.5 / 20.1, about 0.05, which is
                      // under the confusion tolerance of 0.1.
                      return m.AddFace({Rectangle(m, 0, 0, 10, 0.05)}, 77);
                    }},
        RefusedFace{"NoSurface", QORMMMCatalogEngine, "NoSurfaceERR_401",
                    [](QORM2EngineTest& t, QORM2PlanarModel&) -> QORMMMFace* {
                      return new QORDXM2Face(nullptr,
                                             static_cast<QORM2RefusedFaceTest&>(t).Engine(), 77);
                    }},
        RefusedFace{"EmptyLoop", QORMMMCatalogEngine, "EmptyLoopERR_403",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      QORDXM2Face* face = m.AddFace({Rectangle(m, 0, 0, 4, 4)}, 77);
                      // The outer loop is sound, so this case shows that one loop without edges is
                      // enough to refuse the whole face.
                      face->AddLoop(new QORDXM2Loop(nullptr, face->GetEngine(), face, 0));
                      return face;
                    }},
        RefusedFace{"EdgeWithoutGeometry", QORMMMCatalogEngine, "EdgeGeometryERR_404",
                    [](QORM2EngineTest&, QORM2PlanarModel& m) -> QORMMMFace* {
                      QORDXM2Face* face = m.AddFace({Rectangle(m, 0, 0, 4, 4)}, 77);
                      QORDXM2Loop* hole = new QORDXM2Loop(nullptr, face->GetEngine(), face, 0);
                      // The edge is given neither a 3D curve nor a p-curve, so nothing tells where
                      // it runs.
                      hole->AddEdge(new QORDXM2Edge(face->GetEngine(), 0), 1);
                      face->AddLoop(hole);
                      return face;
                    }},
        RefusedFace{"GridCountsNotMatchingThePatches", QORMMMCatalogEngine, "SurfaceGridERR_402",
                    [](QORM2EngineTest& t, QORM2PlanarModel& m) -> QORMMMFace* {
                      QORDXM2Face* face = m.AddFace({Rectangle(m, 0, 0, 4, 4)}, 77);
                      auto& test = static_cast<QORM2RefusedFaceTest&>(t);
                      QORPlane* plane = test.Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0),
                                                   QORMathVector(0, 1, 0), 0, 0, 4, 4);
                      // Replaces the surface the model gave the face. The grid claims 2 x 1
                      // patches but only one plane is supplied.
                      face->SetSurface(test.Surface({plane}, 2, 1), 1);
                      return face;
                    }}),
    [](const ::testing::TestParamInfo<RefusedFace>& info) { return info.param.name; });

// The counterpart of the Sliver case: the ratio here is about 0.24, so the two cases lie on either
// side of the limit.
TEST_F(QORM2EngineTest, WideEnoughStrip_IsNotThin) {
  // 2 area / perimeter = 2 x 2.5 / 20.5, above the confusion tolerance 0.1.
  QORM2PlanarModel model(*this, Container(), Engine());
  QORMMMFace* face = model.AddFace({{model.AddVertex(0, 0, 0), model.AddVertex(10, 0, 0),
                                     model.AddVertex(10, 0.25, 0), model.AddVertex(0, 0.25, 0)}},
                                   5);
  QORBody* body = Engine()->Transfer(face);
  ExpectBody(body, {1, 1, 4, 4});
  EXPECT_NEAR(QORM2Area(body), 2.5, 1e-9);
  EXPECT_TRUE(Failures().empty());
}

TEST_F(QORM2EngineTest, HoleInside_FaceWithTwoWires) {
  QORM2PlanarModel model(*this, Container(), Engine());
  auto rectangle = [&](double x1, double y1, double x2, double y2) {
    return std::vector<int>{model.AddVertex(x1, y1, 0), model.AddVertex(x2, y1, 0),
                            model.AddVertex(x2, y2, 0), model.AddVertex(x1, y2, 0)};
  };
  // The hole is given counter-clockwise like the outer loop: the transfer turns it.
  QORMMMFace* face = model.AddFace({rectangle(0, 0, 4, 4), rectangle(1, 1, 2, 3)}, 5);
  QORBody* body = Engine()->Transfer(face);
  // The counts are shells, faces, edges and vertices. The outer loop and the hole share nothing,
  // so each brings four edges and four vertices.
  ExpectBody(body, {1, 1, 8, 8});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 16.0 - 2.0, 1e-9);
  EXPECT_EQ(CellsOf(face->GetLoop(2)), 1);
}

TEST_F(QORM2EngineTest, RefusedFaceInShell_OtherFacesStillSewn) {
  QORM2PlanarModel model(*this, Container(), Engine());
  // Two unit squares side by side and a sliver touching them.
  const int a = model.AddVertex(0, 0, 0), b = model.AddVertex(1, 0, 0),
            c = model.AddVertex(2, 0, 0);
  const int d = model.AddVertex(0, 1, 0), e = model.AddVertex(1, 1, 0),
            f = model.AddVertex(2, 1, 0);
  // Only 0.01 above d and f. The strip between has area 0.02 and perimeter 4.02, a ratio of about
  // 0.01, so it is refused as thin.
  const int g = model.AddVertex(0, 1.01, 0), h = model.AddVertex(2, 1.01, 0);
  QORDXM2Shell* shell = new QORDXM2Shell(Engine(), 1);
  shell->AddFace(model.AddFace({{a, b, e, d}}, 21), 1);
  shell->AddFace(model.AddFace({{b, c, f, e}}, 22), 1);
  // The loop passes through e, so its lower side is split into d-e and e-f, the very top sides of
  // the two squares. Refusing it must not take those edges away from its neighbours.
  QORDXM2Face* sliver = model.AddFace({{d, e, f, h, g}}, 23);
  shell->AddFace(sliver, 1);
  QORBody* body = Engine()->Transfer(shell);
  // Two squares of four edges sharing b-e give 7 edges on the 6 vertices a to f; g and h, used by
  // the sliver alone, do not appear.
  ExpectBody(body, {1, 2, 7, 6});
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  const std::vector<QORM2Failure> failures = Failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].object, sliver);
  EXPECT_EQ(failures[0].key, "ThinFaceERR_414");
  EXPECT_EQ(CellsOf(sliver), 0);
  EXPECT_EQ(CellsOf(shell), 2);
}

TEST_F(QORM2EngineTest, EveryFaceRefused_ShellListedToo) {
  QORM2PlanarModel model(*this, Container(), Engine());
  QORDXM2Shell* shell = new QORDXM2Shell(Engine(), 3);
  // A triangle of area 0.025 and perimeter about 10.01, a ratio of 0.005. It is the shell's only
  // face, so nothing is left to sew.
  shell->AddFace(
      model.AddFace(
          {{model.AddVertex(0, 0, 0), model.AddVertex(5, 0, 0), model.AddVertex(5, 0.01, 0)}}, 31),
      1);
  EXPECT_EQ(Engine()->Transfer(shell), nullptr);
  const std::vector<QORM2Failure> failures = Failures();
  // The face's own failure comes first and the shell's after it, since the shell only proves empty
  // once its faces have been tried.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].key, "ThinFaceERR_414");
  EXPECT_EQ(failures[1].object, shell);
  EXPECT_EQ(failures[1].key, "EmptyShellERR_407");
}

TEST_F(QORM2EngineTest, ObjectsNotTransferable) {
  QORDXM2PCurve* pcurve = new QORDXM2PCurve(nullptr, Engine(), 4);
  EXPECT_EQ(Engine()->Transfer(pcurve), nullptr);
  std::vector<QORM2Failure> failures = Failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].key, "NotTransferableERR_406");
  EXPECT_EQ(failures[0].catalog, QORMMMCatalogEngine);

  // An object of another engine is named, not read.
  QORDXM2Engine other(Container(), 0.001, 0.1);
  // Both engines work on the same container, so the object is foreign only through the engine it
  // was created with.
  QORDXM2Shell* foreign = new QORDXM2Shell(&other, 9);
  EXPECT_EQ(Engine()->Transfer(foreign), nullptr);
  failures = Failures();
  // Still one failure and not two, because each transfer starts its list afresh.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].object, foreign);
  EXPECT_EQ(failures[0].key, "NotTransferableERR_406");

  // Null: nothing, and the failures of the last transfer are gone.
  EXPECT_EQ(Engine()->Transfer(nullptr), nullptr);
  EXPECT_TRUE(Failures().empty());
}

TEST_F(QORM2EngineTest, EngineWithoutContainer_TransferRaisesPlatformError) {
  QORDXM2Engine engine(nullptr, 0.001, 0.1);
  QORDXM2Shell* shell = new QORDXM2Shell(&engine, 1);
  // If Transfer returned normally the handler would be skipped and its checks never run; the flag
  // turns that into a failure.
  bool raised = false;
  try {
    engine.Transfer(shell);
  } catch (...) {
    // Must be called inside the handler, while the exception is still being handled. The smart
    // pointer keeps the error, so the pointer cast from it below is not to be deleted.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    ASSERT_TRUE(error);
    QORMMMError* typed = dynamic_cast<QORMMMError*>(error.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetMsgId(), "NoContainerERR_409");
    EXPECT_EQ(typed->GetMsgCatalog(), QORMMMCatalogEngine);
    raised = true;
  }
  EXPECT_TRUE(raised);
}
