// The p-line and p-polyline importers on the patches of a plane and a cylinder importer: the
// segment laid over the grid (cut at the cylinder's knot), opposed inputs, short segments, the
// two-pole B-spline road, unbounded p-lines, supports without working surfaces, the XGM p-line
// and the 3D curve the edge use falls back on.
#include "QORPartImportedPLine.h"

#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPPolyline.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangePPolyline.h"
#include "QORPCurve.h"
#include "QORPLine.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCylinder.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedPPolyLine.h"
#include "QORPartImportedPlane.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using paxdrel_import_test::ImportTest;

constexpr double kResolution = 0.001;

struct UV {
  double u;
  double v;
};

// A translator's p-polyline reporting the count it is given, whatever it is.
class FaultyPPolyline : public QORIExchangePPolyline {
public:
  explicit FaultyPPolyline(int count) : _count(count) {}
  void* QueryOwnInterface(const IID& iid) override {
    if (iid == IID_QORIExchangePPolyline)
      return static_cast<QORIExchangePPolyline*>(this);
    return QORIExchangePPolyline::QueryOwnInterface(iid);
  }
  HRESULT GetPolyLineInfo(int* count, short*, short*, double*) override {
    *count = _count;
    return S_OK;
  }
  HRESULT GetPolyLineData(int, double*) override {
    ++dataReads;
    return S_OK;
  }
  int dataReads = 0;

private:
  int _count;
};

class QORPartImportedPLineTest : public ImportTest {
protected:
  QORPartImportedPLineTest() {
    _document->engine->NewDXM2Engine();
    _document->engine->answerFromFactoryTable = true;
  }
  // What the fixture holds goes before the live-object check.
  void TearDown() override {
    QORXGMElementsManager::DeleteInstance();
    _importers.clear();
    _supports.clear();
    _planeInput = nullptr;
    _cylinderInput = nullptr;
    ImportTest::TearDown();
  }

  // The plane z = 0 with tangents (1, 0, 0) and (0, 1, 0) over [0, 1]^2.
  QORExchangeModelPlane* Plane() {
    if (!_planeInput) {
      _planeInput = _model.Make<QORExchangeModelPlane>();
      EXPECT_TRUE(_planeInput->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                        QORMathVector(1, 0, 0)));
      EXPECT_TRUE(_planeInput->SetRange(0, 0, 1, 1));
    }
    return _planeInput.Ptr();
  }
  // The cylinder of radius 2 around z over [0, 2 pi] x [0, 3]: two halves.
  QORExchangeModelCylinder* Cylinder() {
    if (!_cylinderInput) {
      _cylinderInput = _model.Make<QORExchangeModelCylinder>();
      EXPECT_TRUE(_cylinderInput->SetCylinder(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                              QORMathVector(1, 0, 0), 2.0));
      EXPECT_TRUE(_cylinderInput->SetRange(0, 0, 2 * M_PI, 3));
    }
    return _cylinderInput.Ptr();
  }

  // The support importer of surface, converted (with working surfaces unless off).
  QORPartImportedSurface* Support(QORExchangeModelSurface* surface, bool workingSurfaces = true) {
    QORIExchangeElement_var element = surface == _cylinderInput.Ptr()
                                          ? CreateImportedCylinderInstance()
                                          : CreateImportedPlaneInstance();
    auto* importer = dynamic_cast<QORPartImportedSurface*>(element.GetImpl());
    EXPECT_NE(importer, nullptr);
    if (!importer)
      return nullptr;
    _supports.push_back(element);
    if (!workingSurfaces)
      importer->DoNotCreateWorkingSurfaces();
    QORBaseUnknown_var input(surface);
    EXPECT_NE(importer->CreateM2Y7(input, _document->engine), nullptr);
    return importer;
  }

  template <class Importer>
  Importer* Make(QORPartImportedSurface* support) {
    QORIExchangeElement_var element = std::is_same_v<Importer, QORPartImportedPPolyLine>
                                          ? CreateImportedPPolyLineInstance()
                                          : CreateImportedPLineInstance();
    auto* importer = dynamic_cast<Importer*>(element.GetImpl());
    EXPECT_NE(importer, nullptr);
    _importers.push_back(element);
    if (importer)
      importer->SetSurfaceSupport(support);
    return importer;
  }

  QOR_var<QORExchangeModelPLine> PLine(UV a, UV b, QORExchangeModelSurface* support) {
    QOR_var<QORExchangeModelPLine> pline = _model.Make<QORExchangeModelPLine>();
    EXPECT_TRUE(pline->SetFromPoints(QORMathPoint2D(a.u, a.v), QORMathPoint2D(b.u, b.v)));
    pline->SetSupport(support);
    return pline;
  }

  // The p-lines of list as their (u, v) ends and patch, in order.
  struct Piece {
    QORSurParam start;
    QORSurParam end;
    QORSurface* support;
  };
  static std::vector<Piece> Pieces(QORListValQORBaseUnknown_var* list) {
    std::vector<Piece> pieces;
    for (int i = 1; list && i <= list->Size(); ++i) {
      auto* pline = dynamic_cast<QORPLine*>((*list)[i].Ptr());
      EXPECT_NE(pline, nullptr);
      if (pline)
        pieces.push_back({pline->GetStartSurParam(), pline->GetEndSurParam(), pline->GetSupport()});
    }
    return pieces;
  }

  QORSurface* Patch(QORPartImportedSurface* support, int index) {
    QORListPtrQORSurface grid;
    int nbU = 0;
    int nbV = 0;
    support->GetC2Surfaces(grid, nbU, nbV);
    return index < grid.Size() ? grid[index + 1] : nullptr;
  }

  bool HasText(const std::string& prefix) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(prefix, 0) == 0)
        return true;
    return false;
  }

  QOR_var<QORExchangeModelPlane> _planeInput;
  QOR_var<QORExchangeModelCylinder> _cylinderInput;
  std::vector<QORIExchangeElement_var> _supports;
  std::vector<QORIExchangeElement_var> _importers;
};

void ExpectUV(const QORSurParam& got, double u, double v, const char* what) {
  EXPECT_NEAR(got.GetParamU(), u, 1e-9) << what;
  EXPECT_NEAR(got.GetParamV(), v, 1e-9) << what;
}

// The rim p-line of the full cylinder crosses the knot between the halves (modeler u = 2 pi, the
// radius times the angle): one p-line on each half, each lying on the rim circle.
TEST_F(QORPartImportedPLineTest, RimOfTheCylinder_BecomesOnePLineOnEachHalf) {
  QORPartImportedSurface* support = Support(Cylinder());
  QORPartImportedPLine* importer = Make<QORPartImportedPLine>(support);
  QOR_var<QORExchangeModelPLine> pline = PLine({0, 0}, {2 * M_PI, 0}, Cylinder());
  QORBaseUnknown_var input(pline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  const std::vector<Piece> pieces = Pieces(list);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectUV(pieces[0].start, 0, 0, "first start");
  ExpectUV(pieces[0].end, 2 * M_PI, 0, "first end");
  ExpectUV(pieces[1].start, 2 * M_PI, 0, "second start");
  ExpectUV(pieces[1].end, 4 * M_PI, 0, "second end");
  EXPECT_EQ(pieces[0].support, Patch(support, 0));
  EXPECT_EQ(pieces[1].support, Patch(support, 1));
  for (int i = 1; i <= list->Size(); ++i) {
    auto* curve = dynamic_cast<QORCurve*>((*list)[i].Ptr());
    const QORCrvLimits limits = curve->GetLimits();
    for (int k = 0; k <= 8; ++k) {
      const QORMathPoint p =
          curve->EvalPoint(limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * k / 8);
      EXPECT_NEAR(std::hypot(p.GetX(), p.GetY()), 2.0, kResolution);
      EXPECT_NEAR(p.GetZ(), 0.0, kResolution);
    }
  }
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0) << "a p-line records no status";
  QORPartImportedElement::RemoveList(list);
}

TEST_F(QORPartImportedPLineTest, OpposedPLine_RunsFromItsEnd) {
  QORPartImportedSurface* support = Support(Plane());
  QORPartImportedPLine* importer = Make<QORPartImportedPLine>(support);
  importer->SetOpposedToGeometry();
  QOR_var<QORExchangeModelPLine> pline = PLine({0.1, 0.1}, {0.9, 0.1}, Plane());
  QORBaseUnknown_var input(pline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  const std::vector<Piece> pieces = Pieces(list);
  ASSERT_EQ(pieces.size(), 1u);
  ExpectUV(pieces[0].start, 0.9, 0.1, "start");
  ExpectUV(pieces[0].end, 0.1, 0.1, "end");
  QORPartImportedElement::RemoveList(list);
}

// Without end points or extents the p-line is its line over 20 model sizes around its origin.
TEST_F(QORPartImportedPLineTest, UnboundedPLine_Spans20ModelSizesAroundItsOrigin) {
  QORPartImportedSurface* support = Support(Plane());
  QORPartImportedPLine* importer = Make<QORPartImportedPLine>(support);
  QOR_var<QORExchangeModelPLine> pline = _model.Make<QORExchangeModelPLine>();
  ASSERT_TRUE(pline->SetLine(QORMathPoint2D(0.5, 0.25), QORMathVector2D(1, 0)));
  pline->SetSupport(Plane());
  pline->SetNoReportedLimits();
  QORBaseUnknown_var input(pline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  const double half = 10.0 * _document->engine->Container()->GetModelSize();
  const std::vector<Piece> pieces = Pieces(list);
  ASSERT_FALSE(pieces.empty());
  ExpectUV(pieces.front().start, 0.5 - half, 0.25, "start");
  ExpectUV(pieces.back().end, 0.5 + half, 0.25, "end");
  QORPartImportedElement::RemoveList(list);
}

// A segment shorter than the resolution after mapping is skipped; the next one starts from the
// last point kept, so the chain has no gap.
TEST_F(QORPartImportedPLineTest, PPolyLine_SkipsTheShortSegmentWithoutGap) {
  QORPartImportedSurface* support = Support(Plane());
  QORPartImportedPPolyLine* importer = Make<QORPartImportedPPolyLine>(support);
  QOR_var<QORExchangeModelPPolyline> polyline = _model.Make<QORExchangeModelPPolyline>();
  ASSERT_TRUE(polyline->SetPoints({QORMathPoint2D(0, 0), QORMathPoint2D(0.5, 0),
                                   QORMathPoint2D(0.5, 0.0004), QORMathPoint2D(1, 0)}));
  polyline->SetSupport(Plane());
  QORBaseUnknown_var input(polyline.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  const std::vector<Piece> pieces = Pieces(list);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectUV(pieces[0].start, 0, 0, "first start");
  ExpectUV(pieces[0].end, 0.5, 0, "first end");
  ExpectUV(pieces[1].start, 0.5, 0, "second start");
  ExpectUV(pieces[1].end, 1, 0, "second end");
  EXPECT_TRUE(HasText("[7320]"));
  QORPartImportedElement::RemoveList(list);
}

// A count that is negative or whose coordinates would not fit an int reads nothing and marks the
// input invalid.
TEST_F(QORPartImportedPLineTest, PPolyLine_ForeignCounts_ReadNothing) {
  QORPartImportedSurface* support = Support(Plane());
  for (int count : {-1, -4, INT_MAX / 2 + 1}) {
    QORPartImportedPPolyLine* importer = Make<QORPartImportedPPolyLine>(support);
    auto faulty = QOR_var<FaultyPPolyline>::Adopt(new FaultyPPolyline(count));
    QORBaseUnknown_var input(faulty.Ptr());
    EXPECT_EQ(importer->CreateInBrastin(input, _document->engine), nullptr) << count;
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kInvalid) << count;
    EXPECT_EQ(faulty->dataReads, 0) << count;
  }
}

// Working surfaces off: nothing to lay the p-lines on, and nothing is said about it.
TEST_F(QORPartImportedPLineTest, SupportWithoutWorkingSurfaces_GivesNullSilently) {
  QORPartImportedSurface* support = Support(Plane(), false);
  QOR_var<QORExchangeModelPLine> pline = PLine({0.1, 0.1}, {0.9, 0.1}, Plane());
  QOR_var<QORExchangeModelPPolyline> polyline = _model.Make<QORExchangeModelPPolyline>();
  ASSERT_TRUE(polyline->SetPoints({QORMathPoint2D(0, 0), QORMathPoint2D(0.5, 0)}));
  const std::size_t before = Keys().size();
  QORBaseUnknown_var lineInput(pline.Ptr());
  QORBaseUnknown_var polyInput(polyline.Ptr());
  EXPECT_EQ(Make<QORPartImportedPLine>(support)->CreateInBrastin(lineInput, _document->engine),
            nullptr);
  EXPECT_EQ(Make<QORPartImportedPPolyLine>(support)->CreateInBrastin(polyInput, _document->engine),
            nullptr);
  EXPECT_EQ(Keys().size(), before);
}

// Without container nothing can be made: the process-wide sink hears of it and the error leaves.
TEST_F(QORPartImportedPLineTest, PPolyLine_NoContainer_RaisesAfterGeomFact) {
  QORPartImportedSurface* support = Support(Plane());
  QORPartImportedPPolyLine* importer = Make<QORPartImportedPPolyLine>(support);
  QOR_var<QORExchangeModelPPolyline> polyline = _model.Make<QORExchangeModelPPolyline>();
  ASSERT_TRUE(polyline->SetPoints({QORMathPoint2D(0, 0), QORMathPoint2D(0.5, 0)}));
  QORBaseUnknown_var input(polyline.Ptr());
  _document->engine->DropContainer();
  bool raised = false;
  try {
    importer->CreateInBrastin(input, _document->engine);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
}

// A two-pole B-spline p-curve handed over as a p-line: its extents are read on the knot range
// ([0, 2] here, so [0.5, 1.5] is a quarter to three quarters of the way), status 1.
TEST_F(QORPartImportedPLineTest, TwoPoleBSpline_IsThePLineOfItsPolesOverItsExtents) {
  QORPartImportedSurface* support = Support(Plane());
  QORPartImportedPLine* importer = Make<QORPartImportedPLine>(support);
  QOR_var<QORExchangeModelBSplinePCurve> bspline = _model.Make<QORExchangeModelBSplinePCurve>();
  ASSERT_TRUE(
      bspline->SetBSpline(1, {QORMathPoint2D(0.1, 0.2), QORMathPoint2D(0.9, 0.6)}, {0, 0, 2, 2}));
  ASSERT_TRUE(bspline->SetReportedExtents(0.5, 1.5));
  bspline->SetSupport(Plane());
  QORBaseUnknown_var input(bspline.Ptr());
  QORListValQORBaseUnknown_var* list =
      importer->CreateInBrastinFromPBSpline(input, _document->engine);
  const std::vector<Piece> pieces = Pieces(list);
  ASSERT_EQ(pieces.size(), 1u);
  ExpectUV(pieces[0].start, 0.3, 0.3, "start");
  ExpectUV(pieces[0].end, 0.7, 0.5, "end");
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kCreated);
  QORPartImportedElement::RemoveList(list);
}

// The edge use's 3D fallback: the trace in space of the exchange p-line through its XGM element,
// on the plane and on the cylinder.
TEST_F(QORPartImportedPLineTest, ConvertExchPCurveToCurve_GivesTheTraceInSpace) {
  struct Case {
    const char* name;
    QORExchangeModelSurface* surface;
    UV a;
    UV b;
  } cases[] = {
      {"plane", Plane(), {0.1, 0.2}, {0.8, 0.9}},
      {"cylinder, iso v", Cylinder(), {0.5, 1.0}, {4.0, 1.0}},
      {"cylinder, helix", Cylinder(), {0.5, 0.5}, {2.0, 2.5}},
  };
  for (const Case& c : cases) {
    QOR_var<QORExchangeModelPLine> pline = PLine(c.a, c.b, c.surface);
    QORCurve* curve = QORPartImportedPCurve::ConvertExchPCurveToCurve(
        QORIExchangePCurve_var(pline.Ptr()), _document->engine, &_sink->Sink());
    ASSERT_NE(curve, nullptr) << c.name;
    EXPECT_FALSE(curve->IsPCurve()) << c.name;
    double t0 = 0.0;
    double t1 = 0.0;
    ASSERT_TRUE(pline->GetRange(t0, t1));
    for (int k = 0; k <= 10; ++k) {
      QORMathPoint expected;
      ASSERT_TRUE(pline->PointAt(t0 + (t1 - t0) * k / 10, expected));
      // The distance from the curve: its nearest sample among many.
      double nearest = 1e9;
      const QORCrvLimits limits = curve->GetLimits();
      for (int j = 0; j <= 2000; ++j)
        nearest = std::min(
            nearest,
            curve->EvalPoint(limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * j / 2000)
                .DistanceTo(expected));
      EXPECT_LT(nearest, 2 * kResolution) << c.name << " sample " << k;
    }
  }
  EXPECT_TRUE(HasText("[7918]"));
}

// The failure road without p-lines (working surfaces off) hands over that 3D curve, tagged 3, and
// still answers 1.
TEST_F(QORPartImportedPLineTest, RetrieveGeometry_WithoutPLines_HandsOverThe3DCurve) {
  QORPartImportedSurface* support = Support(Plane(), false);
  QORPartImportedPLine* importer = Make<QORPartImportedPLine>(support);
  QOR_var<QORExchangeModelPLine> pline = PLine({0.1, 0.1}, {0.9, 0.1}, Plane());
  QORBaseUnknown_var input(pline.Ptr());
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint tags;
  EXPECT_EQ(importer->RetrieveGeometry(_document->engine, input, geometry, tags), 1);
  ASSERT_EQ(geometry.Size(), 1);
  EXPECT_EQ(tags[1], QORPartImportedPCurve::kTagCurve);
  EXPECT_NE(dynamic_cast<QORCurve*>(geometry[1]), nullptr);
  EXPECT_TRUE(HasText("[7220]"));
  EXPECT_TRUE(HasText("[7221]"));
}

// The XGM p-line is made and filled once; its support is the XGM element of the exchange plane.
TEST_F(QORPartImportedPLineTest, GetXGMElement_FillsOnceWithTheSupport) {
  QORPartImportedPLine* importer = Make<QORPartImportedPLine>(nullptr);
  QOR_var<QORExchangeModelPLine> pline = PLine({0.1, 0.1}, {0.9, 0.1}, Plane());
  QORBaseUnknown_var input(pline.Ptr());
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var first;
  QORXGMElement_var second;
  EXPECT_EQ(importer->GetXGMElement(input, engine, first), S_OK);
  const int initialisations = Count("QORPartImportedPCurve.Info.PCInitialization");
  EXPECT_EQ(importer->GetXGMElement(input, engine, second), S_OK);
  EXPECT_EQ(first.Ptr(), second.Ptr());
  EXPECT_EQ(Count("QORPartImportedPCurve.Info.PCInitialization"), initialisations) << "filled once";
  auto* xgm = dynamic_cast<QORXGMPCurve*>(first.Ptr());
  ASSERT_NE(xgm, nullptr);
  EXPECT_NE(xgm->GetSupportSurface(), nullptr);
  EXPECT_EQ(Count("QORPartImportedElement.Error.XGMinitKO"), 0);
}

// The list an edge use asks for: the p-lines of the rim, accepted as they are.
TEST_F(QORPartImportedPLineTest, CreateListOfPCurves_RimOfTheCylinder_IsAccepted) {
  QORPartImportedSurface* support = Support(Cylinder());
  QORPartImportedPLine* importer = Make<QORPartImportedPLine>(support);
  QOR_var<QORExchangeModelPLine> pline = PLine({0, 0}, {2 * M_PI, 0}, Cylinder());
  QORBaseUnknown_var input(pline.Ptr());
  QORListValQORBaseUnknown_var* list = nullptr;
  QORSurLimits domain;
  EXPECT_EQ(importer->CreateListOfPCurves(_document->engine, input, list, domain), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 2);
  EXPECT_NEAR(domain.GetLowU(), 0, 1e-9);
  EXPECT_NEAR(domain.GetHighU(), 4 * M_PI, 1e-9);
  QORPartImportedElement::RemoveList(list);
}

} // namespace
