// The offset surface importer on exchange-model offsets of cylinders and B-spline surfaces: one
// offset patch per basis patch at the basis's (u, v), the side chosen per patch, the clean
// failure, the missing basis, the XGM road and the KO geometry of a failure.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeModelOffsetSurface.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORNurbsSurface.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedOffsetSurface.h"
#include "QORPartNames.h"
#include "QORXGMElementsManager.h"

#include <cmath>
#include <vector>

using namespace paxdrel_import_test;

namespace {

const char* const kNoBasis = "QORPartImportedOffsetSurface.Error.OffsetSur";
const char* const kNoOffset = "QORPartImportedOffsetSurface.Error.SurRev";
const char* const kForXGM = "QORPartImportedOffsetSurface.Info.CreateSurfForXGM";
const char* const kFromXGM = "QORPartImportedOffsetSurface.Info.GetSurfFromXGM";
constexpr double kR = 0.001;

// A test engine that also keeps the code of every KO geometry it is handed.
class KOTestDocument : public QORImportTestDocument {
public:
  unsigned char CanCreateConstrGeomInBodyKO() override { return 1; }
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var&, int,
                                           int, int, int, KOElemType code, QORBaseUnknown*,
                                           QORUnicodeString*, unsigned char,
                                           unsigned char) override {
    if (body)
      codes.push_back(code);
    return nullptr;
  }
  std::vector<int> codes;
};

// A bicubic net on [0, 2] x [0, 3] cut by its doubled knots into 2 x 3 C1 patches: U knot 1 and
// V knots 1 and 2 doubled, one pole row and two pole columns raised off C2.
QORFreeFormReferences::Net TwoByThree() {
  QORFreeFormReferences::Net net{
      {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3}, {}, 6, 8};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 8; ++j) {
      const double x = 0.4 * i;
      const double y = 3.0 * j / 7;
      const double raise = (i == 3 ? 0.1 : 0.0) + (j == 3 || j == 5 ? 0.1 : 0.0);
      net.poles.insert(net.poles.end(), {x, y, 0.1 * (x - 1) * (x - 1) + 0.05 * y * y + raise});
    }
  return net;
}

class OffsetSurfaceImporterTest : public ImportTest {
protected:
  OffsetSurfaceImporterTest() {
    _ko = new KOTestDocument;
    _document->engine = _ko;
    _document->handle = QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(_ko));
    _ko->Release();
    _document->engine->answerFromFactoryTable = true;
    _document->engine->NewDXM2Engine();
  }
  ~OffsetSurfaceImporterTest() override { QORXGMElementsManager::DeleteInstance(); }

  // The cylinder of radius r around z over [0, 2 pi] x [0, 3], given its normal at (0, 0).
  QOR_var<QORExchangeModelCylinder> Cylinder(double r) {
    QOR_var<QORExchangeModelCylinder> cylinder = _model.Make<QORExchangeModelCylinder>();
    EXPECT_TRUE(cylinder->SetCylinder(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                      QORMathVector(1, 0, 0), r));
    EXPECT_TRUE(cylinder->SetRange(0, 0, 2 * M_PI, 3));
    return cylinder;
  }

  QOR_var<QORExchangeModelOffsetSurface> Offset(QORExchangeModelSurface* basis, double d) {
    QOR_var<QORExchangeModelOffsetSurface> offset = _model.Make<QORExchangeModelOffsetSurface>();
    if (basis) {
      EXPECT_TRUE(offset->SetOffset(basis, d));
    }
    return offset;
  }

  QOR_var<QORPartImportedOffsetSurface> Convert(QORExchangeModelOffsetSurface* offset) {
    QORIExchangeElement_var element = CreateImportedOffsetSurfaceInstance();
    QOR_var<QORPartImportedOffsetSurface> importer(
        dynamic_cast<QORPartImportedOffsetSurface*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    QORBaseUnknown_var input(offset);
    _made = importer->CreateM2Y7(input, _document->engine);
    return importer;
  }

  int Roots() const { return _document->engine->Container()->GetRootCount(); }

  KOTestDocument* _ko = nullptr;
  QORMMMObject* _made = nullptr;
};

// The radius of every point of a patch around the z axis, at a 5 x 5 grid.
void ExpectRadius(QORSurface* patch, double radius) {
  const QORSurLimits box = patch->GetLimits();
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j) {
      const QORMathPoint p = patch->EvalPoint(
          QORSurParam(box.GetLowU() + (box.GetHighU() - box.GetLowU()) * i / 4,
                      box.GetLowV() + (box.GetHighV() - box.GetLowV()) * j / 4));
      EXPECT_NEAR(std::hypot(p.GetX(), p.GetY()), radius, kR);
    }
}

} // namespace

// Each cylinder half is offset on the half's own (u, v) = (10 angle, height): the p-curves of the
// offset face map through the cylinder's class map and knot onto the offset patches.
TEST_F(OffsetSurfaceImporterTest, CylinderOffset_KeepsTheBasisGridMapAndKnots) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(10.0);
  QOR_var<QORExchangeModelOffsetSurface> offset = Offset(cylinder.Ptr(), 2.0);
  QOR_var<QORPartImportedOffsetSurface> importer = Convert(offset.Ptr());
  ASSERT_NE(_made, nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(nbV, 1);
  EXPECT_EQ(importer->CanUse2D(), 1);
  EXPECT_EQ(importer->IsClosedSurface(), 1);
  for (int k = 1; k <= grid.Size(); ++k) {
    ASSERT_NE(dynamic_cast<QORNurbsSurface*>(grid[k]), nullptr);
    ExpectRadius(grid[k], 12.0);
  }
  EXPECT_NEAR(grid[1]->GetHighParam().GetParamU(), 10 * M_PI, 1e-9) << "the basis's u";
  double point[2] = {M_PI / 2, 1.0};
  importer->GetNewParams(1, point, point);
  EXPECT_NEAR(point[0], 5 * M_PI, 1e-9);
  EXPECT_NEAR(point[1], 1.0, 1e-9);
  int count = 0;
  double* knots = nullptr;
  importer->GetBreakingKnots(1, count, knots);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(knots[0], 10 * M_PI, 1e-9);
  ExpectMappingInvariant(*importer, *offset, 0, 0, 2 * M_PI, 3, kR, 12);
}

TEST_F(OffsetSurfaceImporterTest, BSplineBasisOfTwoByThreePatches_GivesSixOffsetPatchesInOrder) {
  QOR_var<QORExchangeModelBSplineSurface> basis = MakeExchangeBSpline(_model, TwoByThree());
  QOR_var<QORExchangeModelOffsetSurface> offset = Offset(basis.Ptr(), 0.3);
  QOR_var<QORPartImportedOffsetSurface> importer = Convert(offset.Ptr());
  ASSERT_NE(_made, nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(nbV, 3);
  ASSERT_EQ(grid.Size(), 6);
  int count = 0;
  double* knots = nullptr;
  importer->GetBreakingKnots(1, count, knots);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(knots[0], 1.0, 1e-9);
  importer->GetBreakingKnots(2, count, knots);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(knots[0], 1.0, 1e-9);
  EXPECT_NEAR(knots[1], 2.0, 1e-9);
  ExpectMappingInvariant(*importer, *offset, 0, 0, 2, 3, kR, 10);
}

// With a reference direction the side is chosen per patch, from the normal at its middle: the
// half facing +y is offset outwards, the other inwards. A direction below the resolution is no
// direction.
TEST_F(OffsetSurfaceImporterTest, ReferenceDirection_ChoosesTheSidePerPatch) {
  struct Case {
    QORMathVector direction;
    double firstRadius, secondRadius;
  };
  const Case cases[] = {{QORMathVector(0, 1, 0), 12.0, 8.0},
                        {QORMathVector(0, -1, 0), 8.0, 12.0},
                        {QORMathVector(1e-4, -1e-4, 0), 12.0, 12.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction.GetY());
    QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(10.0);
    QOR_var<QORExchangeModelOffsetSurface> offset = Offset(cylinder.Ptr(), 2.0);
    ASSERT_TRUE(offset->SetDirection(c.direction));
    QOR_var<QORPartImportedOffsetSurface> importer = Convert(offset.Ptr());
    ASSERT_NE(_made, nullptr);
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
    ASSERT_EQ(grid.Size(), 2);
    ExpectRadius(grid[1], c.firstRadius);
    ExpectRadius(grid[2], c.secondRadius);
  }
}

// The second half folds (offset inwards by more than its radius): the first offset half goes
// from the container, nothing is kept, and the failure is told. The basis patches stay, kept as
// the KO geometry of the failure with their code.
TEST_F(OffsetSurfaceImporterTest, OffsetFailingOnALaterPatch_LeavesNothingBehind) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(3.0);
  QOR_var<QORExchangeModelOffsetSurface> offset = Offset(cylinder.Ptr(), 4.0);
  ASSERT_TRUE(offset->SetDirection(QORMathVector(0, 1, 0)));
  QORIExchangeElement_var element = CreateImportedOffsetSurfaceInstance();
  auto* importer = dynamic_cast<QORPartImportedOffsetSurface*>(element.GetImpl());
  ASSERT_NE(importer, nullptr);
  QORBaseUnknown_var input(offset.Ptr());
  // Before any conversion there is nothing to hand over.
  importer->RetrieveGeometry(_document->engine, input);
  EXPECT_TRUE(_ko->codes.empty());

  const int before = Roots();
  importer->PutSurfaceAndInterface(input, _document->engine);
  QORListPtrQORSurface surfaces;
  int nbU = -1;
  int nbV = -1;
  importer->CreateC2(surfaces, nbU, nbV);
  EXPECT_EQ(surfaces.Size(), 0);
  EXPECT_EQ(nbU, 0);
  EXPECT_EQ(nbV, 0);
  EXPECT_EQ(Count(kNoOffset), 1);
  EXPECT_EQ(importer->GetNbOfWorkingSurfaces(), 0);
  EXPECT_EQ(Roots(), before + 2) << "only the two cylinder halves of the basis stay";

  importer->RetrieveGeometry(_document->engine, input);
  EXPECT_EQ(_ko->codes, (std::vector<int>{QORPartImportedOffsetSurface::kBasisSurfaceCode,
                                          QORPartImportedOffsetSurface::kBasisSurfaceCode}));
}

TEST_F(OffsetSurfaceImporterTest, MissingBasis_RecordsStatus4OnTheOffset) {
  QOR_var<QORExchangeModelOffsetSurface> offset = Offset(nullptr, 1.0);
  QOR_var<QORPartImportedOffsetSurface> importer = Convert(offset.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kNoBasis), 1);
  EXPECT_EQ(GetSpecialStatus(offset.Ptr()), QORPartStatus::kNotSupportedOther);
  int count = -1;
  double* knots = nullptr;
  importer->GetBreakingKnots(1, count, knots);
  EXPECT_EQ(count, 0);
}

// Through its own XGM road the offset takes the basis's patches from the basis's cache, cannot
// use 2D, and stores its patches on its own XGM surface, which a second call reuses.
TEST_F(OffsetSurfaceImporterTest, XGMRoad_StoresTheOffsetPatchesOnTheOffsetsOwnElement) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(10.0);
  QOR_var<QORExchangeModelOffsetSurface> offset = Offset(cylinder.Ptr(), 2.0);
  QORBaseUnknown_var input(offset.Ptr());
  QOR_var<QORPartImportedOffsetSurface> importer =
      QOR_var<QORPartImportedOffsetSurface>::Adopt(new QORPartImportedOffsetSurface);
  QORListPtrQORSurface first;
  int nbU = 0;
  int nbV = 0;
  unsigned char closedU = 0;
  unsigned char closedV = 0;
  ASSERT_EQ(importer->GetResultingSurfaceFromXGM(input, _document->engine, first, nbU, nbV, closedU,
                                                 closedV),
            S_OK);
  EXPECT_EQ(Count(kForXGM), 1);
  EXPECT_EQ(Count("QORPartImportedSurface.Info.CreateSurfForXGM"), 1) << "the basis's cache";
  EXPECT_EQ(importer->CanUse2D(), 0);
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(closedU, 1);
  ASSERT_EQ(first.Size(), 2);
  ExpectRadius(first[1], 12.0);
  double point[2] = {M_PI / 2, 1.0};
  importer->GetNewParams(1, point, point);
  EXPECT_NEAR(point[0], M_PI / 2, 1e-12) << "the base map: no basis class map on this road";

  QOR_var<QORPartImportedOffsetSurface> again =
      QOR_var<QORPartImportedOffsetSurface>::Adopt(new QORPartImportedOffsetSurface);
  QORListPtrQORSurface second;
  nbU = 0;
  ASSERT_EQ(again->GetResultingSurfaceFromXGM(input, _document->engine, second, nbU, nbV, closedU,
                                              closedV),
            S_OK);
  EXPECT_EQ(Count(kFromXGM), 1);
  EXPECT_EQ(Count(kForXGM), 1);
  ASSERT_EQ(second.Size(), 2);
  EXPECT_EQ(second[1], first[1]);
}

// An offset of an offset of an offset: each level converts its basis through an importer of its
// own, the patches keeping the cylinder's grid, map and knot.
TEST_F(OffsetSurfaceImporterTest, OffsetOfAnOffsetOfAnOffset_AddsTheDistances) {
  QOR_var<QORExchangeModelCylinder> cylinder = Cylinder(10.0);
  QOR_var<QORExchangeModelOffsetSurface> first = Offset(cylinder.Ptr(), 1.0);
  QOR_var<QORExchangeModelOffsetSurface> second = Offset(first.Ptr(), 0.5);
  QOR_var<QORExchangeModelOffsetSurface> third = Offset(second.Ptr(), -2.0);
  QOR_var<QORPartImportedOffsetSurface> importer = Convert(third.Ptr());
  ASSERT_NE(_made, nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_EQ(nbU, 2);
  ASSERT_EQ(grid.Size(), 2);
  ExpectRadius(grid[1], 9.5);
  ExpectRadius(grid[2], 9.5);
  EXPECT_EQ(importer->CanUse2D(), 1);
  // (The exchange model cannot evaluate an offset of an offset: it offers first derivatives
  // only.) The map is the cylinder's, through every level.
  double point[2] = {M_PI / 2, 1.0};
  importer->GetNewParams(1, point, point);
  EXPECT_NEAR(point[0], 5 * M_PI, 1e-9);
  EXPECT_NEAR(point[1], 1.0, 1e-9);
}

// Without a reference direction an offset runs along its exchange basis's normal, whatever way
// the basis's patches face: a surface of revolution's patches run (angle, profile) against its
// exchange (profile, angle), so their own normal points the other way. A straight profile parallel
// to the axis at radius 10, offset by 2: every patch at the radius of the exchange offset's own
// points (8, inside), not at 12.
TEST_F(OffsetSurfaceImporterTest, RevolutionOffset_RunsAlongTheExchangeBasisNormal) {
  QOR_var<QORExchangeModelLine> profile = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(profile->SetFromPoints(QORMathPoint(10, 0, 0), QORMathPoint(10, 0, 3)));
  QOR_var<QORExchangeModelSurfaceOfRevolution> revolution =
      _model.Make<QORExchangeModelSurfaceOfRevolution>();
  ASSERT_TRUE(revolution->SetRevolution(profile.Ptr(), QORMathPoint(0, 0, 0),
                                        QORMathVector(0, 0, 1), 0.0, M_PI));
  QOR_var<QORExchangeModelOffsetSurface> offset = Offset(revolution.Ptr(), 2.0);
  QORMathPoint expected;
  ASSERT_TRUE(offset->PointAt(1.5, 0.5 * M_PI, expected));
  const double radius = std::hypot(expected.GetX(), expected.GetY());
  ASSERT_NEAR(std::fabs(radius - 10.0), 2.0, 1e-9);
  QOR_var<QORPartImportedOffsetSurface> importer = Convert(offset.Ptr());
  ASSERT_NE(_made, nullptr);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  ASSERT_GE(grid.Size(), 1);
  for (int k = 1; k <= grid.Size(); ++k)
    ExpectRadius(grid[k], radius);
}
