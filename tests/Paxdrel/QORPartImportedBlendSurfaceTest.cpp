// The blend surface importer on exchange-model rolling-ball blends: the XGM blend filled from the
// supports' and spine's own XGM elements, the C2 grid it computes (a quarter cylinder between two
// planes, a torus fillet around a cylinder), the cliff edge, a support without importer, and the
// KO geometry of the failure road.
#include "QORPartImportedElementTestSupport.h"
#include "QORSurfaceImportTestSupport.h"

#include "QORExchangeModelBlendSurface.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPlane.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORGeoFactory.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedBlendSurface.h"
#include "QORXGMBlendSurface.h"
#include "QORXGMElementsManager.h"

#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

namespace {

const char* const kBlendKO = "QORPartImportedBlendSurface.Error.BlendKO";
const char* const kXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr double kR = 0.001;

class KOTestDocument : public QORImportTestDocument {
public:
  unsigned char CanCreateConstrGeomInBodyKO() override { return 1; }
  void StartXGM() { InitXGM(); }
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

class BlendSurfaceImporterTest : public ImportTest {
protected:
  BlendSurfaceImporterTest() {
    _ko = new KOTestDocument;
    _document->engine = _ko;
    _document->handle = QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(_ko));
    _ko->Release();
    _document->engine->answerFromFactoryTable = true;
    _document->engine->NewDXM2Engine();
    _ko->StartXGM();
  }
  ~BlendSurfaceImporterTest() override { QORXGMElementsManager::DeleteInstance(); }

  QOR_var<QORExchangeModelSurface> Plane(const QORMathPoint& origin, const QORMathVector& normal,
                                         const QORMathVector& reference) {
    QOR_var<QORExchangeModelPlane> plane = _model.Make<QORExchangeModelPlane>();
    EXPECT_TRUE(plane->SetPlane(origin, normal, reference));
    return QOR_var<QORExchangeModelSurface>(plane.Ptr());
  }

  // The fixture: planes z = 0 and x = 0, spine the line (5, y, 5) for y in [0, 10], the given
  // radius, orientations +1, +1.
  QOR_var<QORExchangeModelBlendSurface> PlanesBlend(double radius) {
    QOR_var<QORExchangeModelSurface> floor =
        Plane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
    QOR_var<QORExchangeModelSurface> wall =
        Plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
    QOR_var<QORExchangeModelLine> spine = _model.Make<QORExchangeModelLine>();
    EXPECT_TRUE(spine->SetFromPoints(QORMathPoint(5, 0, 5), QORMathPoint(5, 10, 5)));
    QOR_var<QORExchangeModelBlendSurface> blend = _model.Make<QORExchangeModelBlendSurface>();
    EXPECT_TRUE(blend->SetBlend(floor.Ptr(), wall.Ptr(), spine.Ptr(), radius, 1, 1));
    return blend;
  }

  QOR_var<QORPartImportedBlendSurface> Convert(QORExchangeModelBlendSurface* blend) {
    QORIExchangeElement_var element = CreateImportedBlendSurfaceInstance();
    QOR_var<QORPartImportedBlendSurface> importer(
        dynamic_cast<QORPartImportedBlendSurface*>(element.GetImpl()));
    EXPECT_NE(importer.Ptr(), nullptr);
    if (!importer)
      return importer;
    QORBaseUnknown_var input(blend);
    _made = importer->CreateM2Y7(input, _document->engine);
    return importer;
  }

  bool SentText(const char* prefix) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(prefix, 0) == 0)
        return true;
    return false;
  }

  KOTestDocument* _ko = nullptr;
  QORMMMObject* _made = nullptr;
};

// The area of the patches by the midpoint rule on a fine grid of each.
double Area(QORListPtrQORSurface& patches) {
  double area = 0.0;
  constexpr int kSteps = 80;
  for (int k = 1; k <= patches.Size(); ++k) {
    const QORSurLimits box = patches[k]->GetLimits();
    const double du = (box.GetHighU() - box.GetLowU()) / kSteps;
    const double dv = (box.GetHighV() - box.GetLowV()) / kSteps;
    for (int i = 0; i < kSteps; ++i)
      for (int j = 0; j < kSteps; ++j) {
        QORMathVector su, sv;
        patches[k]->EvalFirstDerivs(
            QORSurParam(box.GetLowU() + (i + 0.5) * du, box.GetLowV() + (j + 0.5) * dv), su, sv);
        area += (su ^ sv).Norm() * du * dv;
      }
  }
  return area;
}

// The largest distance from a 20 x 20 grid of each patch to the surface given by its distance.
template <class Distance>
double Deviation(QORListPtrQORSurface& patches, Distance distance) {
  double worst = 0.0;
  for (int k = 1; k <= patches.Size(); ++k) {
    const QORSurLimits box = patches[k]->GetLimits();
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 20; ++j) {
        const QORMathPoint p = patches[k]->EvalPoint(
            QORSurParam(box.GetLowU() + (box.GetHighU() - box.GetLowU()) * i / 19,
                        box.GetLowV() + (box.GetHighV() - box.GetLowV()) * j / 19));
        worst = std::max(worst, distance(p));
      }
  }
  return worst;
}

int ReadIdOf(QORBaseUnknown* element) {
  int id = 0;
  QORIExchangeProperty_var property(element);
  if (property)
    property->GetId(&id);
  return id;
}

} // namespace

// The quarter cylinder of radius 5 about the spine from (5, y, 0) to (0, y, 5): the XGM blend
// filled from its parts' own elements, the grid within the resolution and of area 25 pi.
TEST_F(BlendSurfaceImporterTest, BlendBetweenTwoPlanes_IsTheQuarterCylinderAboutTheSpine) {
  SetLevel(4);
  QOR_var<QORExchangeModelBlendSurface> blend = PlanesBlend(5.0);
  QOR_var<QORPartImportedBlendSurface> importer = Convert(blend.Ptr());
  ASSERT_NE(_made, nullptr) << "the blend gave no grid";
  EXPECT_TRUE(SentText("[7521] - BlendSurf - Parameters --> First Orientation= 1 ; Second "
                       "Orientation= 1 ; Radius= 5"));
  EXPECT_TRUE(SentText("[7522] - BlendSurf - Results --> Surface(s) in U= "));
  EXPECT_EQ(importer->CanUse2D(), 0);
  EXPECT_EQ(Count(kBlendKO), 0);
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  ASSERT_GE(grid.Size(), 1);
  EXPECT_LE(Deviation(grid,
                      [](const QORMathPoint& p) {
                        return std::fabs(std::hypot(p.GetX() - 5, p.GetZ() - 5) - 5.0) +
                               std::max(0.0, std::max(p.GetX() - 5, p.GetZ() - 5));
                      }),
            kR);
  EXPECT_NEAR(Area(grid), 25 * M_PI, 25 * M_PI * 0.001);
  int count = -1;
  double* knots = nullptr;
  for (int direction : {1, 2}) {
    importer->GetBreakingKnots(direction, count, knots);
    EXPECT_EQ(count, 0);
  }
  // The XGM blend holds the supports' own elements, under their identifiers.
  QORXGMElement_var element;
  QORPartInterface* engine = _document->engine;
  ASSERT_EQ(importer->GetXGMElement(QORBaseUnknown_var(blend.Ptr()), engine, element), S_OK);
  auto* xgm = dynamic_cast<QORXGMBlendSurface*>(element.Ptr());
  ASSERT_NE(xgm, nullptr);
  QORXGMSurface_var first, second;
  ASSERT_EQ(xgm->GetSupports(first, second), S_OK);
  QORIExchangeSurface_var floor, wall;
  ASSERT_EQ(blend->GetSupports(floor, wall), S_OK);
  EXPECT_EQ(first->GetId(), static_cast<QORULONG32>(ReadIdOf(floor.Ptr())));
  EXPECT_EQ(second->GetId(), static_cast<QORULONG32>(ReadIdOf(wall.Ptr())));
}

// A fillet around a cylinder: the spine is a closed circle, so the blend is closed in U and lies
// on the torus of radii 15 and 5.
TEST_F(BlendSurfaceImporterTest, CircularFillet_IsClosedAndLiesOnItsTorus) {
  SetLevel(4);
  QOR_var<QORExchangeModelCylinder> post = _model.Make<QORExchangeModelCylinder>();
  ASSERT_TRUE(post->SetCylinder(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                QORMathVector(1, 0, 0), 10.0));
  ASSERT_TRUE(post->SetRange(0, -10, 2 * M_PI, 20));
  QOR_var<QORExchangeModelSurface> floor =
      Plane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
  QOR_var<QORExchangeModelCircle> spine = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(spine->SetCircle(QORMathPoint(0, 0, 5), QORMathVector(0, 0, 1),
                               QORMathVector(1, 0, 0), 15.0));
  QOR_var<QORExchangeModelBlendSurface> blend = _model.Make<QORExchangeModelBlendSurface>();
  ASSERT_TRUE(blend->SetBlend(post.Ptr(), floor.Ptr(), spine.Ptr(), 5.0, 1, 1));
  QOR_var<QORPartImportedBlendSurface> importer = Convert(blend.Ptr());
  ASSERT_NE(_made, nullptr) << "the blend gave no grid";
  EXPECT_EQ(importer->IsClosedSurface(), 1);
  unsigned char closedU = 0, closedV = 0;
  importer->IsInputClosedSurfaceUV(closedU, closedV);
  EXPECT_EQ(closedU, 1);
  EXPECT_TRUE(SentText("[7430] - Blend Surface - Is Closed in U"));
  QORListPtrQORSurface grid;
  int nbU = 0, nbV = 0;
  ASSERT_EQ(importer->GetC2Surfaces(grid, nbU, nbV), S_OK);
  EXPECT_LE(Deviation(grid,
                      [](const QORMathPoint& p) {
                        return std::fabs(std::hypot(std::hypot(p.GetX(), p.GetY()) - 15.0,
                                                    p.GetZ() - 5.0) -
                                         5.0);
                      }),
            kR);
  EXPECT_NEAR(Area(grid), 10 * M_PI * (7.5 * M_PI - 5), 583.14 * 0.001);
}

// A cliff edge fills the XGM blend with its warning but has no C2 surface; a blend whose spine
// is far from its supports has none either. Both fail cleanly and leave no patch behind.
TEST_F(BlendSurfaceImporterTest, CliffEdgeOrFarSpine_FailWithBlendKO) {
  SetLevel(4);
  {
    QOR_var<QORExchangeModelBlendSurface> blend = PlanesBlend(0.0);
    QOR_var<QORPartImportedBlendSurface> importer = Convert(blend.Ptr());
    EXPECT_EQ(_made, nullptr);
    EXPECT_TRUE(SentText("[7524] - BlendSurf - WARNING! Null radius! ==> Cliff Edge "));
    EXPECT_TRUE(SentText("[7523] - BlendSurf - FAILURE !!! No C2 Result for this surface."));
    EXPECT_EQ(Count(kBlendKO), 1);
  }
  {
    const int roots = _document->engine->Container()->GetRootCount();
    QOR_var<QORExchangeModelBlendSurface> blend = PlanesBlend(2.0); // the spine is 5 away
    QOR_var<QORPartImportedBlendSurface> importer = Convert(blend.Ptr());
    EXPECT_EQ(_made, nullptr);
    EXPECT_EQ(Count(kBlendKO), 2);
    EXPECT_EQ(_document->engine->Container()->GetRootCount(), roots);
  }
}

// A support of a kind without importer gives no XGM element and no XGMinitKO: the blend asks an
// unfilled XGM blend, which fails.
TEST_F(BlendSurfaceImporterTest, SupportWithoutImporter_LeavesTheBlendUnfilled) {
  SetLevel(2);
  QOR_var<QORExchangeModelSurface> floor =
      Plane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
  QOR_var<QORExchangeModelLine> spine = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(spine->SetFromPoints(QORMathPoint(5, 0, 5), QORMathPoint(5, 10, 5)));
  // No surface importer answers this test's own document for a blend kind: a blend support.
  QOR_var<QORExchangeModelBlendSurface> other = PlanesBlend(5.0);
  QOR_var<QORExchangeModelBlendSurface> blend = _model.Make<QORExchangeModelBlendSurface>();
  ASSERT_TRUE(blend->SetBlend(floor.Ptr(), other.Ptr(), spine.Ptr(), 5.0, 1, 1));
  QOR_var<QORPartImportedBlendSurface> importer = Convert(blend.Ptr());
  EXPECT_EQ(_made, nullptr);
  EXPECT_EQ(Count(kXGMInit), 0);
  EXPECT_EQ(Count(kBlendKO), 1);
}

// The failure road hands the supports' patches (codes 3 and 4) and the spine's curve (code 5)
// only when QORDXRetrieveGeomKO is set.
TEST_F(BlendSurfaceImporterTest, RetrieveGeometry_HandsSupportsAndSpineOnlyWhenAsked) {
  QOR_var<QORExchangeModelBlendSurface> blend = PlanesBlend(0.0);
  QOR_var<QORPartImportedBlendSurface> importer = Convert(blend.Ptr());
  QORBaseUnknown_var input(blend.Ptr());
  importer->RetrieveGeometry(_document->engine, input);
  EXPECT_TRUE(_ko->codes.empty());
  ScopedEnvironment asked({{"QORDXRetrieveGeomKO", "1"}});
  importer->RetrieveGeometry(_document->engine, input);
  EXPECT_EQ(_ko->codes, (std::vector<int>{3, 4, 5}));
}
