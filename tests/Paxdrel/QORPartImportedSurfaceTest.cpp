// The surface importer base: the M2 surface, the grid it keeps, the first-importer chain, the
// parameter map and the failure road, driven by a test importer that makes a chosen grid of
// planes in the test document's container.
#include "QORPartImportedElementTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXM2Surface.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORHRXRootContainer.h"
#include "QORMathPlane.h"
#include "QORPartImportedSurface.h"
#include "QORPartImportedWorkingSurface.h"
#include "QORPartNames.h"
#include "QORPlane.h"
#include "QORSurLimits.h"

#include <string>
#include <vector>

using namespace paxdrel_import_test;

namespace {

// Converts small grids of planes through GridImporter and checks what the importer base returns,
// keeps and reports. A typical test makes an element with PlaneInput, sets the importer's public
// fields, then calls CreateM2Y7 or RetrieveGeometry. A conversion comes back into
// GridImporter::CreateC2, which counts the call, makes the planes and passes them to
// CreateWorkingSurfaces. The results are then read from the M2 object, from GetC2Surfaces and from
// the messages recorded by _sink. Fields must be set before the call that converts, because
// CreateC2 reads them at that moment.
const char* const kSurfCreated = "QORPartImportedFace.Info.NbSurfCreated";
const char* const kEntry = "QORPartImportedSurface.Msg.Create";
const char* const kAlready = "QORPartImportedSurface.Info.SurfaceAlreadyCreated";
const char* const kNoBasis = "QORPartImportedSurface.Info.NoSurfaceTiedtoTrimmedSurface";
const char* const kFailingSingle = "QORPartImportedSurface.Info.FailingM2Y7SingleSurf";

// A surface importer whose conversion makes nbU x nbV planes z = 0, patch (i, j) over
// [i, i + 1] x [j, j + 1], in grid order; handed limits how many it hands to the grid (-1: all),
// and the patch at foreignAt (from 1) is made in another container, which the skin operator
// refuses.
class GridImporter : public QORPartImportedSurface {
public:
  // Patch number k, from 0, stands for i = k / nbV and j = k % nbV. In the default 2 x 3 grid k =
  // 4 gives i = 1, j = 1, so that plane covers [1, 2] x [1, 2]. On both early returns u and v stay
  // 0 and surfaces stays untouched, which is how a conversion without a patch looks to the caller.
  void CreateC2(QORListPtrQORSurface& surfaces, int& u, int& v) override {
    // Counted before the early returns, so a count of 0 proves that CreateC2 was not entered at
    // all.
    ++conversions;
    u = 0;
    v = 0;
    if (!_PartInterface)
      return;
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    QORListValQORBaseUnknown_var list;
    const int total = handed < 0 ? nbU * nbV : handed;
    for (int k = 0; k < total; ++k) {
      const int i = k / nbV;
      const int j = k % nbV;
      // foreignAt counts from 1 and k from 0, so the default 0 matches no patch and all planes
      // come from the document's container.
      QORGeoFactory* home = (k + 1 == foreignAt && foreign) ? foreign : container.Ptr();
      QORPlane* plane =
          home->CreatePlane(QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)));
      plane->SetLimits(QORSurLimits(i, j, i + 1, j + 1));
      list.Append(QORBaseUnknown_var(plane));
    }
    if (total == 0)
      return;
    // The full nbU x nbV is announced even when handed makes the list shorter: with 2 x 2 and
    // handed = 3 the list has three entries for four places.
    CreateWorkingSurfaces(&list, nbU, nbV);
    // List indices run from 1 to Size(), unlike the patch number k above.
    for (int k = 1; k <= list.Size(); ++k)
      surfaces.Append(dynamic_cast<QORSurface*>(list[k].Ptr()));
    u = nbU;
    v = nbV;
  }
  // Once a first importer is linked, the base class answers instead of this importer's own fields.
  // Otherwise the count is that of the inner knots, one less than the patches in that direction:
  // nbV = 3 gives the two knots 1 and 2. The pointer handed out leads into this object, so it must
  // not be freed or used after the importer is gone.
  void GetBreakingKnots(int direction, int& count, double*& knots) override {
    if (_FirstImporter) {
      QORPartImportedSurface::GetBreakingKnots(direction, count, knots);
      return;
    }
    count = direction == 1 ? nbU - 1 : nbV - 1;
    knots = direction == 1 ? knotsU : knotsV;
  }

  void SetCanUse2D(unsigned char value) { _CanUse2D = value; }
  // Sets u' = c0 + c1 u and v' = c2 + c3 v. With (1, 2, 0, 1) the point (3, 4) becomes (7, 4).
  void SetMapping(double c0, double c1, double c2, double c3) {
    SetNewParametrisation(c0, c1, c2, c3);
  }
  QORPartImportedSurface* First() const { return _FirstImporter; }

  int nbU = 2;
  int nbV = 3;
  int handed = -1;
  int foreignAt = 0;
  QORGeoFactory* foreign = nullptr;
  int conversions = 0;
  // Sized for the default grid only. An importer that answers for its own knots may have at most
  // nbU = 2 and nbV = 3, or the count would exceed the array.
  double knotsU[1] = {1.0};
  double knotsV[2] = {1.0, 2.0};
};

// A test document that makes KO geometry and records what it is handed.
class KODocument : public QORImportTestDocument {
public:
  unsigned char CanCreateConstrGeomInBodyKO() override { return 1; }
  // Records the call and makes nothing. Of the body only its presence is noted, so the record
  // holds no reference to it.
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&, int,
                                           int count, int first, int, KOElemType kind,
                                           QORBaseUnknown*, QORUnicodeString*, unsigned char,
                                           unsigned char) override {
    handed.push_back({body.Ptr() != nullptr, count, first, kind});
    return nullptr;
  }
  int CreateOpenBodyGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&, int, int count, int first,
                           int) override {
    // This call carries no element kind, so 0 fills the field.
    opened.push_back({body.Ptr() != nullptr, count, first, 0});
    return 1;
  }
  void RetourBodyPrincipal() override { ++returns; }

  struct Handed {
    bool body;
    int count;
    int first;
    int kind;
  };
  std::vector<Handed> handed;
  std::vector<Handed> opened;
  int returns = 0;
};

class SurfaceImporterTest : public ImportTest {
protected:
  // The engine must exist before a test converts anything, so each test starts with it in place.
  SurfaceImporterTest() { _document->engine->NewDXM2Engine(); }

  // A plane element of the model with an identifier, as input.
  QORBaseUnknown_var PlaneInput() {
    QOR_var<QORExchangeModelPlane> plane = _model.Make<QORExchangeModelPlane>();
    plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
    return QORBaseUnknown_var(plane.Ptr());
  }

  // A new grid importer, held by the returned handle.
  QOR_var<GridImporter> NewImporter() { return QOR_var<GridImporter>::Adopt(new GridImporter); }

  QORImportTestDocument* Engine() { return _document->engine; }
};

// The lower corner of a patch.
QORSurParam LowCorner(QORSurface* surface) { return surface->GetLowParam(); }

TEST_F(SurfaceImporterTest, CreateM2Y7_KeepsTheGridInUMajorOrder) {
  QORBaseUnknown_var input = PlaneInput();
  QOR_var<GridImporter> importer = NewImporter();
  SetLevel(1);
  QORMMMObject* made = importer->CreateM2Y7(input, Engine());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), QORMMMTypeSurface);
  EXPECT_EQ(static_cast<QORDXM2Surface*>(made)->GetNbSurfaces(), 6);

  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  EXPECT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(nbV, 3);
  ASSERT_EQ(grid.Size(), 6);
  // Patch (i, j) at i nbV + j: V runs fastest.
  for (int k = 0; k < 6; ++k) {
    // Dividing by nbV = 3 gives the U index and the remainder the V index: k = 4 must start at (1,
    // 1). The list is read from 1, while GetOneOfWorkingSurface takes k from 0.
    EXPECT_DOUBLE_EQ(LowCorner(grid[k + 1]).GetParamU(), k / 3) << k;
    EXPECT_DOUBLE_EQ(LowCorner(grid[k + 1]).GetParamV(), k % 3) << k;
    ASSERT_NE(importer->GetOneOfWorkingSurface(k), nullptr);
    EXPECT_EQ(importer->GetOneOfWorkingSurface(k)->GetSurface().Ptr(), grid[k + 1]);
  }
  // Six patches have the indices 0 to 5; one past the end and a negative index both give null.
  EXPECT_EQ(importer->GetOneOfWorkingSurface(6), nullptr);
  EXPECT_EQ(importer->GetOneOfWorkingSurface(-1), nullptr);
  EXPECT_EQ(importer->GetNbOfWorkingSurfaces(), 6);
  EXPECT_EQ(Count(kSurfCreated), 1);
  EXPECT_EQ(_sink->LastInteger(kSurfCreated), 6);
}

TEST_F(SurfaceImporterTest, CreateM2Y7_StopsWithoutEngineOrWhenTheImportMustStop) {
  // The same input serves all three attempts. If one of them had left an M2 object behind, the
  // next would report kAlready, and the key check at the end would catch it.
  QORBaseUnknown_var input = PlaneInput();
  {
    QOR_var<GridImporter> importer = NewImporter();
    EXPECT_EQ(importer->CreateM2Y7(input, nullptr), nullptr);
    EXPECT_EQ(importer->conversions, 0);
  }
  {
    ScopedMemoryWatch watch;
    watch.Watch().RaiseMemoryWarning();
    QOR_var<GridImporter> importer = NewImporter();
    EXPECT_EQ(importer->CreateM2Y7(input, Engine()), nullptr);
    EXPECT_EQ(importer->conversions, 0);
  }
  {
    ScopedController controller;
    controller.Controller().Interrupt();
    QOR_var<GridImporter> importer = NewImporter();
    EXPECT_EQ(importer->CreateM2Y7(input, Engine()), nullptr);
    EXPECT_EQ(importer->conversions, 0);
  }
  // Only the entry announcement was sent.
  for (const std::string& key : Keys())
    EXPECT_EQ(key, kEntry);
}

TEST_F(SurfaceImporterTest, CreateM2Y7_RefusesATrimmedSurfaceWithoutBasis) {
  // No basis surface is set on the element. The importer must find this out before it converts,
  // hence the count of 0 conversions below.
  QOR_var<QORExchangeModelTrimmedSurface> trimmed = _model.Make<QORExchangeModelTrimmedSurface>();
  QORBaseUnknown_var input(trimmed.Ptr());
  QOR_var<GridImporter> importer = NewImporter();
  EXPECT_EQ(importer->CreateM2Y7(input, Engine()), nullptr);
  EXPECT_EQ(Count(kNoBasis), 1);
  EXPECT_EQ(importer->conversions, 0);
}

TEST_F(SurfaceImporterTest, SecondImporterOfTheSameInput_AnswersThroughTheFirst) {
  QORBaseUnknown_var input = PlaneInput();
  QOR_var<GridImporter> first = NewImporter();
  // The 2D flag and the mapping are set on the first importer only, so whatever the second one
  // answers below must have come through the link between them.
  first->SetCanUse2D(1);
  first->SetMapping(1.0, 2.0, 0.0, 1.0);
  QORMMMObject* made = first->CreateM2Y7(input, Engine());
  ASSERT_NE(made, nullptr);

  QOR_var<GridImporter> second = NewImporter();
  second->nbU = 5; // never used: the second importer converts nothing
  EXPECT_EQ(second->CreateM2Y7(input, Engine()), made);
  EXPECT_EQ(second->conversions, 0);
  EXPECT_EQ(Count(kAlready), 1);
  EXPECT_EQ(second->First(), first.Ptr());
  EXPECT_EQ(second->CanUse2D(), 1);
  EXPECT_EQ(second->GetNbOfWorkingSurfaces(), 6);

  // The mapping 1 + 2u, v gives 1 + 2 * 3 = 7 and leaves 4. Input and output are the same array,
  // so the call must also work in place.
  double point[2] = {3.0, 4.0};
  second->GetNewParams(1, point, point);
  EXPECT_DOUBLE_EQ(point[0], 7.0);
  EXPECT_DOUBLE_EQ(point[1], 4.0);
  int count = 0;
  double* knots = nullptr;
  second->GetBreakingKnots(2, count, knots);
  EXPECT_EQ(count, 2);
  // Comparing addresses shows that the first importer's own array is handed on, not a copy. The
  // second importer therefore depends on the first for these knots.
  EXPECT_EQ(knots, first->knotsV);
  double c[4] = {};
  second->GetReparamCoeff(c[0], c[1], c[2], c[3]);
  EXPECT_DOUBLE_EQ(c[0], 1.0);
  EXPECT_DOUBLE_EQ(c[1], 2.0);
}

TEST_F(SurfaceImporterTest, WorkingSurfacesOff_KeepsTheM2ObjectButNoGrid) {
  QORBaseUnknown_var input = PlaneInput();
  QOR_var<GridImporter> importer = NewImporter();
  // Has to precede CreateM2Y7, since the working surfaces are made during that conversion.
  importer->DoNotCreateWorkingSurfaces();
  QORMMMObject* made = importer->CreateM2Y7(input, Engine());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(static_cast<QORDXM2Surface*>(made)->GetImportedSurface().Ptr(), nullptr);
  QORListPtrQORSurface grid;
  // Starting from -1 shows that GetC2Surfaces writes the zeros itself. An importer without a grid
  // answers S_OK, whereas a grid with a missing patch answers E_FAIL.
  int nbU = -1;
  int nbV = -1;
  EXPECT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(nbU, 0);
  EXPECT_EQ(nbV, 0);
  EXPECT_EQ(grid.Size(), 0);
  EXPECT_EQ(importer->GetOneOfWorkingSurface(0), nullptr);
}

TEST_F(SurfaceImporterTest, ConversionWithoutPatch_GivesNullEvenAfterAGoodOne) {
  QOR_var<GridImporter> importer = NewImporter();
  importer->handed = 0;
  QORBaseUnknown_var fresh = PlaneInput();
  EXPECT_EQ(importer->CreateM2Y7(fresh, Engine()), nullptr);

  QOR_var<GridImporter> reused = NewImporter();
  QORBaseUnknown_var good = PlaneInput();
  ASSERT_NE(reused->CreateM2Y7(good, Engine()), nullptr);
  reused->handed = 0;
  // A new element is needed here: with the good one again, the importer could answer from the
  // object already made. The null result shows that the object of the earlier conversion is not
  // returned for an input that gave no patch.
  QORBaseUnknown_var empty = PlaneInput();
  EXPECT_EQ(reused->CreateM2Y7(empty, Engine()), nullptr);
}

TEST_F(SurfaceImporterTest, ShortList_IsNeverReadPastAndLeavesTheGridIncomplete) {
  QORBaseUnknown_var input = PlaneInput();
  QOR_var<GridImporter> importer = NewImporter();
  importer->nbU = 2;
  importer->nbV = 2;
  // The three planes fill (0, 0), (0, 1) and (1, 0); the place of (1, 1) stays without a surface.
  importer->handed = 3;
  importer->CreateM2Y7(input, Engine());
  EXPECT_EQ(importer->GetNbOfWorkingSurfaces(), 3);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  // The call fails because four patches were announced, yet the three that exist are still put
  // into the list. A caller has to look at the result, not only at the list.
  EXPECT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), E_FAIL);
  EXPECT_EQ(grid.Size(), 3);
}

TEST_F(SurfaceImporterTest, RetrieveGeometry_ConvertsAgainIntoANewGrid) {
  QORBaseUnknown_var input = PlaneInput();
  QOR_var<GridImporter> importer = NewImporter();
  ASSERT_NE(importer->CreateM2Y7(input, Engine()), nullptr);
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  EXPECT_EQ(importer->RetrieveGeometry(Engine(), input, geometry, kinds), 0);
  ASSERT_EQ(geometry.Size(), 6);
  ASSERT_EQ(kinds.Size(), 6);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(kinds[k], 1);
  bool announced = false;
  for (const std::string& text : _sink->Texts())
    announced = announced || text.find("[7225]") != std::string::npos;
  EXPECT_TRUE(announced);

  // The kept grid is the new one alone.
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  EXPECT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  ASSERT_EQ(grid.Size(), 6);
  // The geometry handed out and the kept grid share the same surface objects. The count of 6, not
  // 12, shows that the grid of the first conversion was replaced rather than extended.
  EXPECT_EQ(static_cast<QORBaseUnknown*>(grid[1]), geometry[1]);
  EXPECT_EQ(importer->GetNbOfWorkingSurfaces(), 6);
}

TEST_F(SurfaceImporterTest, RetrieveGeometry_WithoutM2Y7SettingZero_TakesTheKORoad) {
  // Must be in place before RetrieveGeometry, and lasts until the end of the test.
  ScopedEnvironment environment({{"QORDXFaceKO_WithoutM2Y7", "0"}});
  QORBaseUnknown_var input = PlaneInput();
  QOR_var<GridImporter> importer = NewImporter();
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint kinds;
  // The result is 0 here as it is after a real conversion, so only the empty lists and the
  // conversion count tell the two roads apart.
  EXPECT_EQ(importer->RetrieveGeometry(Engine(), input, geometry, kinds), 0);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_EQ(kinds.Size(), 0);
  EXPECT_EQ(importer->conversions, 0);
}

TEST_F(SurfaceImporterTest, KOBodies_HandOverOnlyTheSkinsMade) {
  RegisterImportTestClasses();
  QOR_var<KODocument> document = QOR_var<KODocument>::Adopt(new KODocument);
  // The fixture made an engine for its own document only. This one needs its own, which is deleted
  // at the end of the test.
  document->NewDXM2Engine();
  QORGeoFactory_var other =
      QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001));
  QORBaseUnknown_var input = PlaneInput();
  QOR_var<GridImporter> importer = NewImporter();
  importer->nbU = 2;
  importer->nbV = 1;
  // Of the two patches the first lies in the other container and the second in the document's. One
  // skin is refused and one is made, so the document must be handed a count of 1, not 2.
  importer->foreignAt = 1;
  importer->foreign = other.Ptr();
  // The foreign patch does not hinder the M2 surface; it matters only once skins are made.
  ASSERT_NE(importer->CreateM2Y7(input, document.Ptr()), nullptr);

  importer->RetrieveGeometry(document.Ptr(), input);
  EXPECT_EQ(Count(kFailingSingle), 1);
  ASSERT_EQ(document->handed.size(), 1u);
  EXPECT_TRUE(document->handed[0].body);
  EXPECT_EQ(document->handed[0].first, 1);
  EXPECT_EQ(document->handed[0].count, 1);
  EXPECT_EQ(document->handed[0].kind, 1);
  EXPECT_EQ(document->returns, 1);

  // In full-topology mode the skins become open KO bodies.
  {
    QORDXExchangeOptions* options = new QORDXExchangeOptions;
    options->SetFullTopoMode(1);
    QORDXSetOptions(options);
    options->Release();
    importer->RetrieveGeometry(document.Ptr(), input);
    // Taking the options away ends full-topology mode, so the last call below runs without it.
    QORDXSetOptions(nullptr);
  }
  // The second run adds nothing here: its skin goes to CreateOpenBodyGeomKo instead.
  // RetourBodyPrincipal is called once in each of the two runs.
  EXPECT_EQ(document->handed.size(), 1u);
  ASSERT_EQ(document->opened.size(), 1u);
  EXPECT_TRUE(document->opened[0].body);
  EXPECT_EQ(document->opened[0].first, 1);
  EXPECT_EQ(document->returns, 2);

  // A document that makes no KO geometry is handed nothing.
  importer->RetrieveGeometry(Engine(), input);
  // One refusal came from each of the two runs on the KO document. The third run adds none, so no
  // skin was even tried there.
  EXPECT_EQ(Count(kFailingSingle), 2);
  document->DeleteEngine();
}

TEST_F(SurfaceImporterTest, Parameters_MapLinearlyAndKeepAScaleOverAZeroWidth) {
  QOR_var<GridImporter> importer = NewImporter();
  // Filled with 1 so that the zeros must have been written by the call. All four zeros mean that
  // no mapping is set, not a scale of zero: the points below pass unchanged.
  double c[4] = {1, 1, 1, 1};
  importer->GetReparamCoeff(c[0], c[1], c[2], c[3]);
  EXPECT_EQ(std::vector<double>(c, c + 4), std::vector<double>(4, 0.0));

  // Nothing set: parameters pass unchanged; n = 0 touches nothing.
  double point[2] = {3.0, 4.0};
  double out[2] = {-1.0, -1.0};
  importer->GetNewParams(0, out, point);
  EXPECT_DOUBLE_EQ(out[0], -1.0);
  importer->GetNewParams(1, out, point);
  EXPECT_DOUBLE_EQ(out[0], 3.0);
  EXPECT_DOUBLE_EQ(out[1], 4.0);

  // A zero-width u interval on a fresh importer: every u maps to UMin.
  importer->SetNewParametrisation(2.0, 2.0, 5.0, 9.0, 0.0, 1.0, 10.0, 12.0);
  importer->GetNewParams(1, out, point);
  EXPECT_DOUBLE_EQ(out[0], 5.0);
  EXPECT_DOUBLE_EQ(out[1], 18.0);
  // A later zero width keeps the scale set before.
  importer->SetNewParametrisation(0.0, 1.0, 0.0, 3.0, 0.0, 1.0, 0.0, 1.0);
  // The scale 3 comes from the call before, the origins 1 and 2 from this one: u = 3 gives 2 + 3 *
  // (3 - 1) = 8.
  importer->SetNewParametrisation(1.0, 1.0, 2.0, 2.0, 0.0, 1.0, 0.0, 1.0);
  importer->GetNewParams(1, point, point); // in place
  EXPECT_DOUBLE_EQ(point[0], 2.0 + 3.0 * (3.0 - 1.0));

  // The mapping to a plane applies after the linear map.
  QORMathTransformation2D swap(QORMath2x2Matrix(0.0, 1.0, 1.0, 0.0), QORMathVector2D(0.0, 0.0));
  importer->StoreMappingToPlane(swap);
  double again[2] = {1.0, 7.0};
  importer->GetNewParams(1, again, again);
  EXPECT_DOUBLE_EQ(again[0], 7.0);
  EXPECT_DOUBLE_EQ(again[1], 2.0);
  EXPECT_EQ(importer->MappingToPlane(), 1);
}

TEST(SurfaceImporterStatics, ExtrapolationLength_KeepsOnlyPositiveValues) {
  // The length is static and shared by the whole process, so this expects that nothing has changed
  // it before. Both values tried are refused, which is why nothing is restored afterwards.
  const double before = QORPartImportedSurface::GetExtrapolationLength();
  EXPECT_DOUBLE_EQ(before, 0.1);
  for (double refused : {0.0, -1.0}) {
    QORPartImportedSurface::SetExtrapolationLength(refused);
    EXPECT_DOUBLE_EQ(QORPartImportedSurface::GetExtrapolationLength(), 0.1);
  }
}

TEST(WorkingSurface, HoldsOnlySurfaces) {
  QORGeoFactory_var container =
      QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001));
  QORPartImportedWorkingSurface working;
  EXPECT_EQ(working.GetSurface().Ptr(), nullptr);
  // The container is a valid object but not a surface, so the holder stays empty.
  working.SetSurface(QORBaseUnknown_var(container.Ptr()));
  EXPECT_EQ(working.GetSurface().Ptr(), nullptr);
  QORPlane* plane =
      container->CreatePlane(QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)));
  working.SetSurface(QORBaseUnknown_var(plane));
  EXPECT_EQ(working.GetSurface().Ptr(), plane);
  // A null handle is ignored as well and the plane stays; SetSurface cannot be used this way to
  // empty the holder.
  working.SetSurface(QORBaseUnknown_var());
  EXPECT_EQ(working.GetSurface().Ptr(), plane);
}

} // namespace
