// Placement services of the importer base: the held transformation, moves of lists and bodies with
// the identifier pairs their journal gives, the per-cell property lists, and the face-by-face
// import of a shell.
#include "QORPartImportedElementTestSupport.h"

#include "QORBody.h"
#include "QORExchangeInstanceConstructor.h"
#include "QORExchangeMapping.h"
#include "QORExchangeModelBuilder.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeShell.h"
#include "QORLine.h"
#include "QORMathBox.h"
#include "QORMathConstants.h"
#include "QORMathTransformation.h"
#include "QORPartImportFactoryTable.h"

#include <cmath>
#include <map>

using namespace paxdrel_import_test;

namespace {

// Test fixture that gives each test one importer, reachable both as a raw pointer for its
// placement methods and through an element handle that keeps it alive.
class TransfoTest : public ImportTest {
protected:
  TransfoTest() : _element(ElementHandle(_importer)) {}
  void TearDown() override {
    // The handle is let go before the base fixture tears down, so the importer is not held past
    // that point. Do not use _importer after this line.
    _element = nullptr;
    ImportTest::TearDown();
  }
  QORGeoFactory* Container() const { return _document->engine->Container(); }

  // Must stay declared before _element: members are initialised in declaration order, and
  // ElementHandle fills this pointer while _element is being built. With the two swapped, the
  // nullptr initialiser would run afterwards and wipe it.
  QORPartImportedElement* _importer = nullptr;
  QORIExchangeElement_var _element;
};

// Limits of a body's box: x1, x2, y1, y2, z1, z2.
std::vector<double> BoxOf(const QORBody* body) {
  QORMathBox box;
  // A null body or one without a box gives an empty vector, so check the size before indexing
  // where that can happen.
  if (!body || !body->GetBoundingBox(box))
    return {};
  std::vector<double> v(6);
  box.GetLimits(v[0], v[1], v[2], v[3], v[4], v[5]);
  return v;
}

// The centre of a face cell's box.
QORMathPoint CentreOf(const QORCell* face) {
  QORMathBox box;
  face->GetBoundingBox(box);
  double x1, x2, y1, y2, z1, z2;
  box.GetLimits(x1, x2, y1, y2, z1, z2);
  return QORMathPoint((x1 + x2) / 2, (y1 + y2) / 2, (z1 + z2) / 2);
}

// The importer the face-by-face import makes, counting the faces it is given.
int gFacesImported = 0;
// Create returns an empty handle, so the import loop can be counted without building any geometry.
// Inputs that are not faces are not counted.
class QORTestFaceImporter : public QORPartImportedElement {
public:
  QORBaseUnknown_var Create(QORBaseUnknown_var& input, QORIExchangeInterface_var&) override {
    if (QOR_var<QORIExchangeFace>(input))
      ++gFacesImported;
    return QORBaseUnknown_var();
  }
};

// A free function without arguments, because the instance constructor in the mapping takes its
// address. The local pointer only tells ElementHandle which importer type to make; the returned
// handle is what the caller keeps.
QORIExchangeElement_var MakeFaceImporter() {
  QORTestFaceImporter* importer = nullptr;
  return ElementHandle(importer);
}

} // namespace

TEST_F(TransfoTest, SetTransfo_KeepsACopyAndIgnoresNull) {
  QORMathTransformation shift(QORMathVector(1, 2, 3));
  _importer->SetTransfo(&shift);
  // Null comes second on purpose: had it cleared the held transformation, the GetTransfo check
  // below would fail.
  _importer->SetTransfo(nullptr);
  // Overwriting the caller's object tells a copy from a kept pointer: a kept pointer would now
  // read x = 9 instead of 1.
  shift = QORMathTransformation(QORMathVector(9, 9, 9));
  QORMathTransformation* held = nullptr;
  ASSERT_EQ(_importer->GetTransfo(held), 1);
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, &shift);
  EXPECT_EQ(held->GetVector().GetX(), 1.0);
  EXPECT_EQ(held->GetVector().GetZ(), 3.0);
}

TEST_F(TransfoTest, ApplyTransformation_CurveAndBodyMovedInOrder) {
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0));
  QORBody* box = paxdrel_test::BodyOf(Container(), paxdrel_test::BoxShape(1, 1, 1));
  // Allocated with new because ApplyTransformation takes the pointer by reference and may delete
  // or replace the list; whatever it leaves is freed by RemoveList at the end.
  auto* list = new QORListValQORBaseUnknown_var;
  list->Append(QORBaseUnknown_var(line));
  list->Append(QORBaseUnknown_var(box));
  // A quarter turn about z, then up by 5.
  QORMathTransformation turn(0, -1, 0, 1, 0, 0, 0, 0, 1, QORMathVector(0, 0, 5));
  // Worked through: x' = -y, y' = x, z' = z + 5. The line's end (1, 0, 0) goes to (0, 1, 5), and
  // the unit box goes to x -1..0, y 0..1, z 5..6.
  _importer->ApplyTransformation(list, _document->handle, &turn);

  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 2);
  // Lists count from 1. Entry 1 must still be the line and entry 2 the body, so results keep the
  // order of the input.
  EXPECT_EQ((*list)[1].Ptr(), static_cast<QORBaseUnknown*>(line)) << "curves move in place";
  const QORMathPoint end = line->GetEndPoint();
  EXPECT_NEAR(end.GetX(), 0.0, 1e-12);
  EXPECT_NEAR(end.GetY(), 1.0, 1e-12);
  EXPECT_NEAR(end.GetZ(), 5.0, 1e-12);
  QORBody_var moved((*list)[2]);
  ASSERT_TRUE(moved);
  EXPECT_NE(moved.Ptr(), box) << "a body moves into a new body";
  const std::vector<double> limits = BoxOf(moved);
  ASSERT_EQ(limits.size(), 6u);
  // In the order BoxOf uses, index 0 is the low x, 3 the high y and 4 the low z.
  EXPECT_NEAR(limits[0], -1.0, 1e-6);
  EXPECT_NEAR(limits[3], 1.0, 1e-6);
  EXPECT_NEAR(limits[4], 5.0, 1e-6);
  EXPECT_NEAR(BoxOf(box)[4], 0.0, 1e-6) << "the original body stays where it was";
  QORPartImportedElement::RemoveList(list);
}

TEST_F(TransfoTest, ApplyTransformation_NothingMovableGivesNoList) {
  QORMathTransformation shift(QORMathVector(0, 0, 1));
  auto* list = new QORListValQORBaseUnknown_var;
  list->Append(LineInput()); // an exchange element is no modeler object
  list->Append(QORBaseUnknown_var());
  _importer->ApplyTransformation(list, _document->handle, &shift);
  // The list is gone and the caller's pointer reset, so there is nothing left to free here.
  EXPECT_EQ(list, nullptr);

  QORListValQORBaseUnknown_var* none = nullptr;
  _importer->ApplyTransformation(none, _document->handle, &shift);
  EXPECT_EQ(none, nullptr);

  // Without a document engine the list is left as it was.
  auto* kept = new QORListValQORBaseUnknown_var;
  kept->Append(QORBaseUnknown_var(paxdrel_test::BodyOf(Container(), paxdrel_test::BoxShape())));
  QORListValQORBaseUnknown_var* before = kept;
  QORIExchangeInterface_var noDocument;
  // With no document, or with no transformation as in the next call, the same list must come back.
  // It still belongs to the test, which frees it below.
  _importer->ApplyTransformation(kept, noDocument, &shift);
  EXPECT_EQ(kept, before);
  _importer->ApplyTransformation(kept, _document->handle, nullptr);
  EXPECT_EQ(kept, before);
  QORPartImportedElement::RemoveList(kept);
}

TEST_F(TransfoTest, ApplyTransformationOnBody_PairsEachFaceWithItsOrigin) {
  QORBody_var box(paxdrel_test::BodyOf(Container(), paxdrel_test::BoxShape(1, 2, 3)));
  QORListPtrQORCell faces;
  ASSERT_EQ(box->GetCells(2, faces), 6);
  // Centres are recorded before the move and keyed by persistent tag, since those tags are what
  // the identifier lists hold.
  std::map<QORULONG32, QORMathPoint> centres;
  for (int i = 1; i <= faces.Size(); ++i)
    centres[faces[i]->GetPersistentTag()] = CentreOf(faces[i]);

  QORMathTransformation shift(QORMathVector(10, 0, 0));
  QORListValQORULONG32 oldIds, newIds;
  QORBody_var moved(_importer->ApplyTransformationOnBody(
      box, _document->engine->GetGeometricContainer(), &shift, oldIds, newIds));
  ASSERT_TRUE(moved);
  ASSERT_EQ(oldIds.Size(), 6);
  ASSERT_EQ(newIds.Size(), 6);
  QORListPtrQORCell movedFaces;
  ASSERT_EQ(moved->GetCells(2, movedFaces), 6);
  for (int k = 1; k <= oldIds.Size(); ++k) {
    SCOPED_TRACE(k);
    // Checked before the lookups below, because operator[] on a map would insert a default point
    // for an unknown tag and hide a wrong identifier.
    ASSERT_TRUE(centres.count(oldIds[k]));
    // Stays null when the new identifier names no face of the moved body, which the assertion
    // after the search reports.
    const QORCell* image = nullptr;
    for (int i = 1; i <= movedFaces.Size(); ++i)
      if (movedFaces[i]->GetPersistentTag() == newIds[k])
        image = movedFaces[i];
    ASSERT_NE(image, nullptr);
    // The k-th old face and the k-th new face are the same face, moved.
    EXPECT_NEAR(CentreOf(image).GetX(), centres[oldIds[k]].GetX() + 10.0, 1e-6);
    EXPECT_NEAR(CentreOf(image).GetY(), centres[oldIds[k]].GetY(), 1e-6);
    EXPECT_NEAR(CentreOf(image).GetZ(), centres[oldIds[k]].GetZ(), 1e-6);
  }
}

TEST_F(TransfoTest, ApplyTransformationOnBody_NoMoveGivesNullAndLeavesTheLists) {
  QORBody_var box(paxdrel_test::BodyOf(Container(), paxdrel_test::BoxShape()));
  QORListValQORULONG32 oldIds, newIds;
  // A value put in beforehand shows that a refused move does not clear the caller's lists: one old
  // entry and no new ones must remain at the end.
  oldIds.Append(77);
  QORMathTransformation scaling(QORMathPoint(0, 0, 0), 2.0);
  // NaN compares false with every number, so a range test written the wrong way round would let
  // this shift through.
  const double nan = std::nan("");
  QORMathTransformation broken(QORMathVector(nan, 0, 0));
  // The cast gives all three entries one type; with a bare nullptr the element type of the braced
  // list could not be deduced.
  for (QORMathTransformation* transformation : {&scaling, &broken, (QORMathTransformation*)nullptr})
    EXPECT_FALSE(_importer->ApplyTransformationOnBody(
        box, _document->engine->GetGeometricContainer(), transformation, oldIds, newIds));
  QORBody_var none;
  QORMathTransformation shift(QORMathVector(1, 0, 0));
  EXPECT_FALSE(_importer->ApplyTransformationOnBody(
      none, _document->engine->GetGeometricContainer(), &shift, oldIds, newIds));
  EXPECT_FALSE(
      _importer->ApplyTransformationOnBody(box, QORGeoFactory_var(), &shift, oldIds, newIds));
  EXPECT_EQ(oldIds.Size(), 1);
  EXPECT_EQ(newIds.Size(), 0);
}

TEST_F(TransfoTest, CleanProperties_DeletesEveryListGiven) {
  auto* cells = new QORListPtrQORCell;
  auto* red = new QORRawCollint;
  red->Append(255);
  // One list is left null among the others to show that a missing list is accepted and does not
  // stop the rest from being handled.
  QORRawCollint* green = nullptr;
  auto* blue = new QORRawCollint;
  auto* alpha = new QORRawCollint;
  auto* properties = new QORListValQORBaseUnknown_var;
  properties->Append(LineInput());
  _importer->CleanProperties(cells, red, green, blue, alpha, properties);
  EXPECT_EQ(cells, nullptr);
  EXPECT_EQ(red, nullptr);
  EXPECT_EQ(green, nullptr);
  EXPECT_EQ(blue, nullptr);
  EXPECT_EQ(alpha, nullptr);
  EXPECT_EQ(properties, nullptr);
}

TEST_F(TransfoTest, ImportShellFacesOneByOne_EachFaceThroughTheFaceImporter) {
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  QORIExchangeShell_var shell(cube.Ptr());
  ASSERT_TRUE(shell);
  // The counter is global, because the factory function has no way to reach the fixture, so it
  // must be reset before counting.
  gFacesImported = 0;
  _importer->ImportShellFacesOneByOne(shell, _document->handle);
  EXPECT_EQ(gFacesImported, 0) << "no mapping: no face importer";

  auto* mapping = new QORExchangeMapping;
  mapping->Add(new QORExchangeInstanceConstructor(QORIExchangeFace::ClassId(), &MakeFaceImporter));
  // From here the shell import finds a constructor for the face interface and makes an importer
  // through MakeFaceImporter; a cube gives 6 calls.
  SetStaticMapping(mapping);
  _importer->ImportShellFacesOneByOne(shell, _document->handle);
  EXPECT_EQ(gFacesImported, 6);
  QORIExchangeShell_var none;
  _importer->ImportShellFacesOneByOne(none, _document->handle);
  // A null shell adds nothing, so the count stays at 6 even with the mapping in place.
  EXPECT_EQ(gFacesImported, 6);
  // The mapping is static and must not leak into later tests: the next one asserts that
  // StaticMapping() is null.
  DeleteInstanceMapping();
}

// Outside an import loop the faces of a shell are still imported, each by a face importer of
// its own. Pending until the module has its face importer (its factory row is empty until then).
TEST_F(TransfoTest, ImportShellFacesOneByOne_OutsideAnImportLoopMakesTheFaceImporter) {
  const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
  const QORPartImportFactoryRow* faceRow = nullptr;
  for (int i = 0; i < QORPartImportFactoryTable::kRowCount; ++i)
    if (*rows[i].interfaceId == QORIExchangeFace::ClassId())
      faceRow = &rows[i];
  // A missing row is a failure, whereas a row with an empty factory only skips the test.
  ASSERT_NE(faceRow, nullptr);
  if (!faceRow->factory)
    GTEST_SKIP() << "pending: the module has no face importer yet";

  // A mapping left behind would supply the face importer and the test would no longer exercise the
  // road without one.
  ASSERT_EQ(StaticMapping(), nullptr) << "not inside an import loop";
  // The face importer finds its plane importer through the document's dispatcher.
  _document->engine->answerFromFactoryTable = true;
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  QORIExchangeShell_var shell(cube.Ptr());
  ASSERT_TRUE(shell);
  _importer->ImportShellFacesOneByOne(shell, _document->handle);
  EXPECT_EQ(_document->engine->calls.size(), 6u) << "one datum feature per face";

  // Each face is placed where the caller is.
  _document->engine->calls.clear();
  QORMathTransformation up(QORMathVector(0, 0, 5));
  // The cube spans z 0..1, so with this shift every face must lie within z 5..6. The horizontal
  // faces are flat there, at 5 or at 6, which is why the checks are bounds and not equalities.
  _importer->SetTransfo(&up);
  _importer->ImportShellFacesOneByOne(shell, _document->handle);
  ASSERT_EQ(_document->engine->calls.size(), 6u);
  for (const DatumCall& call : _document->engine->calls) {
    QORBody_var body(call.body);
    QORMathBox box;
    ASSERT_TRUE(body && body->GetBoundingBox(box));
    double x1, x2, y1, y2, z1, z2;
    box.GetLimits(x1, x2, y1, y2, z1, z2);
    EXPECT_GE(z1, 5.0 - 1e-6);
    EXPECT_LE(z2, 6.0 + 1e-6);
  }
}
