// The VRAX document's import: base name of the output, grouping of an input body's elements,
// the element loop and its progress, merging of bodies, and the dispatch table of importers.
#include "QORVRAXTestSupport.h"

#include "QORDomain.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeInterfaces.h"
#include "QORExchangeMapping.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPCircle.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeModelVolume.h"
#include "QORExchangeModelWire.h"
#include "QORExchangeResultTable.h"
#include "QORHRXDebug.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// rfind with position 0 can match at index 0 only, so this is a "starts with" test that does not
// scan the rest of the line. The level must be equal, not at least equal: a line of level 1 does
// not count towards level 2. A prefix leaves the tail of a traced line open, so a caller can count
// lines whose endings differ.
int CountTraces(const QORTraceCapture& traces, int level, const std::string& prefix) {
  int count = 0;
  for (const QORTraceLine& line : traces.Lines())
    if (line.level == level && line.text.rfind(prefix, 0) == 0)
      ++count;
  return count;
}

TEST(QORVRAXImportNamesTest, BaseName_CutsTheExtensionOfTheFileOnly) {
  // A dot counts as the start of an extension only when it comes after the last "/" or "\". Only
  // the last such dot cuts: "dir/part.v2.stp" keeps ".v2" and loses ".stp". A file name that
  // begins with its dot loses everything, which leaves "dir/", and a name without a dot comes back
  // as it was.
  const std::pair<const char*, const char*> cases[] = {
      {"part.igs", "part"},
      {"dir/part.v2.stp", "dir/part.v2"},
      {"dir.v2/part", "dir.v2/part"}, // the dot belongs to the folder
      {"C:\\dir.v2\\part", "C:\\dir.v2\\part"},
      {"C:\\dir\\part.igs", "C:\\dir\\part"},
      {"part", "part"},
      {"dir/.hidden", "dir/"},
      {"", ""},
  };
  for (const auto& [name, base] : cases)
    EXPECT_EQ(QORVRAXInterface::BaseName(name).Std(), base) << name;
}

// Gives each test a fresh document that has not been initialised as output, so a test can either
// let Import initialise it or do so first. The input side is built from _model and handed over
// through the Import helper.
class QORVRAXImportTest : public QORVRAXTest {
protected:
  // A fatal failure in SetUp makes googletest skip the test body, so the tests of this fixture can
  // use _document without checking it again.
  void SetUp() override {
    _document = QORMakeVRAXDocument();
    ASSERT_NE(_document.Impl(), nullptr);
  }
  // The document is released before the base fixture tears down, so its destructor has already run
  // by then. Members of the fixture are destroyed only after TearDown, which would be too late for
  // that order.
  void TearDown() override {
    _document.document = nullptr;
    QORVRAXTest::TearDown();
  }
  // Queries the input for QORIExchangeInputDocument, the interface that the document's Import
  // takes, and holds that handle for the length of the call. The check is an EXPECT because the
  // ASSERT macros return without a value and cannot be used in a function that returns an HRESULT.
  HRESULT Import(QORExchangeModelInputDocument* input) {
    QORIExchangeInputDocument_var document(input);
    EXPECT_TRUE(document);
    return _document->Import(document.Ptr());
  }

  QORVRAXHandle _document;
  // Makes the bodies and elements of the inputs. It belongs to the fixture, so it outlives the
  // handles that a test body keeps on them.
  QORExchangeModel _model;
};

// The group of an input body holds its vertices, edges, wires, faces, shells and volumes in this
// order; the last non-empty kind gives the group type.
TEST_F(QORVRAXImportTest, GroupBodyElements_OrderAndTypeByHighestKind) {
  // The counts say how many elements of each kind the body gets, and type is the group type
  // expected for that mix.
  struct Case {
    const char* name;
    int vertices, edges, wires, faces, shells, volumes;
    int type;
  };
  // The number of elements does not weigh in: three wires and one face still give kGroupFaces, and
  // two faces with one shell give kGroupShells. A body without content gives kGroupNone.
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, QORVRAXInterface::kGroupNone},
      {"vertices", 2, 0, 0, 0, 0, 0, QORVRAXInterface::kGroupVertices},
      {"edges and vertices", 1, 2, 0, 0, 0, 0, QORVRAXInterface::kGroupEdges},
      {"wires and edges", 0, 1, 1, 0, 0, 0, QORVRAXInterface::kGroupWires},
      {"faces and a shell", 0, 0, 0, 2, 1, 0, QORVRAXInterface::kGroupShells},
      {"faces and wires", 0, 0, 3, 1, 0, 0, QORVRAXInterface::kGroupFaces},
      {"everything", 1, 1, 1, 1, 1, 1, QORVRAXInterface::kGroupVolumes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = _model.Make<QORExchangeModelBody>();
    // Filled in the order vertices, edges, wires, faces, shells, volumes, whatever the case. For
    // "edges and vertices" it holds one vertex and then two edges, so group[1] must be the vertex
    // and group[2] and group[3] the edges. The entries are plain pointers without a reference and
    // are only compared, never followed.
    std::vector<QORBaseUnknown*> expected;
    for (int i = 0; i < c.vertices; ++i) {
      auto e = _model.Make<QORExchangeModelVertex>();
      ASSERT_TRUE(body->AddVertex(e.Ptr()));
      expected.push_back(e.Ptr());
    }
    for (int i = 0; i < c.edges; ++i) {
      auto e = _model.Make<QORExchangeModelEdge>();
      ASSERT_TRUE(body->AddEdge(e.Ptr()));
      expected.push_back(e.Ptr());
    }
    for (int i = 0; i < c.wires; ++i) {
      auto e = _model.Make<QORExchangeModelWire>();
      ASSERT_TRUE(body->AddWire(e.Ptr()));
      expected.push_back(e.Ptr());
    }
    for (int i = 0; i < c.faces; ++i) {
      auto e = _model.Make<QORExchangeModelFace>();
      ASSERT_TRUE(body->AddFace(e.Ptr()));
      expected.push_back(e.Ptr());
    }
    for (int i = 0; i < c.shells; ++i) {
      auto e = _model.Make<QORExchangeModelShell>();
      ASSERT_TRUE(body->AddShell(e.Ptr()));
      expected.push_back(e.Ptr());
    }
    for (int i = 0; i < c.volumes; ++i) {
      auto e = _model.Make<QORExchangeModelVolume>();
      ASSERT_TRUE(body->AddVolume(e.Ptr()));
      expected.push_back(e.Ptr());
    }
    // GroupBodyElements takes the exchange interface, not the model class, so the body is queried
    // for it first.
    QORIExchangeBody_var exchangeBody(body.Ptr());
    ASSERT_TRUE(exchangeBody);
    QORListValQORBaseUnknown_var group;
    EXPECT_EQ(QORVRAXInterface::GroupBodyElements(exchangeBody.Ptr(), group), c.type);
    ASSERT_EQ(group.Size(), static_cast<int>(expected.size()));
    // The group counts from 1 and the vector from 0, hence expected[i - 1]. GetImpl gives the
    // object behind the handle, so the comparison holds whichever interface the group stored.
    for (int i = 1; i <= group.Size(); ++i)
      EXPECT_EQ(group[i].GetImpl(), expected[i - 1]) << "element " << i;
  }
  // No body at all gives the same answer as a body without content: kGroupNone and an empty list,
  // not an error.
  QORListValQORBaseUnknown_var group;
  EXPECT_EQ(QORVRAXInterface::GroupBodyElements(nullptr, group), QORVRAXInterface::kGroupNone);
  EXPECT_EQ(group.Size(), 0);
}

// An input body of one vertex goes through Import: the output is named after the input, the
// vertex is made as a point by the point importer (the dispatcher's vertex row) and handed as a
// datum feature.
TEST_F(QORVRAXImportTest, Import_BodyOfAVertex_MakesItsPoint) {
  auto vertex = QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(1, 2, 3));
  ASSERT_TRUE(vertex);
  auto body = _model.Make<QORExchangeModelBody>();
  ASSERT_TRUE(body->AddVertex(vertex.Ptr()));
  // The folder name carries a dot too, so the expected "in.v2/cube.VRAX" also shows that only
  // ".igs" was cut from the path before ".VRAX" was added.
  const std::string file = _folder.File("in.v2/cube.igs");
  auto input = QORExchangeModelBuilder::MakeInputDocument({body.Ptr()}, file.c_str());
  ASSERT_TRUE(input);
  input->SetProductName("Cube product");

  // InitializeAsOutput was not called, so Import has to name the output after the input and make
  // the container itself. The next two checks see both results.
  EXPECT_EQ(Import(input.Ptr()), S_OK);
  EXPECT_EQ(_document->GetDocName().Std(), _folder.File("in.v2/cube") + ".VRAX");
  EXPECT_TRUE(_document->GetGeometricContainer()) << "the output was initialised";
  EXPECT_TRUE(_traces.Has(2, "\nNb of Elements found : 1\n"));
  // One element gives one opening line and one closing "OK" line. Counting them, rather than
  // asking whether they exist, also catches an element that went through the loop twice.
  EXPECT_EQ(CountTraces(_traces, 2, "Element to transcribe is a : "), 1);
  EXPECT_EQ(CountTraces(_traces, 2, "OK : End Element creation"), 1);
  // The result table and the mapping are reached without the document, so they are shared state.
  // Entries left there by this group would still be present when the next group is handled.
  EXPECT_EQ(QORExchangeResultTable::Get().Size(), 0) << "the group's results are cleared";
  EXPECT_EQ(StaticMapping(), nullptr) << "the group's mapping is cleared";
  int count = 0;
  // GetNbOfAllElements fails while the document has no element list, and counting does not make
  // one. S_OK therefore shows that the import itself set up the list, and a point counts as 1 in
  // it.
  EXPECT_EQ(_document->GetNbOfAllElements(count), S_OK) << "the point's datum feature";
  EXPECT_EQ(count, 1);
}

// An output the host initialised keeps its name and container.
TEST_F(QORVRAXImportTest, Import_KeepsAnOutputTheHostInitialised) {
  const std::string host = _folder.File("host");
  ASSERT_EQ(_document->InitializeAsOutput(host.c_str()), S_OK);
  // This handle keeps the first container alive during the import. A new container could therefore
  // not reuse its address, which makes the pointer comparison at the end reliable.
  QORGeoFactory_var container = _document->GetGeometricContainer();
  auto body = _model.Make<QORExchangeModelBody>();
  // Had Import named the output after this input, the document would be called "elsewhere/in.VRAX"
  // instead of the host's name.
  auto input = QORExchangeModelBuilder::MakeInputDocument({body.Ptr()}, "elsewhere/in.igs");
  ASSERT_TRUE(input);
  // An input body without content: an empty group of type 7, which counts as a success.
  EXPECT_EQ(Import(input.Ptr()), S_OK);
  EXPECT_TRUE(_traces.Has(2, "\nNb of Elements found : 0\n"));
  EXPECT_EQ(_document->GetDocName().Std(), host + ".VRAX");
  EXPECT_EQ(_document->GetGeometricContainer().Ptr(), container.Ptr());
}

TEST_F(QORVRAXImportTest, Import_BadInputs) {
  // Null goes straight to the document, because the Import helper would wrap it in a handle and
  // expect that handle to be set.
  EXPECT_EQ(_document->Import(nullptr), E_INVALIDARG);
  // A document with only free elements that no importer takes (a p-circle on its own): the
  // element is traced as not done, nothing is made, and the free group fails.
  auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
  input->SetFileName(_folder.File("free.igs").c_str());
  auto circle = _model.Make<QORExchangeModelPCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint2D(0, 0), 1.0));
  // The circle is added to the input document itself and not to a body, so Import meets it as a
  // free element. Free elements form a group of their own, which is why exactly one "Nb of
  // Elements found" line is expected.
  ASSERT_TRUE(input->AddGeometricalElement(circle.Ptr()));
  EXPECT_EQ(Import(input.Ptr()), E_FAIL);
  EXPECT_EQ(CountTraces(_traces, 2, "\nNb of Elements found : "), 1);
  EXPECT_TRUE(_traces.Has(2, "<E> ERROR : End Element creation (not done) ... \n"));
  EXPECT_EQ(CountTraces(_traces, 2, "OK : End Element creation"), 0);
  int count = 0;
  // E_FAIL here means that the document has no element list, unlike the import of a vertex, where
  // the same call gives S_OK and 1.
  EXPECT_EQ(_document->GetNbOfAllElements(count), E_FAIL) << "no datum feature was made";
}

// The progress is traced when i / n passes the last printed share by more than 0.01, computed in
// double from 0.0: 1000 elements give 91 lines, after elements 11, 21, 32, 43, ..., 999.
TEST_F(QORVRAXImportTest, Progress_ThousandElementsGiveNinetyOneLines) {
  // Ten elements are a share of exactly 0.01, which rounding in double puts on either side of the
  // limit: 21 passes after 11, but 31 does not pass after 21, so 32 is next. Of the 90 steps
  // between the 91 lines, two are of ten elements and 88 of eleven: 11 + 2 * 10 + 88 * 11 = 999.
  // Steps of eleven throughout would end at 990 with 90 lines, so changing the arithmetic changes
  // this count.
  auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
  input->SetFileName(_folder.File("points.igs").c_str());
  std::vector<QOR_var<QORExchangeModelPoint>> points;
  for (int i = 0; i < 1000; ++i) {
    points.push_back(_model.Make<QORExchangeModelPoint>());
    ASSERT_TRUE(input->AddGeometricalElement(points.back().Ptr()));
  }
  // The result is not looked at, since only the progress lines matter to this test.
  Import(input.Ptr());
  std::vector<std::string> lines;
  for (const QORTraceLine& line : _traces.Lines())
    if (line.level == 2 && line.text.rfind("\nTaux d'avancement : ", 0) == 0)
      lines.push_back(line.text);
  ASSERT_EQ(lines.size(), 91u);
  // The share is printed with six decimals, so element 11 of 1000 reads 0.011000. The texts are
  // compared whole, which fixes the format and the line breaks as well as the value.
  EXPECT_EQ(lines[0], "\nTaux d'avancement : 0.011000\n");
  EXPECT_EQ(lines[1], "\nTaux d'avancement : 0.021000\n");
  EXPECT_EQ(lines[2], "\nTaux d'avancement : 0.032000\n");
  EXPECT_EQ(lines[3], "\nTaux d'avancement : 0.043000\n");
  EXPECT_EQ(lines.back(), "\nTaux d'avancement : 0.999000\n");
}

// Adds an initialised output to the import fixture, because merging works on bodies in the
// document's container.
class QORVRAXMergeTest : public QORVRAXImportTest {
protected:
  void SetUp() override {
    QORVRAXImportTest::SetUp();
    ASSERT_EQ(_document->InitializeAsOutput(_folder.File("merged").c_str()), S_OK);
    // Taken after InitializeAsOutput, which makes the container. Bodies that the tests create
    // through this handle are therefore the document's own.
    _container = _document->GetGeometricContainer();
  }
  void TearDown() override {
    // The container handle goes first and the document after it, so the fixture holds no reference
    // to the container while the document is being destroyed.
    _container = nullptr;
    QORVRAXImportTest::TearDown();
  }
  // Next(nullptr) gives the first root object, Next(object) the one after it, and null ends the
  // walk. Nothing may be removed from the container during the walk, since the current object is
  // needed to find the next.
  int Roots() const {
    int count = 0;
    for (QORIHRXObject* object = _container->Next(nullptr); object;
         object = _container->Next(object))
      ++count;
    return count;
  }
  QORGeoFactory_var _container;
};

TEST_F(QORVRAXMergeTest, OneBody_FailsAndChangesNothing) {
  QORListValQORBaseUnknown_var bodies;
  bodies.Append(QORBaseUnknown_var(QORMakeBoxBody(_container.Ptr())));
  // The count is taken after the box was made, so an equal count afterwards means that the box
  // stayed and no new body was left beside it.
  const int roots = Roots();
  EXPECT_EQ(_document->MergeBodies(bodies, 1), E_FAIL);
  EXPECT_EQ(Roots(), roots);
}

// Three bodies of one domain each become one new body of three domains, with the first body's
// colour and visibility; the three go from the container and the element list.
TEST_F(QORVRAXMergeTest, ThreeBodies_BecomeOneNewBody) {
  QORListValQORBaseUnknown_var bodies;
  QORBody* first = QORMakeBoxBody(_container.Ptr(), 0.0);
  // Only the first body gets this colour and is hidden, so finding both on the merged body shows
  // which entry they were taken from.
  QORHRXDebug::GetHRXImplement()->PutColor(first, 3, 4, 5);
  QORHRXDebug::GetHRXImplement()->NoShow(first);
  bodies.Append(QORBaseUnknown_var(first));
  bodies.Append(QORBaseUnknown_var(QORMakeBoxBody(_container.Ptr(), 5.0)));
  bodies.Append(QORBaseUnknown_var(QORMakeShellBody(_container.Ptr(), 2, 10.0)));
  // The list is fetched before the merge and read through the same pointer afterwards, so
  // MergeBodies has to update the list in place. It goes from three entries to the merged body
  // alone.
  QORListValQORBaseUnknown_var* elements = _document->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->Size(), 3);

  EXPECT_EQ(_document->MergeBodies(bodies, 1), S_OK);
  ASSERT_EQ(Roots(), 1);
  // With one root left, the first object of the container must be the merged body. The pointer
  // "first" is no longer usable here, because its body was removed by the merge.
  QORBody_var merged(static_cast<QORBaseUnknown*>(_container->Next(nullptr)));
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->GetNumberOfDomains(), 3);
  QORListPtrQORCell faces;
  // Two boxes of six faces and a shell of two give 6 + 6 + 2 = 14, so no face was lost or doubled
  // when the domains moved.
  EXPECT_EQ(merged->GetCells(2, faces), 14);
  int r = 0, g = 0, b = 0;
  QORHRXDebug::GetHRXImplement()->GetColor(merged.Ptr(), r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(merged->IsNoShow());
  ASSERT_EQ(elements->Size(), 1);
  EXPECT_EQ((*elements)[1].Ptr(), static_cast<QORBaseUnknown*>(merged.Ptr()));
}

// Entries without domains move nothing: the new body is removed again (the empty entry goes
// as every merged entry does).
TEST_F(QORVRAXMergeTest, NothingToMove_RemovesTheNewBody) {
  QORListValQORBaseUnknown_var bodies;
  // A null entry and a body without domains make two entries, so this is not the refusal of a
  // single body. The failure comes from having no domain to move.
  bodies.Append(QORBaseUnknown_var());
  bodies.Append(QORBaseUnknown_var(_container->CreateBody()));
  ASSERT_EQ(Roots(), 1);
  EXPECT_EQ(_document->MergeBodies(bodies, 1), E_FAIL);
  EXPECT_EQ(Roots(), 0) << "no empty \"Unknown\" body is left behind";
}

// Uses the plain import fixture, whose document has no container yet. The list has two entries, so
// E_HANDLE answers the missing container and not the length of the list.
TEST_F(QORVRAXImportTest, MergeBodies_WithoutContainer) {
  QORListValQORBaseUnknown_var bodies;
  bodies.Append(QORBaseUnknown_var());
  bodies.Append(QORBaseUnknown_var());
  EXPECT_EQ(_document->MergeBodies(bodies, 1), E_HANDLE);
}

// --- Dispatch
// -------------------------------------------------------------------------------------

struct ExpectedRow {
  // A reference, not a copy: the identifiers have to outlive the static rows that refer to them.
  const IID& interfaceId;
  const char* interfaceName;
  const char* importerName;
};

// Written out by hand instead of being read from the document's table, so a changed, moved or
// dropped row there shows up as a difference. Two importers serve two rows each:
// QORPartImportedWire takes loops and wires, and QORPartImportedPoint takes points and vertices.
// The forty rows therefore name 38 classes. The list is built at the first call.
const std::vector<ExpectedRow>& ExpectedRows() {
  static const std::vector<ExpectedRow> rows = {
      {QORIExchangeEdge::ClassId(), "QORIExchangeEdge", "QORPartImportedEdge"},
      {QORIExchangeTrimmedSurface::ClassId(), "QORIExchangeTrimmedSurface",
       "QORPartImportedTrimmedSurface"},
      {QORIExchangeFace::ClassId(), "QORIExchangeFace", "QORPartImportedFace"},
      {QORIExchangeEdgeUse::ClassId(), "QORIExchangeEdgeUse", "QORPartImportedEdgeUse"},
      {QORIExchangeVolume::ClassId(), "QORIExchangeVolume", "QORPartImportedVolume"},
      {QORIExchangeShell::ClassId(), "QORIExchangeShell", "QORPartImportedShell"},
      {QORIExchangeDitto::ClassId(), "QORIExchangeDitto", "QORPartImportedDitto"},
      {QORIExchangeGroup::ClassId(), "QORIExchangeGroup", "QORPartImportedGroup"},
      {QORIExchangeBSplineCurve::ClassId(), "QORIExchangeBSplineCurve",
       "QORPartImportedBSplineCurve"},
      {QORIExchangeBSplineSurface::ClassId(), "QORIExchangeBSplineSurface",
       "QORPartImportedBSplineSurface"},
      {QORIExchangeCircle::ClassId(), "QORIExchangeCircle", "QORPartImportedCircle"},
      {QORIExchangeCompositeCurve::ClassId(), "QORIExchangeCompositeCurve",
       "QORPartImportedCompositeCurve"},
      {QORIExchangeEllipse::ClassId(), "QORIExchangeEllipse", "QORPartImportedEllipse"},
      {QORIExchangeHyperbola::ClassId(), "QORIExchangeHyperbola", "QORPartImportedHyperbola"},
      {QORIExchangeLine::ClassId(), "QORIExchangeLine", "QORPartImportedLine"},
      {QORIExchangeLoop::ClassId(), "QORIExchangeLoop", "QORPartImportedWire"},
      {QORIExchangeParabola::ClassId(), "QORIExchangeParabola", "QORPartImportedParabola"},
      {QORIExchangePlane::ClassId(), "QORIExchangePlane", "QORPartImportedPlane"},
      {QORIExchangeCylinder::ClassId(), "QORIExchangeCylinder", "QORPartImportedCylinder"},
      {QORIExchangeCone::ClassId(), "QORIExchangeCone", "QORPartImportedCone"},
      {QORIExchangeSphere::ClassId(), "QORIExchangeSphere", "QORPartImportedSphere"},
      {QORIExchangeTorus::ClassId(), "QORIExchangeTorus", "QORPartImportedTorus"},
      {QORIExchangePoint::ClassId(), "QORIExchangePoint", "QORPartImportedPoint"},
      {QORIExchangePolyLine::ClassId(), "QORIExchangePolyLine", "QORPartImportedPolyLine"},
      {QORIExchangePPolyline::ClassId(), "QORIExchangePPolyline", "QORPartImportedPPolyLine"},
      {QORIExchangeRuledSurface::ClassId(), "QORIExchangeRuledSurface",
       "QORPartImportedRuledSurface"},
      {QORIExchangeOffsetSurface::ClassId(), "QORIExchangeOffsetSurface",
       "QORPartImportedOffsetSurface"},
      {QORIExchangeOffsetCurve::ClassId(), "QORIExchangeOffsetCurve", "QORPartImportedOffsetCurve"},
      {QORIExchangeSurfaceOfRevolution::ClassId(), "QORIExchangeSurfaceOfRevolution",
       "QORPartImportedSurfaceOfRevolution"},
      {QORIExchangeTabulatedCylinder::ClassId(), "QORIExchangeTabulatedCylinder",
       "QORPartImportedTabulatedCylinder"},
      {QORIExchangePLine::ClassId(), "QORIExchangePLine", "QORPartImportedPLine"},
      {QORIExchangeBSplinePCurve::ClassId(), "QORIExchangeBSplinePCurve",
       "QORPartImportedBSplinePCurve"},
      {QORIExchangeCloudPolygon::ClassId(), "QORIExchangeCloudPolygon", "QORPartImportedCloud"},
      {QORIExchangeJoinedShell::ClassId(), "QORIExchangeJoinedShell", "QORPartImportedJoinedShell"},
      {QORIExchangeCoordinateSystem::ClassId(), "QORIExchangeCoordinateSystem",
       "QORPartImportedCoordinateSystem"},
      {QORIExchangeIntersectionCurve::ClassId(), "QORIExchangeIntersectionCurve",
       "QORPartImportedIntersectionCurve"},
      {QORIExchangeCurveFromPCurve::ClassId(), "QORIExchangeCurveFromPCurve",
       "QORPartImportedCurveFromPCurve"},
      {QORIExchangeBlendSurface::ClassId(), "QORIExchangeBlendSurface",
       "QORPartImportedBlendSurface"},
      {QORIExchangeWire::ClassId(), "QORIExchangeWire", "QORPartImportedWire"},
      {QORIExchangeVertex::ClassId(), "QORIExchangeVertex", "QORPartImportedPoint"},
  };
  return rows;
}

// Importer classes the module does not have yet. This list only shrinks: a class leaves it in the
// change that gives its rows a factory.
const std::set<std::string> kPendingImporters = {
};

TEST(QORVRAXDispatchTest, Table_HasTheFortyRowsInOrder) {
  const QORVRAXInterface::OutputElementRow* table = QORVRAXInterface::OutputElementTable();
  // Both sizes are asserted before the loop, because it uses one index for the two tables and a
  // shorter one would be read past its end.
  ASSERT_EQ(QORVRAXInterface::kOutputElementRows, 40);
  ASSERT_EQ(ExpectedRows().size(), 40u);
  for (int i = 0; i < QORVRAXInterface::kOutputElementRows; ++i) {
    const ExpectedRow& expected = ExpectedRows()[static_cast<std::size_t>(i)];
    SCOPED_TRACE(expected.interfaceName);
    EXPECT_TRUE(*table[i].interfaceId == expected.interfaceId) << "row " << i + 1;
    EXPECT_STREQ(table[i].interfaceName, expected.interfaceName);
    EXPECT_STREQ(table[i].importerClass, expected.importerName);
  }
  std::set<std::string> importers;
  for (const ExpectedRow& row : ExpectedRows())
    importers.insert(row.importerName);
  // A misspelt pending name would match no row and excuse nothing, so every pending name has to
  // occur in the table. With an empty pending list the loop does nothing.
  for (const std::string& pending : kPendingImporters)
    EXPECT_TRUE(importers.count(pending)) << pending << " is pending but not in the table";
}

// Every row makes its importer, or answers null while its importer class is pending.
TEST(QORVRAXDispatchTest, EveryRow_MakesItsImporterOrIsPending) {
  // Declared before the document, so it is destroyed after the document and the importers made
  // below have been released.
  QORLiveObjectCheck live;
  QORVRAXHandle document = QORMakeVRAXDocument();
  ASSERT_NE(document.Impl(), nullptr);
  for (const ExpectedRow& row : ExpectedRows()) {
    SCOPED_TRACE(row.interfaceName);
    QORIExchangeElement_var importer = document->CreateOutputElement(row.interfaceId);
    const bool pending = kPendingImporters.count(row.importerName) > 0;
    // The two outcomes exclude each other: a missing importer must be listed as pending, and a
    // made one must not be. Adding a factory without taking its class off the list fails here as
    // well.
    if (!importer) {
      EXPECT_TRUE(pending) << row.importerName << " is not made and not pending";
      continue;
    }
    EXPECT_FALSE(pending) << row.importerName << " is made but still listed as pending";
    EXPECT_STREQ(importer.GetImpl()->IsA(), row.importerName);
    // One reference means that the factory kept none for itself, so the importer goes when this
    // handle does at the end of each turn.
    EXPECT_EQ(importer.GetImpl()->GetRefCount(), 1u) << "the handle holds the only reference";
  }
  EXPECT_FALSE(document->CreateOutputElement(IID_QORIExchangeBody)) << "not in the table";
  EXPECT_FALSE(document->CreateOutputElement(QORBaseUnknown_var()));
}

// The element's meta-class gives the identifier; a curve or surface is refined by its type.
TEST(QORVRAXDispatchTest, OutputElementType_FromMetaClassRefinedByCurveAndSurfaceType) {
  QORExchangeModel model;
  auto face = model.Make<QORExchangeModelFace>();
  auto line = model.Make<QORExchangeModelLine>();
  auto plane = model.Make<QORExchangeModelPlane>();
  // The handle keeps the view it was built from. The same line is therefore entered twice, once as
  // a general curve that has to be refined and once as a line, and both must give
  // IID_QORIExchangeLine. The face likewise answers differently as QORIExchangeFace and as the
  // model object.
  const std::pair<QORBaseUnknown_var, const IID*> cases[] = {
      {QORBaseUnknown_var(QORIExchangeFace_var(face.Ptr())), &IID_QORIExchangeFace},
      {QORBaseUnknown_var(QORIExchangeCurve_var(line.Ptr())), &IID_QORIExchangeLine},
      {QORBaseUnknown_var(QORIExchangeLine_var(line.Ptr())), &IID_QORIExchangeLine},
      {QORBaseUnknown_var(QORIExchangeSurface_var(plane.Ptr())), &IID_QORIExchangePlane},
      // A model element itself answers its own class's identifier: no row, the mapping decides.
      {QORBaseUnknown_var(face.Ptr()), &QORExchangeModelFace::ClassId()},
  };
  for (const auto& [element, expected] : cases) {
    ASSERT_TRUE(element);
    EXPECT_TRUE(QORVRAXInterface::OutputElementType(element) == *expected) << element->IsA();
  }
  // A null element has no meta-class to ask, so the answer is a value-initialised identifier.
  const IID none{};
  EXPECT_TRUE(QORVRAXInterface::OutputElementType(QORBaseUnknown_var()) == none);
}

} // namespace
