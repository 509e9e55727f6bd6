// The M2 objects on their own: identifiers and Find, ownership by the engine, the assembly calls
// and what they refuse, the importers' call-backs of M2 surfaces and curves, modes, tolerances and
// the error objects.
#include "QORCircle.h"
#include "QORDXM2Curve.h"
#include "QORLine.h"
#include "QORM2EngineTestSupport.h"
#include "QORMMMError.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPlane.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

// Fixture for the tests on single M2 objects. The tests create objects with plain new and pass
// Engine(), which then owns them, so a delete in a test is itself the thing being tested and not
// cleanup.
class QORM2ObjectsTest : public QORM2EngineTest {
protected:
  // Makes a new patch at each call, bounded to 0..1 in both parameters, so two calls give two
  // distinct pointers that a test can tell apart by comparison.
  QORPlane* UnitPlane() {
    return Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), 0, 0, 1, 1);
  }
};

// A surface importer that is a reference-counted object too, as the module's importers are.
class CountedImporter : public QORBaseUnknown, public QORDXM2SurfaceImporter {
public:
  explicit CountedImporter(QORSurface* patch) : _patch(patch) {}
  // The grid counts must describe the list that is filled: one patch appended, so 1 by 1.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override {
    surfaces.Append(_patch);
    nbU = 1;
    nbV = 1;
  }

private:
  QORSurface* _patch;
};

class CurveImporter : public QORDXM2CurveImporter {
public:
  // Takes the curves as they are, null entries included, and passes them on unfiltered, so a test
  // can see how the M2 curve treats a null.
  explicit CurveImporter(std::vector<QORCurve*> curves) : _curves(std::move(curves)) {}
  void CreateC2(QORListPtrQORCurve& curves) override {
    ++calls;
    for (QORCurve* curve : _curves)
      curves.Append(curve);
  }
  // Number of CreateC2 calls, public so that a test can check that building the M2 curve asks
  // exactly once.
  int calls = 0;

private:
  std::vector<QORCurve*> _curves;
};

} // namespace

TEST_F(QORM2ObjectsTest, Find_FirstObjectOfAnIdentifier_NeverZeroNorAClone) {
  // The edge and the loop share identifier 12 on purpose: an identifier may be used twice, even by
  // objects of different types, and Find then answers the one made earlier.
  QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 12);
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), nullptr, 12);
  EXPECT_EQ(Engine()->Find(12), edge) << "the first object made with 12";
  EXPECT_EQ(edge->GetId(), 12u);
  EXPECT_FALSE(edge->IsClone());
  delete edge;
  EXPECT_EQ(Engine()->Find(12), loop) << "the next one once the first is gone";

  // Clones: generated identifiers from 2147483647 down, skipping those in use, never found.
  new QORDXM2Shell(Engine(), 2147483646u);
  // Identifier 0 asks for a generated one. The first clone gets 2147483647; the next number down,
  // 2147483646, belongs to the shell above, so the second clone gets 2147483645.
  QORDXM2Edge* first = new QORDXM2Edge(Engine(), 0);
  QORDXM2Edge* second = new QORDXM2Edge(Engine(), 0);
  EXPECT_TRUE(first->IsClone());
  EXPECT_EQ(first->GetId(), 2147483647u);
  EXPECT_EQ(second->GetId(), 2147483645u);
  EXPECT_EQ(Engine()->Find(0), nullptr);
  EXPECT_EQ(Engine()->Find(2147483647u), nullptr);
  EXPECT_EQ(Engine()->Find(2147483645u), nullptr);
  EXPECT_NE(Engine()->Find(2147483646u), nullptr);
  // Generation goes on below the last clone, and asking for an identifier creates no object. The
  // four objects counted next are the loop, the shell and the two clones, since the first edge was
  // deleted.
  EXPECT_EQ(Engine()->GenerateId(), 2147483644u);
  EXPECT_EQ(Engine()->GetNumberOfObjects(), 4);
}

TEST_F(QORM2ObjectsTest, DeletedObject_ForgottenByEngineAndObjectsNamingIt) {
  QORDXM2Face* face = new QORDXM2Face(nullptr, Engine(), 1);
  QORDXM2Surface* surface = Surface({UnitPlane()}, 1, 1, 2);
  QORDXM2Loop* loop = new QORDXM2Loop(nullptr, Engine(), face, 3);
  QORDXM2Edge* edge = new QORDXM2Edge(Engine(), 4);
  QORDXM2PCurve* pcurve = new QORDXM2PCurve(nullptr, Engine(), 5);
  QORDXM2Shell* shell = new QORDXM2Shell(Engine(), 6);
  // Links the six objects into one chain: the shell holds the face, the face its surface and loop,
  // the loop its edge, the edge its p-curve. Each call answers 1 when it takes the object.
  ASSERT_EQ(face->SetSurface(surface, -1), 1);
  ASSERT_EQ(face->AddLoop(loop), 1);
  ASSERT_EQ(loop->AddEdge(edge, 1), 1);
  ASSERT_EQ(edge->AddPCurve(pcurve, 0), 1);
  ASSERT_EQ(shell->AddFace(face, 1), 1);
  const int before = Engine()->GetNumberOfObjects();

  // Deletion runs from the innermost object outwards. Each holder is still alive when its part
  // goes, so its count or pointer can show that the link was dropped; only the shell is left at
  // the end, hence five objects fewer.
  delete pcurve;
  EXPECT_EQ(edge->GetNumberOfPCurves(), 0);
  delete edge;
  EXPECT_EQ(loop->GetNumberOfEdges(), 0);
  delete loop;
  EXPECT_EQ(face->GetNumberOfLoops(), 0);
  delete surface;
  EXPECT_EQ(face->GetSurface(), nullptr);
  delete face;
  EXPECT_EQ(shell->GetNumberOfFaces(), 0);
  EXPECT_EQ(Engine()->GetNumberOfObjects(), before - 5);
  EXPECT_EQ(Engine()->Find(3), nullptr);
}

TEST_F(QORM2ObjectsTest, AssemblyCalls_KeepOrderAndRefuseBadArguments) {
  // A second engine on the same container, there only to own a face that the first engine's shell
  // has to refuse.
  QORDXM2Engine other(Container(), 0.001, 0.1);
  QORDXM2Shell* shell = new QORDXM2Shell(Engine(), 0);
  QORDXM2Face* f1 = new QORDXM2Face(nullptr, Engine(), 0);
  QORDXM2TrimmedSurface* f2 = new QORDXM2TrimmedSurface(nullptr, Engine(), 0);
  QORDXM2Face* foreignFace = new QORDXM2Face(nullptr, &other, 0);
  QORDXM2Surface* surface = Surface({UnitPlane()}, 1, 1);
  QORDXM2Loop* l1 = new QORDXM2Loop(nullptr, Engine(), f1, 0);
  QORDXM2Loop* l2 = new QORDXM2Loop(nullptr, Engine(), f1, 0);
  QORDXM2Edge* e1 = new QORDXM2Edge(Engine(), 0);
  QORDXM2Edge* e2 = new QORDXM2Edge(Engine(), 0);
  QORDXM2PCurve* p1 = new QORDXM2PCurve(nullptr, Engine(), 0);

  struct Call {
    const char* what;
    int answer;
    int expected;
  };
  // The initialisers run from top to bottom, and later rows build on earlier ones: "face again" is
  // refused only because the first row added f1, and "p-curve again" only because the row before
  // it added p1. Keep the order when adding rows. Rows that add up several calls expect the sum of
  // their 1 answers, so the edge row's 3 also shows that one loop takes e1 twice.
  const Call calls[] = {
      {"shell: face", shell->AddFace(f1, 1), 1},
      {"shell: trimmed surface reversed", shell->AddFace(f2, -1), 1},
      {"shell: null", shell->AddFace(nullptr, 1), 0},
      {"shell: not a face", shell->AddFace(l1, 1), 0},
      {"shell: sense 0", shell->AddFace(new QORDXM2Face(nullptr, Engine(), 0), 0), 0},
      {"shell: face again", shell->AddFace(f1, -1), 0},
      {"shell: other engine", shell->AddFace(foreignFace, 1), 0},
      {"face: surface", f1->SetSurface(surface, 1), 1},
      {"face: orientation 2", f1->SetSurface(surface, 2), 0},
      {"face: not a surface", f1->SetSurface(e1, 1), 0},
      {"face: loops in order", f1->AddLoop(l2) + f1->AddLoop(l1), 2},
      {"face: loop again", f1->AddLoop(l2), 0},
      {"face: null loop", f1->AddLoop(nullptr), 0},
      {"loop: edges", l1->AddEdge(e1, 1) + l1->AddEdge(e2, 2) + l1->AddEdge(e1, -1), 3},
      {"loop: sense 0", l1->AddEdge(e2, 0), 0},
      {"loop: not an edge", l1->AddEdge(p1, 1), 0},
      {"edge: p-curve", e1->AddPCurve(p1, -1), 1},
      {"edge: p-curve again", e1->AddPCurve(p1, 1), 0},
      {"edge: sense 2", e2->AddPCurve(p1, 2), 0},
      {"edge: p-curve as 3D curve",
       e2->Set3DCurve(Container()->CreatePLine(QORSurParam(0, 0), QORSurParam(1, 0), UnitPlane())),
       0},
      {"edge: 3D sense 0",
       e2->Set3DCurve(Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)), 0), 0},
      {"edge: vertex side 0", e2->SetTolOnVertex(nullptr, 0.01, 0), 0},
      {"edge: vertex side 1", e2->SetTolOnVertex(nullptr, 0.01, 1), 1},
  };
  for (const Call& call : calls)
    EXPECT_EQ(call.answer, call.expected) << call.what;

  // Only two of the AddFace calls were accepted, so index 3 is past the end. The query then
  // answers null and also resets the sense to 0 instead of leaving the -1 of the previous call.
  int sense = 0;
  EXPECT_EQ(shell->GetFace(2, &sense), f2);
  EXPECT_EQ(sense, -1);
  EXPECT_EQ(shell->GetFace(3, &sense), nullptr);
  EXPECT_EQ(sense, 0);
  int orientation = 0;
  EXPECT_EQ(f1->GetSurface(&orientation), surface);
  EXPECT_EQ(orientation, 1) << "the refused call changed nothing";
  // l1 was made first and both loops named f1 in their constructor, yet l2 comes first: naming the
  // owner does not add the loop, only AddLoop does, and its call order counts.
  EXPECT_EQ(f1->GetLoop(1), l2) << "the first loop added is the outer loop";
  short edgeSense = 0;
  EXPECT_EQ(l1->GetEdge(2, &edgeSense), e2);
  // The loop keeps the sense as given, 2 included, and does not reduce it to 1 or -1. AddPCurve is
  // stricter and refused a sense of 2 in the table above.
  EXPECT_EQ(edgeSense, 2);
  EXPECT_EQ(l1->GetEdge(3, &edgeSense), e1);
  EXPECT_EQ(edgeSense, -1);
  EXPECT_EQ(l1->GetOwner(), f1);
  double tolerance = 0.0;
  // A tolerance can be set on a side without a vertex: side 1 answers a null vertex with 0.01,
  // while side -1, never set, answers -1.0.
  EXPECT_EQ(e2->GetVertex(1, &tolerance), nullptr);
  EXPECT_EQ(tolerance, 0.01);
  EXPECT_EQ(e2->GetVertex(-1, &tolerance), nullptr);
  EXPECT_EQ(tolerance, -1.0);
}

TEST_F(QORM2ObjectsTest, M2Surface_AsksItsImporterOnceAndHoldsThePatches) {
  QORPlane* a = UnitPlane();
  QORPlane* b = UnitPlane();
  QORM2FakeSurfaceImporter importer({a, nullptr, b}, 3, 1);
  QORDXM2Surface* surface = new QORDXM2Surface(&importer, Engine(), 7);
  // The constructor itself calls the importer, before any patch is asked for, so the importer must
  // be ready to answer by then.
  EXPECT_EQ(importer.Calls(), 1);
  EXPECT_EQ(surface->GetType(), QORMMMTypeSurface);
  EXPECT_EQ(surface->GetNbSurfaces(), 3) << "a null patch keeps its place";
  int nbU = 0, nbV = 0;
  const QORListPtrQORSurface* patches = surface->GetSurfaces(nbU, nbV);
  ASSERT_NE(patches, nullptr);
  EXPECT_EQ(nbU, 3);
  EXPECT_EQ(nbV, 1);
  EXPECT_EQ((*patches)[1], a);
  EXPECT_EQ((*patches)[2], nullptr);
  QORListPtrQORSurface made;
  // MakeC2 fills the caller's list from the patches already held, null entry included, and answers
  // their number. Lists count from 1, so b, given third, is at index 3.
  EXPECT_EQ(surface->MakeC2(made, nbU, nbV), 3);
  EXPECT_EQ(made[3], b);
  EXPECT_EQ(importer.Calls(), 1) << "the patches it holds";
  EXPECT_FALSE(surface->GetImportedSurface()) << "a plain importer has no object to keep";

  // The patches stay alive with the engine even when the container lets them go.
  Container()->Remove(a);
  EXPECT_EQ(a->GetRefCount(), 1u);

  // A null importer is allowed and gives a surface without patches. The query still writes its
  // outputs: nbU held 3 from the calls above and must come back as 0.
  QORDXM2Surface* none = new QORDXM2Surface(nullptr, Engine(), 8);
  EXPECT_EQ(none->GetNbSurfaces(), 0);
  EXPECT_EQ(none->GetSurfaces(nbU, nbV), nullptr);
  EXPECT_EQ(nbU, 0);
}

TEST_F(QORM2ObjectsTest, M2Surface_KeepsItsImporterUntilTold) {
  CountedImporter* importer = new CountedImporter(UnitPlane());
  QORDXM2Surface* surface = new QORDXM2Surface(importer, Engine(), 9);
  // One reference is the test's own from new, the other belongs to the surface, which recognises
  // that this importer is a counted object as well.
  EXPECT_EQ(importer->GetRefCount(), 2u);
  QOR_var<QORBaseUnknown> kept = surface->GetImportedSurface();
  EXPECT_EQ(kept.Ptr(), static_cast<QORBaseUnknown*>(importer));
  // Gives back the reference taken by the query; otherwise the count after DontKeepImportedSurface
  // would be 2 instead of 1.
  kept = nullptr;
  // The importer finds its conversion again through Find and GetType, as the face importer does.
  QORMMMObject* found = Engine()->Find(9);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetType(), 1);
  surface->DontKeepImportedSurface();
  EXPECT_FALSE(surface->GetImportedSurface());
  EXPECT_EQ(importer->GetRefCount(), 1u);
  EXPECT_EQ(surface->GetNbSurfaces(), 1) << "the patches stay";
  // Drops the test's own reference, the last one, so the importer goes while the surface lives on
  // with its patches.
  importer->Release();
}

TEST_F(QORM2ObjectsTest, M2Curve_CountsTheCurvesOfItsImporter) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORLine* next = Container()->CreateLine(QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0));
  CurveImporter importer({line, nullptr, next});
  QORDXM2Curve* curve = new QORDXM2Curve(&importer, Engine(), 3);
  EXPECT_EQ(importer.calls, 1);
  EXPECT_EQ(curve->GetType(), QORMMMTypeCurve);
  // Three entries went in and two are counted: unlike a surface, where a null patch keeps its
  // place in the count, a curve does not count a null.
  EXPECT_EQ(curve->GetNbC2Curves(), 2);
  QORDXM2Curve* empty = new QORDXM2Curve(nullptr, Engine(), 4);
  EXPECT_EQ(empty->GetNbC2Curves(), 0);
}

TEST_F(QORM2ObjectsTest, Modes_ByName) {
  EXPECT_FALSE(Engine()->IsSplitSurfaceMode());
  EXPECT_FALSE(Engine()->IsIGES143Mode());
  EXPECT_STREQ(Engine()->GetInputTypeMode(), "");
  // Null and empty names are accepted calls and must not disturb the modes set after them.
  Engine()->SetMode(nullptr);
  Engine()->SetMode("");
  Engine()->SetMode("IGES143");
  Engine()->SetMode("STEP_AP214");
  // Modes add up: the later STEP_AP214 becomes the input type but does not switch the IGES143 mode
  // off again.
  EXPECT_TRUE(Engine()->IsIGES143Mode());
  EXPECT_FALSE(Engine()->IsSplitSurfaceMode());
  EXPECT_STREQ(Engine()->GetInputTypeMode(), "STEP_AP214");
  Engine()->SetMode("QORM2Y7DXSplitSurf");
  EXPECT_TRUE(Engine()->IsSplitSurfaceMode());
}

TEST_F(QORM2ObjectsTest, IGES143Mode_LargestLoopIsTheOuterOne) {
  for (const bool iges143 : {false, true}) {
    // Each pass has its own engine, because a mode stays set on the engine that received it.
    QORDXM2Engine engine(Container(), 0.001, 0.1);
    if (iges143)
      engine.SetMode(QORMMMModeIGES143);
    QORM2PlanarModel model(*this, Container(), &engine);
    // Adds the four corners in order round the rectangle, starting at (x1, y1), and returns their
    // vertex numbers as one loop.
    auto rectangle = [&](double x1, double y1, double x2, double y2) {
      return std::vector<int>{model.AddVertex(x1, y1, 0), model.AddVertex(x2, y1, 0),
                              model.AddVertex(x2, y2, 0), model.AddVertex(x1, y2, 0)};
    };
    // The hole comes first.
    QORDXM2Face* face = model.AddFace({rectangle(1, 1, 2, 3), rectangle(0, 0, 4, 4)}, 5);
    QORBody* body = engine.Transfer(face);
    QORListPtr<QORMMMObject> objects;
    QORListPtr<QORMMMError> errors;
    QORListPtr<QORGeometry> geometries;
    const int failures = engine.GetUnsuccessfullObjects(objects, errors, geometries);
    if (iges143) {
      EXPECT_EQ(failures, 0);
      EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
      // The outer rectangle is 4 by 4 and the hole 1 by 2, so 16 - 2 = 14 remains.
      EXPECT_NEAR(QORM2Area(body), 14.0, 1e-9);
    } else {
      EXPECT_EQ(body, nullptr);
      ASSERT_EQ(failures, 1);
      EXPECT_EQ(errors[1]->GetMsgId(), "HoleOutsideERR_411") << "the first loop is the outer one";
    }
    // The caller owns the error objects handed out, so they are deleted here; the objects and
    // geometries are left alone.
    for (int i = 1; i <= errors.Size(); ++i)
      delete errors[i];
  }
}

TEST_F(QORM2ObjectsTest, Tolerances_UnusableValuesReplaced) {
  // Neither value is usable: the NaN geometric tolerance falls back to the container's resolution,
  // and the negative confusion tolerance to the geometric tolerance already replaced.
  QORDXM2Engine engine(Container(), std::nan(""), -1.0);
  EXPECT_EQ(engine.GetGeometricTolerance(), Container()->GetResolution());
  EXPECT_EQ(engine.GetConfusionTolerance(), engine.GetGeometricTolerance());
  QORDXM2Engine loose(Container(), 0.002, 0.05);
  EXPECT_EQ(loose.GetGeometricTolerance(), 0.002);
  EXPECT_EQ(loose.GetConfusionTolerance(), 0.05);
  EXPECT_EQ(loose.GetContainer(), Container());
}

TEST(QORMMMErrorTest, KeyTable_UniqueKeysInTheTwoCatalogues) {
  int count = 0;
  const QORMMMErrorKey* table = QORMMMError::GetKeyTable(count);
  ASSERT_GE(count, 12);
  std::set<std::string> keys;
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(keys.insert(table[i].key).second) << table[i].key;
    const std::string catalog = table[i].catalog;
    EXPECT_TRUE(catalog == QORMMMCatalogGeometry || catalog == QORMMMCatalogEngine) << catalog;
    const std::string number = std::to_string(static_cast<unsigned int>(table[i].code));
    // Each key must carry its own code in decimal, as ThinFaceERR_414 carries 414, so a key paired
    // with the wrong code shows up here.
    EXPECT_NE(std::string(table[i].key).find(number), std::string::npos) << table[i].key;
    QORMMMError error(table[i].code, nullptr);
    EXPECT_EQ(error.GetMsgId(), table[i].key);
    EXPECT_EQ(error.GetNLSDiagnostic(), table[i].key) << "no diagnostic: the key";
  }
  for (const char* key : {"ThinFaceERR_414", "InvalidDomainERR_410", "IntersectingLoopsERR_412"})
    EXPECT_EQ(keys.count(key), 1u) << key;

  QORMMMError thin(QORMMMErrorThinFace, "face 3 is 0.01 wide");
  QORError* copy = thin.CloneSelf();
  // The clone comes back as a base pointer, and the cast is needed to reach the text key. The
  // qualified call further down asks the base class for its numeric identifier instead, 414 for
  // the same error.
  EXPECT_EQ(static_cast<QORMMMError*>(copy)->GetMsgId(), "ThinFaceERR_414");
  EXPECT_EQ(copy->GetMsgCatalog(), "QORInteropQorgeoError");
  EXPECT_EQ(copy->GetNLSDiagnostic(), "face 3 is 0.01 wide");
  EXPECT_EQ(copy->QORError::GetMsgId(), 414u);
  delete copy;
}
