// The trimmed-surface importer on exchange-model trimmed surfaces through the module's plane,
// line and p-line importers: the face it makes (loops, holes, the outer loop's choice), the plane
// without loops, identifiers, the placement it carries, its report and second-try rule, the
// failure road, and the ambiguity records with their ambiguous bodies and annotations.
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedFaceTestSupport.h"

#include "QORCurve.h"
#include "QORDXM2Loop.h"
#include "QORDXM2Surface.h"
#include "QORDXM2TrimmedSurface.h"
#include "QORExchangeCatalog.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORLine.h"
#include "QORMathTransformation.h"
#include "QORPLine.h"
#include "QORPartImportedInvalidElement.h"
#include "QORPartImportedTrimmedSurface.h"
#include "QORPlane.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_import_test;
using namespace paxdrel_face_test;

/// Reaches the importer's private state for the tests.
class QORPartImportedTrimmedSurfaceTestPeer {
public:
  // The counts come as ints so that a table row can hold them, and are narrowed to the importer's
  // unsigned char flags. Setting them by hand lets ErrorHandling be tested without running a
  // conversion first.
  static void SetDone(QORPartImportedTrimmedSurface& importer, int done2D, int done3D) {
    importer._2DDone = static_cast<unsigned char>(done2D);
    importer._3DDone = static_cast<unsigned char>(done3D);
  }
  static void SetInvalidData(QORPartImportedTrimmedSurface& importer) { importer._InvalidData = 1; }
  static int ReportsProperties(const QORPartImportedTrimmedSurface& importer) {
    return importer._ReportProperties;
  }
  // The importer takes over the caller's reference: the test that uses this makes its records with
  // new, does not release them, and expects the record list to be empty after
  // CreateAmbiguousBodies.
  static void AddRecord(QORPartImportedTrimmedSurface& importer,
                        QORPartImportedInvalidElement* record) {
    importer._AmbiguityRecords.Append(record);
  }
  // Needed where CreateAmbiguousBodies is called on an importer that has converted nothing, since
  // no conversion has then given it a container to build in.
  static void SetContainer(QORPartImportedTrimmedSurface& importer, QORGeoFactory* container) {
    importer._Container = container;
  }
  static void AmbiguousBodies(QORPartImportedTrimmedSurface& importer, QORPartInterface* engine,
                              QORBaseUnknown_var& input, QORListPtrQORBaseUnknown& geometry) {
    importer.CreateAmbiguousBodies(engine, input, geometry);
  }
};

namespace {

using Rect = std::array<double, 4>;
using Peer = QORPartImportedTrimmedSurfaceTestPeer;

/// One ambiguous-geometry or annotation request.
struct AmbiguityCall {
  // The three fields take the first three ints of a request, in order. The parameter called first
  // in the overrides below therefore lands in kind, the second in number and the third in first.
  int kind;
  int number;
  int first;
};

/// The face fixture's dispatching document, keeping construction geometry in KO bodies when
/// asked, recording the KO features, ambiguous features and annotations it is asked for.
class QORTrimmedTestDocument : public QORFaceTestDocument {
public:
  // This answer picks the branch of the failure road: with 0 the importer is expected to make no
  // KO request at all, with 1 it hands over the support and the edge curves.
  unsigned char CanCreateConstrGeomInBodyKO() override { return keepKO ? 1 : 0; }
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&, int first,
                                           int second, int third, int, KOElemType, QORBaseUnknown*,
                                           QORUnicodeString*, unsigned char,
                                           unsigned char) override {
    // Both KO overrides write to the same list, so koCalls keeps the order of the requests
    // whichever of the two the importer chose. The handle kept beside each call holds the body for
    // the test.
    koCalls.push_back({first, second, third});
    koBodies.push_back(body);
    return nullptr;
  }
  int CreateOpenBodyGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&, int first, int second,
                           int third, int) override {
    koCalls.push_back({first, second, third});
    koBodies.push_back(body);
    return 1;
  }
  QORBaseUnknown* CreateOpenBodyAmbiguousGeom(QORBaseUnknown_var& body, QORBaseUnknown_var&,
                                              int first, int second, int third, int,
                                              QORBaseUnknown*) override {
    ambiguous.push_back({first, second, third});
    // The feature stands for the body it was made of.
    features.push_back(body);
    // Giving back the body itself as the feature lets a test compare pointers: the record body of
    // an annotation can be matched with the entry in features that came from the same request.
    return body.Ptr();
  }
  unsigned char CreateAnnotation(QORBaseUnknown_var& annotation, QORBaseUnknown_var& input,
                                 QORDXInvalidType& kind, QORUnicodeString& first,
                                 QORUnicodeString& second) override {
    // Both texts are copied into std::string here, so the entry does not depend on the caller's
    // strings after the call returns. The two handles, in contrast, go on holding the importer's
    // objects until the list is cleared.
    annotations.push_back(
        {annotation, input, static_cast<int>(kind), first.ConvertToChar(), second.ConvertToChar()});
    return 1;
  }

  struct Annotation {
    QORBaseUnknown_var feature;
    QORBaseUnknown_var recordBody;
    int kind;
    std::string text;
    std::string name;
  };
  bool keepKO = false;
  std::vector<AmbiguityCall> koCalls;
  // Entry i belongs to koCalls[i], because the two lists grow together. Tests that fill this list
  // empty it at their end, so the handles are let go while the document is still there.
  std::vector<QORBaseUnknown_var> koBodies;
  std::vector<AmbiguityCall> ambiguous;
  std::vector<QORBaseUnknown_var> features;
  std::vector<Annotation> annotations;
};

// Two documents are at hand. The inherited _document serves the tests that look at the body handed
// to its engine, while _trimmedDocument serves those that need an M2 object or the recorded KO,
// ambiguity and annotation requests. M2Of, M2 and Geo all work on the second.
class TrimmedSurfaceTest : public FaceTest {
protected:
  // The M2 engine has to exist before any test body runs, because M2Of converts through this
  // document and M2 hands its engine out without making one.
  TrimmedSurfaceTest() {
    _trimmedDocument = QOR_var<QORTrimmedTestDocument>::Adopt(new QORTrimmedTestDocument);
    _trimmedDocument->NewDXM2Engine();
    RegisterImportTestClasses();
  }
  // The derived document goes first, while everything the base fixture set up is still standing.
  // After this the accessors below have no document to work on.
  void TearDown() override {
    _trimmedDocument = nullptr;
    FaceTest::TearDown();
  }
  QORPartInterface* Doc() const { return _trimmedDocument.Ptr(); }
  QORDXM2Engine* M2() const { return _trimmedDocument->GetDXM2Engine(); }
  QORGeoFactory* Geo() const { return _trimmedDocument->Container(); }

  static QOR_var<QORPartImportedTrimmedSurface> NewImporter() {
    return QOR_var<QORPartImportedTrimmedSurface>::Adopt(new QORPartImportedTrimmedSurface);
  }
  // A Rect is the low corner followed by the high corner, so {2, 2, 8, 8} is a square with sides
  // of 6. A failed build is noted as a test failure but the null handle is still returned, since a
  // function with a result cannot use ASSERT_TRUE.
  QOR_var<QORExchangeModelTrimmedSurface> Trimmed(const Rect& patch, const Rect& outer,
                                                  const std::vector<Rect>& holes = {}) {
    auto trimmed = QORExchangeModelBuilder::MakePlanarTrimmedSurface(_model, patch, outer, holes);
    EXPECT_TRUE(trimmed);
    return trimmed;
  }
  // CreateM2Y7 takes its input as a handle by reference, so a named one is made here from the
  // plain pointer and lives until the call is over.
  QORMMMObject* M2Of(QORPartImportedTrimmedSurface& importer, QORBaseUnknown* input) {
    QORBaseUnknown_var handle(input);
    return importer.CreateM2Y7(handle, Doc());
  }
  // A null body, or one without a kernel, gives a void box. Bnd_Box::Get throws on a void box, so
  // callers have to make sure of the body before they ask for limits.
  static Bnd_Box BoxOf(const QORBody* body) {
    Bnd_Box box;
    if (const QORBodyKernel* kernel = body ? QORKernelOf(body) : nullptr)
      BRepBndLib::Add(kernel->shape, box);
    return box;
  }
  // Only addresses are compared and the argument is not dereferenced, so this can be asked about
  // an object that has already been taken out of the container. The walk starts with Next(nullptr)
  // and ends at the first null.
  bool InContainer(const QORIHRXObject* object) const {
    for (QORIHRXObject* root = Geo()->Next(nullptr); root; root = Geo()->Next(root))
      if (root == object)
        return true;
    return false;
  }

  QOR_var<QORTrimmedTestDocument> _trimmedDocument;
};

std::string CatalogText(const char* key) {
  return QORExchangeCatalog::Render("QORImportIntoBrastin", key, std::vector<QORUnicodeString>())
      .ConvertToChar();
}

// --- Ambiguity records -----------------------------------------------------------------------

TEST_F(TrimmedSurfaceTest, InvalidElement_MessageByKindWithTheValueToOneDecimal) {
  const std::string hole = CatalogText("QORPartImportedInvalidElement.Msg.HoleAmbiguousness");
  const std::string distance =
      CatalogText("QORPartImportedInvalidElement.Msg.DistanceAmbiguousness");
  // If the catalogue were not loaded, the rendered text could be the key itself and the
  // comparisons below would then match key against key. This stops the test before that can pass.
  ASSERT_NE(hole, "QORPartImportedInvalidElement.Msg.HoleAmbiguousness") << "catalogue text";
  // 0.26 must come out as 0.3, which tells rounding from cutting off at 0.2, and 1.04 as 1.0,
  // which shows that the zero is written. The distance text leaves its value out, and the unknown
  // kind 7 is stored but has an empty message.
  const struct {
    int kind;
    double value;
    std::string expected;
  } cases[] = {
      {QORPartImportedInvalidElement::kHole, 0.26, hole + " 0.3mm"},
      {QORPartImportedInvalidElement::kHole, 1.04, hole + " 1.0mm"},
      {QORPartImportedInvalidElement::kDistance, 5.0, distance},
      {7, 0.0, ""},
  };
  for (const auto& c : cases) {
    QOR_var<QORPartImportedInvalidElement> record = QOR_var<QORPartImportedInvalidElement>::Adopt(
        new QORPartImportedInvalidElement(QORGeoFactory_var(Geo())));
    EXPECT_EQ(record->SetAmbiguity(c.kind, nullptr, nullptr, c.value), 0);
    // The old content makes the last row meaningful: for kind 7 the message has to be overwritten
    // with an empty text, not just left alone.
    QORUnicodeString message("stale");
    record->GetMessage(message);
    EXPECT_EQ(std::string(message.ConvertToChar()), c.expected) << "kind " << c.kind;
    EXPECT_EQ(record->GetKind(), c.kind);
  }
}

TEST_F(TrimmedSurfaceTest, InvalidElement_SetBodyRefusesANullHandle) {
  QOR_var<QORPartImportedInvalidElement> record = QOR_var<QORPartImportedInvalidElement>::Adopt(
      new QORPartImportedInvalidElement(QORGeoFactory_var(Geo())));
  QORLine* line = Geo()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  // 0 means the body was taken and 1 that it was refused. The valid call comes first so that there
  // is a body which the refused one could wrongly have cleared.
  EXPECT_EQ(record->SetBody(QORBaseUnknown_var(line)), 0);
  EXPECT_EQ(record->SetBody(QORBaseUnknown_var()), 1);
  QORGeometry_var first;
  QORGeometry_var second;
  QORBaseUnknown_var body;
  record->GetAmbiguity(first, second, body);
  EXPECT_EQ(body.Ptr(), static_cast<QORBaseUnknown*>(line)) << "the body stays as it was";
  // SetAmbiguity was not called on this record, so both geometry handles come back null although a
  // body is set.
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(TrimmedSurfaceTest, InvalidElement_LettingGoRemovesTheCurveButNeverThePatch) {
  for (const bool byDestruction : {false, true}) {
    SCOPED_TRACE(byDestruction ? "destruction" : "second SetAmbiguity");
    QORLine* curve = Geo()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
    QORPlane* patch = Geo()->CreatePlane(QORMathPlane());
    // These handles keep the two objects referenced after the record has let go, so the addresses
    // looked up in the container further down cannot have been given to new objects.
    QOR_var<QORLine> curveHandle(curve);
    QOR_var<QORPlane> patchHandle(patch);
    // The record starts with the one reference held by this plain pointer, and the test must give
    // it back exactly once on either way through the loop.
    auto* record = new QORPartImportedInvalidElement(QORGeoFactory_var(Geo()));
    record->SetAmbiguity(QORPartImportedInvalidElement::kDistance, curve, patch, 0.5);
    QORGeometry_var first;
    QORGeometry_var second;
    QORBaseUnknown_var body;
    EXPECT_EQ(record->GetAmbiguity(first, second, body), QORPartImportedInvalidElement::kDistance);
    EXPECT_EQ(first.Ptr(), static_cast<QORGeometry*>(curve));
    EXPECT_EQ(second.Ptr(), static_cast<QORGeometry*>(patch));
    // The handles filled by GetAmbiguity are emptied before the record lets go, so that they do
    // not hold on to the curve and the patch while their removal is tested.
    first = nullptr;
    second = nullptr;
    if (byDestruction)
      record->Release();
    else
      record->SetAmbiguity(QORPartImportedInvalidElement::kHole, nullptr, nullptr, 1.0);
    EXPECT_FALSE(InContainer(curve));
    EXPECT_TRUE(InContainer(patch));
    // After the second SetAmbiguity the record is still alive and its reference is returned here.
    // On the destruction way that was done above, and a second Release would touch a deleted
    // object.
    if (!byDestruction)
      record->Release();
    // The record leaves the patch in the container, so the test takes it out itself and the next
    // pass starts without it.
    Geo()->Remove(patch);
  }
}

TEST_F(TrimmedSurfaceTest, AmbiguousBodies_OneFeaturePerGeometryAndOneAnnotationPerRecord) {
  auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8});
  input->SetId(12);
  input->SetName(QORUnicodeString("Face"));
  QORPlane* s = Geo()->CreatePlane(QORMathPlane());
  QORLine* a = Geo()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  // B is a parameter curve lying on S, which is why it gets a kind of its own below, apart from
  // the space lines A and C.
  QORPCurve* b = Geo()->CreatePLine(QORSurParam(0, 0), QORSurParam(1, 0), s);
  QORLine* c = Geo()->CreateLine(QORMathPoint(0, 1, 0), QORMathPoint(1, 1, 0));
  auto importer = NewImporter();
  Peer::SetContainer(*importer, Geo());
  auto* holeRecord = new QORPartImportedInvalidElement(QORGeoFactory_var(Geo()));
  holeRecord->SetAmbiguity(QORPartImportedInvalidElement::kHole, a, b, 2.0);
  auto* distanceRecord = new QORPartImportedInvalidElement(QORGeoFactory_var(Geo()));
  distanceRecord->SetAmbiguity(QORPartImportedInvalidElement::kDistance, c, s, 0.5);
  Peer::AddRecord(*importer, holeRecord);
  Peer::AddRecord(*importer, distanceRecord);
  QORListPtrQORBaseUnknown geometry;
  for (QORBaseUnknown* object : std::initializer_list<QORBaseUnknown*>{s, a, b, c})
    geometry.Append(object);
  QORBaseUnknown_var handle(input.Ptr());
  Peer::AmbiguousBodies(*importer, Doc(), handle, geometry);

  const std::vector<AmbiguityCall>& calls = _trimmedDocument->ambiguous;
  ASSERT_GE(calls.size(), 4u);
  // Rows follow the order S, A, B, C. The middle column counts within a kind: A and C are both
  // kind 3 and get 1 and 2, while B, alone in kind 2, gets 1. The last column is 1 for the very
  // first body and 0 for the others.
  const int expected[4][3] = {{1, 1, 1}, {3, 1, 0}, {2, 1, 0}, {3, 2, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[static_cast<std::size_t>(i)].kind, expected[i][0]);
    EXPECT_EQ(calls[static_cast<std::size_t>(i)].number, expected[i][1]);
    EXPECT_EQ(calls[static_cast<std::size_t>(i)].first, expected[i][2]);
  }
  // Step 3: the hole record makes bodies for A and B (B's feature its body); the distance
  // record's body is S's feature from the first pass, so only C gets a body again.
  EXPECT_EQ(calls.size(), 4u + 3u);
  const auto& annotations = _trimmedDocument->annotations;
  ASSERT_EQ(annotations.size(), 2u);
  // The annotations come in the order in which the records were added, the hole first and the
  // distance second, so the index tells which record each one stands for.
  EXPECT_EQ(annotations[0].kind, QORDXInvalidHole);
  EXPECT_EQ(annotations[1].kind, QORDXInvalidDistance);
  EXPECT_EQ(annotations[1].recordBody.Ptr(), _trimmedDocument->features[0].Ptr())
      << "the distance record shows S's feature";
  // The name is the element's name with its identifier put straight after it: Face and 12 give
  // Face12.
  EXPECT_EQ(annotations[1].name, "Face12");
  EXPECT_EQ(annotations[1].text,
            CatalogText("QORPartImportedInvalidElement.Msg.DistanceAmbiguousness"));
  EXPECT_EQ(importer->GetAmbiguityRecords().Size(), 0) << "both records released";
  _trimmedDocument->features.clear();
  _trimmedDocument->annotations.clear();
}

// --- The M2 face ------------------------------------------------------------------------------

TEST_F(TrimmedSurfaceTest, PlanarLoops_OneValidFaceWhoseHolesAreCutOut) {
  // The outer square has sides of 6 and area 36. One hole of 2 by 2 leaves 36 - 4 = 32; holes of 1
  // by 1 and 2 by 2 leave 36 - 1 - 4 = 31. A hole that was filled or added would miss these values
  // by far more than the tolerance.
  const struct {
    std::vector<Rect> holes;
    double area;
  } cases[] = {{{}, 36.0}, {{{4, 4, 6, 6}}, 32.0}, {{{3, 3, 4, 4}, {5, 5, 7, 7}}, 31.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8}, c.holes);
    auto importer = NewImporter();
    QORMMMObject* m2 = M2Of(*importer, input.Ptr());
    ASSERT_NE(m2, nullptr);
    ASSERT_EQ(m2->GetType(), QORMMMTypeFace);
    auto* face = static_cast<QORDXM2TrimmedSurface*>(m2);
    ASSERT_EQ(face->GetNumberOfLoops(), static_cast<int>(1 + c.holes.size()));
    QORBody* body = M2()->Transfer(m2);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(IsValid(body));
    EXPECT_NEAR(Area(body), c.area, 1e-6);
    // The engine that transferred this face is replaced, so that the next case is converted and
    // transferred by a new one.
    _trimmedDocument->NewDXM2Engine();
  }
}

TEST_F(TrimmedSurfaceTest, PlaneWithoutLoops_TheSupportsM2SurfaceWithoutValidation) {
  auto plane = Plane();
  ASSERT_TRUE(plane->SetRange(0, 0, 10, 5));
  // No loop is added, so there is nothing to trim with and the result is expected to be a surface
  // and not a face. The plane's own range of 10 by 5 is what bounds it.
  auto input = _model.Make<QORExchangeModelTrimmedSurface>();
  input->SetSurface(plane.Ptr());
  auto importer = NewImporter();
  QORMMMObject* m2 = M2Of(*importer, input.Ptr());
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2->GetType(), QORMMMTypeSurface);
  EXPECT_EQ(Peer::ReportsProperties(*importer), 0);
}

TEST_F(TrimmedSurfaceTest, SupportWithTheElementsIdentifier_TheFaceTakesTheNextOne) {
  auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8});
  input->SetId(40);
  // The support gets the same 40 as the trimmed surface. The face cannot share that number with
  // its support's M2 surface, so 40 + 1 = 41 is expected.
  static_cast<QORExchangeModelElement*>(input->Surface())->SetId(40);
  auto importer = NewImporter();
  QORMMMObject* m2 = M2Of(*importer, input.Ptr());
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2->GetId(), 41u);
}

TEST_F(TrimmedSurfaceTest, OuterLoop_ChosenByBoxesAsTheOptionsAndTheBoundedTypeSay) {
  ScopedGeometryOptions geometry;
  // The small square first, the large one (which holds it) second.
  const struct {
    // Type 128 with -1 leaves the declared order alone, and the same type with 1 puts the large
    // loop first. Type 143 puts it first even with -1, so for that type the option does not hold
    // the change back.
    short type;
    int canModify;
    bool secondFirst;
  } cases[] = {{128, -1, false}, {128, 1, true}, {143, -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " / " + std::to_string(c.canModify));
    geometry->SetCanModifyLoopsOrder(c.canModify);
    // The arguments are swapped on purpose: the small square is passed as the outer loop and the
    // large one as its hole, so the declared outer loop lies inside the other.
    auto input = Trimmed({0, 0, 10, 10}, {4, 4, 6, 6}, {{2, 2, 8, 8}});
    input->SetTypeNumber(c.type);
    auto importer = NewImporter();
    // Messages add up over the cases of this loop, so each case is measured against the count just
    // before its own conversion.
    const int before = Count("QORPartImportedFace.Info.ChangeExternalLoop");
    auto* face = static_cast<QORDXM2TrimmedSurface*>(M2Of(*importer, input.Ptr()));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(Count("QORPartImportedFace.Info.ChangeExternalLoop"), before + 1);
    // The parameter is the position, counted from 1, of the loop that encloses the other. The
    // message comes in the first case too, where the order is then kept.
    EXPECT_EQ(LastParameter("QORPartImportedFace.Info.ChangeExternalLoop"), "2");
    ASSERT_EQ(face->GetNumberOfLoops(), 2);
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops(input->EnumLoops());
    QORIExchangeLoop_var expectedFirst = (*loops)[c.secondFirst ? 2 : 1];
    // Both sides are turned into handles of the same interface before their pointers are compared,
    // because one object can have different addresses under different base classes.
    EXPECT_EQ(QORIExchangeLoop_var(face->GetLoop(1)->GetInputLoop()).Ptr(), expectedFirst.Ptr());
  }
}

TEST_F(TrimmedSurfaceTest, BoundedSurfaceWithoutAnEnclosingLoop_TheEngineTakesThe143Mode) {
  SetLevel(1);
  // The squares [1, 3] and [5, 7] lie apart, so neither box holds the other and no loop can be
  // picked as the outer one. The first loop is expected to stay first.
  auto input = Trimmed({0, 0, 10, 10}, {1, 1, 3, 3}, {{5, 5, 7, 7}});
  input->SetTypeNumber(143);
  auto importer = NewImporter();
  auto* face = static_cast<QORDXM2TrimmedSurface*>(M2Of(*importer, input.Ptr()));
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(M2()->IsIGES143Mode());
  EXPECT_EQ(Count("QORPartImportedFace.Warning.Face143WithLoops"), 1);
  EXPECT_EQ(LastParameter("QORPartImportedFace.Warning.InvalidLoopSurface"), "-143");
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(input->EnumLoops());
  EXPECT_EQ(QORIExchangeLoop_var(face->GetLoop(1)->GetInputLoop()).Ptr(), (*loops)[1].Ptr());
}

// --- The road, the report and the placement -----------------------------------------------

TEST_F(TrimmedSurfaceTest, ErrorHandling_SecondTryOnlyAfterOneRepresentation) {
  // A failing status, 0 or -2, asks for the second try if exactly one of the two flags is set, and
  // nothing is reported yet, which -1 stands for. With both flags or none the failure is final and
  // reported as 0. Invalid data is reported as 6 even though the status is 1.
  const struct {
    int status, done2D, done3D, invalid, answer, report;
  } cases[] = {
      {0, 1, 0, 0, QORPartImportedElement::kTryAlternate, -1},
      {-2, 0, 1, 0, QORPartImportedElement::kTryAlternate, -1},
      {1, 1, 0, 0, QORPartImportedElement::kHandled, 1},
      {0, 1, 1, 0, QORPartImportedElement::kHandled, 0},
      {-2, 0, 0, 0, QORPartImportedElement::kHandled, 0},
      {1, 0, 0, 1, QORPartImportedElement::kHandled, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.done2D) +
                 std::to_string(c.done3D));
    RecordingReport report;
    auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8});
    auto importer = NewImporter();
    Peer::SetDone(*importer, c.done2D, c.done3D);
    if (c.invalid)
      Peer::SetInvalidData(*importer);
    QORBaseUnknown_var handle(input.Ptr());
    EXPECT_EQ(importer->ErrorHandling(c.status, handle, _document->handle, nullptr), c.answer);
    // The whole list is compared, so a case fails as well if a status is reported twice or if one
    // is sent before the second try.
    EXPECT_EQ(report.Statuses(), c.report < 0 ? std::vector<int>{} : std::vector<int>{c.report});
  }
}

TEST_F(TrimmedSurfaceTest, Placement_OwnThenHeldAppliedToTheFace) {
  _document->engine->answerFromFactoryTable = true;
  auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8});
  // The element's own placement is a pure shift by 1 along z, and the held one below a pure shift
  // by 10 along x. Each leaves its mark on a different axis, so a missing one can be told from the
  // box.
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double up[3] = {0, 0, 1};
  ASSERT_TRUE(input->SetTransformation(identity, up));
  auto importer = NewImporter();
  QORMathTransformation held(QORMathVector(10, 0, 0));
  importer->SetTransfo(&held);
  QORBaseUnknown_var handle(input.Ptr());
  importer->Create(handle, _document->handle);
  ASSERT_EQ(_document->engine->calls.size(), 1u);
  QORBody_var body(_document->engine->calls[0].body);
  ASSERT_TRUE(body);
  const Bnd_Box box = BoxOf(body.Ptr());
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  // The loop runs from 2 to 8 in x, so the held shift gives 12 and 18, and the own shift lifts z
  // from 0 to 1. The tolerance is wide because BRepBndLib enlarges the box by the tolerances of
  // the shape.
  EXPECT_NEAR(x0, 12.0, 1e-2);
  EXPECT_NEAR(x1, 18.0, 1e-2);
  EXPECT_NEAR(z0, 1.0, 1e-2);
  EXPECT_NEAR(z1, 1.0, 1e-2);
  QORMathTransformation* own = nullptr;
  ASSERT_EQ(importer->GetOwnTransfo(own), 1);
  EXPECT_NEAR(own->GetVector().GetZ(), 1.0, 1e-12) << "the element's own, kept apart";
  EXPECT_NEAR(own->GetVector().GetX(), 0.0, 1e-12);
}

TEST_F(TrimmedSurfaceTest, Placement_SingularIsInvalidDataWithNothingMade) {
  _document->engine->answerFromFactoryTable = true;
  // The exchange model refuses non-finite placements itself; a singular one reaches the importer.
  const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  // The determinant here is 1e-4 cubed, 1e-12, so the matrix is not singular in the strict sense.
  // It must still be refused just like flat, whose determinant is 0.
  const double tiny[9] = {1e-4, 0, 0, 0, 1e-4, 0, 0, 0, 1e-4};
  const double zero[3] = {0, 0, 0};
  for (const double* rotation : {flat, tiny}) {
    RecordingReport report;
    auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8});
    ASSERT_TRUE(input->SetTransformation(rotation, zero));
    auto importer = NewImporter();
    QORBaseUnknown_var handle(input.Ptr());
    importer->Create(handle, _document->handle);
    // The document is shared by both passes, so an empty list after the second also confirms that
    // the first made nothing.
    EXPECT_TRUE(_document->engine->calls.empty());
    EXPECT_EQ(report.Statuses(), std::vector<int>{6});
  }
}

// --- The failure road ---------------------------------------------------------------------------

TEST_F(TrimmedSurfaceTest, FailureRoad_SupportAndLoopCurvesBecomeKOBodiesWhenTheDocumentKeepsThem) {
  auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8});
  auto importer = NewImporter();
  QORBaseUnknown_var handle(input.Ptr());
  // The first retrieval runs with keepKO still false: it must say that no geometry was kept and
  // send no request. The same importer and input are then used again with the flag on, so the
  // document's answer is the one thing that differs.
  importer->RetrieveGeometry(Doc(), handle);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceKONoRetrieveGeom"), 1);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceKORetrieveGeom"), 0);
  EXPECT_TRUE(_trimmedDocument->koCalls.empty());

  _trimmedDocument->keepKO = true;
  importer->RetrieveGeometry(Doc(), handle);
  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceKORetrieveGeom"), 1);
  const auto& calls = _trimmedDocument->koCalls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, 1) << "the support's skin first";
  EXPECT_EQ(calls[0].first, 1);
  int curves = 0;
  // A true comparison adds 1, so this counts the requests of kind 3. The outer square has four
  // edges and there are no holes, hence 4.
  for (const AmbiguityCall& call : calls)
    curves += call.kind == 3;
  EXPECT_EQ(curves, 4) << "a wire on each edge curve";
  _trimmedDocument->koBodies.clear();
}

TEST_F(TrimmedSurfaceTest, FailureRoad_WithoutM2Y7Zero_KeepsTheGeometryOfTheM2Road) {
  // The loops take the 2D road here, so the M2 road made the support's patch and no curve: the
  // KO geometry is that patch alone, where a fresh retrieval also gives the four edge curves.
  auto input = Trimmed({0, 0, 10, 10}, {2, 2, 8, 8});
  auto importer = NewImporter();
  // The conversion has to come before RetrieveGeometry, because the geometry it leaves in the
  // importer is what the retrieval is expected to reuse.
  ASSERT_NE(M2Of(*importer, input.Ptr()), nullptr);
  _trimmedDocument->keepKO = true;
  QORBaseUnknown_var handle(input.Ptr());
  {
    // The variable is set for the retrieval alone and goes out of force with the inner block, so
    // the conversion above and later tests run without it.
    ScopedEnvironment environment({{"QORDXFaceKO_WithoutM2Y7", "0"}});
    importer->RetrieveGeometry(Doc(), handle);
  }
  ASSERT_EQ(_trimmedDocument->koCalls.size(), 1u);
  EXPECT_EQ(_trimmedDocument->koCalls[0].kind, 1);
  _trimmedDocument->koBodies.clear();
}

TEST_F(TrimmedSurfaceTest, HoleInA3DLoop_OneRecordMakesTheElementInvalidData) {
  // The square [2, 8]^2 of line edges without p-curves (the 3D road), open by 2 at (2, 2).
  ScopedExchangeOptions options;
  // The gap to be found runs from (2, 4) to (2, 2) and is 2 long, well above the 1.0 given here.
  options->SetGeometricInvalidityDetection(1.0);
  auto plane = Plane();
  ASSERT_TRUE(plane->SetRange(0, 0, 10, 10));
  // Edge k joins corner k to corner k + 1, so four edges need five entries. The fifth is (2, 4)
  // and not the starting (2, 2), which stops the last side short and leaves the loop open.
  const std::pair<double, double> corners[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 4}};
  auto loop = _model.Make<QORExchangeModelLoop>();
  loop->SetOuter(true);
  std::vector<QOR_var<QORExchangeModelEdge>> edges;
  for (int k = 0; k < 4; ++k) {
    edges.push_back(QORExchangeModelBuilder::MakeLineEdge(
        _model, QORMathPoint(corners[k].first, corners[k].second, 0),
        QORMathPoint(corners[k + 1].first, corners[k + 1].second, 0)));
    auto use = _model.Make<QORExchangeModelEdgeUse>();
    use->SetEdge(edges.back().Ptr());
    loop->AddEdgeUse(use.Ptr());
  }
  auto input = _model.Make<QORExchangeModelTrimmedSurface>();
  input->SetSurface(plane.Ptr());
  input->AddLoop(loop.Ptr());
  _trimmedDocument->keepKO = true;
  // The document is handed over as an interface handle on the recording document, so that any
  // ambiguity, annotation or KO request made during Create reaches the lists checked below.
  QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(_trimmedDocument.Ptr()));
  auto importer = NewImporter();
  QORBaseUnknown_var handle(input.Ptr());
  importer->Create(handle, document);
  EXPECT_EQ(importer->IsInvalidData(), 1);
  const std::vector<int> statuses = _report->Statuses();
  ASSERT_FALSE(statuses.empty());
  // Just the last status is checked, since others may have been reported on the way to it. 6 is
  // the same value that ErrorHandling reports for invalid data.
  EXPECT_EQ(statuses.back(), 6);
  // One record: the failure road (if the element failed) hands its geometry to the KO builder,
  // never to the ambiguous bodies.
  EXPECT_TRUE(_trimmedDocument->ambiguous.empty());
  EXPECT_TRUE(_trimmedDocument->annotations.empty());
  _trimmedDocument->koBodies.clear();
  _trimmedDocument->features.clear();
}

TEST(QORPartImportedTrimmedSurfaceNameTest, VRAXFileName_TheInfosNumberSafely) {
  // The number starts at the first digit and runs on through letters, digits, underscores and
  // hyphens. A space ends 144, a slash ends 12 and a dot ends 7a_b-c, so no path part gets into
  // the name. Without a digit the base name stands alone.
  const struct {
    const char* info;
    const char* expected;
  } cases[] = {
      {"Trimmed Surface 144 D7", "part144.VRAX"},
      {"12/../x", "part12.VRAX"},
      {"no digit", "part.VRAX"},
      {"", "part.VRAX"},
      {"E 7a_b-c.d", "part7a_b-c.VRAX"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(QORPartImportedTrimmedSurface::VRAXFileName(QORUnicodeString("part"),
                                                                      QORUnicodeString(c.info))
                              .ConvertToChar()),
              c.expected)
        << c.info;
}

} // namespace
