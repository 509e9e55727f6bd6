// The intersection curve importer on exchange-model supports: the modeler road on two planes, a
// plane and a cylinder (closed, split in two) and a cylinder across a B-spline surface cut into
// 2 x 2 patches; guiding points that cannot guide; the KO geometry; the blend-boundary test; and,
// in executables of their own, the XGM road of each setting read once per process.
#include "QORPartImportedIntersectionCurve.h"
#include "QORCurve.h"
#include "QOREdgeCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelIntersectionCurve.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeResultTable.h"
#include "QORFreeFormReferences.h"
#include "QORMathConstants.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORSurfaceImportTestSupport.h"
#include "QORXGMBlendSurface.h"
#include "QORXGMElementsManager.h"
#include "QORXGMIntersectionCurve.h"
#include "QORXGMKinds.h"
#include "QORXGMLine.h"
#include "QORXGMPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using paxdrel_import_test::ImportTest;
using paxdrel_test::ScopedEnvironment;

// The tests build two support surfaces and a polyline of guiding points in the exchange model, run
// the importer through CreateInBrastin and measure the returned curves against the exact geometry.
// Samples along a curve are checked for their distance from both supports, and the status, message
// counts and numbered texts tell which road produced the result. Environment variables select the
// road and are read once per process, so a test skips itself when its process was started with
// other settings. The fixture owns the importer; the returned list belongs to the test, which
// frees it with RemoveList after its last use of the curves.
constexpr double kResolution = 0.001;
constexpr const char* kKeyKO = "QORPartImportedIntersectionCurve.Error.IntersectioKO";

// Presence alone counts: a variable set to 0 or to an empty text is still set.
bool IsSet(const char* name) { return std::getenv(name) != nullptr; }
// True when neither road variable is present, which is the condition of the tests that expect the
// plain modeler road.
bool NoRoadSetting() {
  return !IsSet("QORXGMManagementForIC_NEW") && !IsSet("QORXGMManagementForIC_RATTRAP");
}

// A substring search, so a text ending in "= 1" would also be found in one ending in "= 12". The
// tests that look for such a count therefore check the size of the list as well.
bool HasText(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

/// Reaches the blend-boundary tests.
class BlendProbe : public QORPartImportedIntersectionCurve {
public:
  using QORPartImportedIntersectionCurve::DetectBlendBoundCase;
};

class QORPartImportedIntersectionCurveTest : public ImportTest {
protected:
  // Set before an import starts, so that the document can find importers through the factory
  // table.
  QORPartImportedIntersectionCurveTest() { _document->engine->answerFromFactoryTable = true; }
  void TearDown() override {
    // The manager is one shared instance. Deleting it here keeps elements made under numbers such
    // as 901 from being found by the next test in the same process.
    QORXGMElementsManager::DeleteInstance();
    _importer = QORIExchangeElement_var();
    ImportTest::TearDown();
  }

  // The range takes both lower bounds first and then both upper ones, in the plane's own frame: u
  // along the reference, v along normal x reference. EXPECT is used because the function returns a
  // value, so a refused plane is reported and the test goes on.
  QOR_var<QORExchangeModelPlane> Plane(const QORMathPoint& origin, const QORMathVector& normal,
                                       const QORMathVector& reference, double u0, double v0,
                                       double u1, double v1) {
    QOR_var<QORExchangeModelPlane> plane = _model.Make<QORExchangeModelPlane>();
    EXPECT_TRUE(plane->SetPlane(origin, normal, reference));
    EXPECT_TRUE(plane->SetRange(u0, v0, u1, v1));
    return plane;
  }
  /// z = 0 over [-1, 7] x [-3, 3].
  QOR_var<QORExchangeModelPlane> Ground() {
    return Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, -1, -3, 7, 3);
  }
  /// y = 0 over x in [-1, 7], z in [z0, 3] (its frame: X along x, Y along z).
  QOR_var<QORExchangeModelPlane> Wall(double z0 = -3) {
    // The second axis is normal x reference, (0, -1, 0) x (1, 0, 0) = (0, 0, 1), which is why the
    // v bounds can be given directly as heights z.
    return Plane({0, 0, 0}, {0, -1, 0}, {1, 0, 0}, -1, z0, 7, 3);
  }
  // The order of the surfaces matters to the callers: the kept KO geometry and the blend index
  // both tell the first support from the second.
  QOR_var<QORExchangeModelIntersectionCurve> Curve(QORExchangeModelSurface* first,
                                                   QORExchangeModelSurface* second,
                                                   const std::vector<QORMathPoint>& points) {
    QOR_var<QORExchangeModelIntersectionCurve> curve =
        _model.Make<QORExchangeModelIntersectionCurve>();
    curve->SetSurfaces(first, second);
    EXPECT_TRUE(curve->SetPoints(points));
    return curve;
  }
  // The points lie on both Ground and Wall and inside their ranges. The last step is 1.5 where the
  // others are 1, so the spacing is not uniform.
  static std::vector<QORMathPoint> OnXAxis() {
    return {{0.5, 0, 0}, {1.5, 0, 0}, {2.5, 0, 0}, {3.5, 0, 0}, {5, 0, 0}};
  }
  // The fixture's handle keeps the importer alive and the returned pointer is borrowed; a second
  // call replaces the handle, so an earlier pointer must no longer be used. The cast gives null if
  // the factory made another class.
  QORPartImportedIntersectionCurve* Importer() {
    _importer = CreateImportedIntersectionCurveInstance();
    return dynamic_cast<QORPartImportedIntersectionCurve*>(_importer.GetImpl());
  }
  QORListValQORBaseUnknown_var* Import(QORPartImportedIntersectionCurve* importer,
                                       QORExchangeModelIntersectionCurve* curve) {
    QORBaseUnknown_var input(curve);
    return importer->CreateInBrastin(input, _document->engine);
  }
  // The list counts from 1, and a null list gives an empty vector. An element that is no curve
  // leaves a null entry, so the size still equals that of the list. The pointers are borrowed from
  // the list and must not be used after RemoveList.
  static std::vector<QORCurve*> CurvesOf(QORListValQORBaseUnknown_var* list) {
    std::vector<QORCurve*> curves;
    for (int i = 1; list && i <= list->Size(); ++i)
      curves.push_back(dynamic_cast<QORCurve*>((*list)[i].Ptr()));
    return curves;
  }
  // Takes n + 1 samples at equal parameter steps, both ends included, so n = 20 gives 21 points. n
  // must be at least 1, since it divides. The result starts at 0, so the gap function has to
  // return distances, not signed offsets.
  static double Largest(const QORCurve* curve, int n,
                        const std::function<double(const QORMathPoint&)>& gap) {
    const QORCrvLimits limits = curve->GetLimits();
    double largest = 0.0;
    for (int k = 0; k <= n; ++k)
      largest = std::max(
          largest, gap(curve->EvalPoint(limits.GetStart() +
                                        (limits.GetEnd() - limits.GetStart()) * k / double(n))));
    return largest;
  }
  // The nearest of 4001 samples, so the answer is never below the true distance but may exceed it
  // by up to about half the spacing of the samples. Callers must allow for that in their
  // tolerance.
  static double DistanceToCurve(const QORMathPoint& point, const QORCurve* curve) {
    const QORCrvLimits limits = curve->GetLimits();
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k <= 4000; ++k)
      best = std::min(best,
                      point.DistanceTo(curve->EvalPoint(
                          limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * k / 4000.0)));
    return best;
  }

  QORIExchangeElement_var _importer;
};

} // namespace

// Two planes: one curve on their line from the first to the last guiding point, status 1. The
// XGM element is made and filled, but without a road setting it is never asked for curves.
TEST_F(QORPartImportedIntersectionCurveTest, TwoPlanes_OneCurveOnTheLine) {
  if (!NoRoadSetting())
    GTEST_SKIP() << "the modeler road only";
  // The numbered texts checked further down are looked for at this message level.
  SetLevel(QORPartMessageLevel::kTexts);
  QOR_var<QORExchangeModelPlane> ground = Ground(), wall = Wall();
  QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(ground.Ptr(), wall.Ptr(), OnXAxis());
  auto* importer = Importer();
  QORListValQORBaseUnknown_var* list = Import(importer, curve.Ptr());
  ASSERT_NE(list, nullptr);
  const std::vector<QORCurve*> curves = CurvesOf(list);
  // ASSERT stops the test here, since the next lines index the first curve.
  ASSERT_EQ(curves.size(), 1u);
  // Start and end are compared separately with the first and last guiding points, so a curve
  // running the other way would fail too.
  EXPECT_LT(curves[0]->GetStartPoint().DistanceTo({0.5, 0, 0}), kResolution);
  EXPECT_LT(curves[0]->GetEndPoint().DistanceTo({5, 0, 0}), kResolution);
  // The hypotenuse of y and z is the distance from the x axis, where the two planes meet.
  EXPECT_LT(
      Largest(curves[0], 20, [](const QORMathPoint& p) { return std::hypot(p.GetY(), p.GetZ()); }),
      kResolution);
  EXPECT_EQ(GetSpecialStatus(curve.Ptr()), QORPartStatus::kCreated);
  EXPECT_EQ(Count(kKeyKO), 0);
  const std::vector<std::string> texts = _sink->Texts();
  EXPECT_TRUE(HasText(texts, "[7956] - IntCurve - Nb of resulting edge curves = 1"));
  EXPECT_FALSE(HasText(texts, "XGM IntCurve - Nb of")) << "the XGM element is not asked";

  QORXGMElement_var xgm;
  QORPartInterface* engine = _document->engine;
  ASSERT_EQ(importer->GetXGMElement(QORBaseUnknown_var(curve.Ptr()), engine, xgm), S_OK);
  auto* xgmCurve = dynamic_cast<QORXGMIntersectionCurve*>(xgm.Ptr());
  ASSERT_NE(xgmCurve, nullptr);
  EXPECT_TRUE(xgmCurve->IsInitialized()) << "made and filled for its blend-bound index";
  QORPartImportedElement::RemoveList(list);
}

// A tilted plane through a cylinder, the polyline closed: with split-if-closed the two halves
// of the closed edge curve, in order; the closed byte set by the XGM element's fill.
TEST_F(QORPartImportedIntersectionCurveTest, PlaneAndCylinder_ClosedResultSplitInTwo) {
  if (!NoRoadSetting())
    GTEST_SKIP() << "the modeler road only";
  SetLevel(QORPartMessageLevel::kTexts);
  const double r = 2.0;
  QOR_var<QORExchangeModelCylinder> cylinder = _model.Make<QORExchangeModelCylinder>();
  ASSERT_TRUE(cylinder->SetCylinder({0, 0, -4}, {0, 0, 1}, {1, 0, 0}, r));
  // Height 8 from the base at z = -4 covers z in [-4, 4]. The cut has heights 0.5 x + 1 for x in
  // [-2, 2], that is from 0 to 2, so it stays well inside and closes.
  ASSERT_TRUE(cylinder->SetRange(0, 0, QOR2PI, 8));
  // z = 0.5 x + 1.
  QOR_var<QORExchangeModelPlane> plane =
      Plane({0, 0, 1}, QORMathVector(-0.5, 0, 1), {1, 0, 0.5}, -5, -5, 5, 5);
  // The height comes from the plane's equation, which puts the point on both surfaces: angle 0
  // gives (2, 0, 2) and half a turn gives (-2, 0, 0).
  auto onEllipse = [r](double angle) {
    const double x = r * std::cos(angle);
    return QORMathPoint(x, r * std::sin(angle), 0.5 * x + 1.0);
  };
  std::vector<QORMathPoint> points;
  // Nine points for eight steps: k = 8 comes back to the point of k = 0 up to rounding, and this
  // closes the polyline.
  for (int k = 0; k <= 8; ++k)
    points.push_back(onEllipse(QOR2PI * k / 8.0));
  QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(plane.Ptr(), cylinder.Ptr(), points);
  auto* importer = Importer();
  // The request has to precede the import, which is when the result is made and cut.
  importer->SplitIfClosed();
  QORListValQORBaseUnknown_var* list = Import(importer, curve.Ptr());
  ASSERT_NE(list, nullptr);
  const std::vector<QORCurve*> halves = CurvesOf(list);
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_EQ(importer->IsInputCurveClosed(), 1);
  EXPECT_TRUE(HasText(_sink->Texts(), "[7405] - XGM IntCurve - Is Closed"));
  EXPECT_EQ(Count("QORPartImportedEdgeUse.Info.PCurveSplit"), 1);
  // Together the three distances check the order of the halves: they leave from angle 0, meet each
  // other and return to angle 0.
  EXPECT_LT(halves[0]->GetStartPoint().DistanceTo(onEllipse(0)), kResolution);
  EXPECT_LT(halves[0]->GetEndPoint().DistanceTo(halves[1]->GetStartPoint()), kResolution);
  EXPECT_LT(halves[1]->GetEndPoint().DistanceTo(onEllipse(0)), kResolution);
  const double l0 = halves[0]->ComputeLength(halves[0]->GetLimits());
  const double l1 = halves[1]->ComputeLength(halves[1]->GetLimits());
  // The tolerance is a thousandth of the whole length, as the cut need not fall on the exact
  // middle.
  EXPECT_NEAR(l0, l1, 1e-3 * (l0 + l1)) << "two halves";
  for (QORCurve* half : halves)
    EXPECT_LT(Largest(half, 20,
                      [r](const QORMathPoint& p) {
                        // The second term is the vertical offset from the plane, not the
                        // perpendicular distance. It is larger by the factor sqrt(1.25), about
                        // 1.12, so the check is slightly stricter than the resolution alone.
                        return std::max(std::fabs(std::hypot(p.GetX(), p.GetY()) - r),
                                        std::fabs(p.GetZ() - 0.5 * p.GetX() - 1.0));
                      }),
              kResolution);
  EXPECT_EQ(GetSpecialStatus(curve.Ptr()), QORPartStatus::kCreated);
  QORPartImportedElement::RemoveList(list);
}

// A cylinder through a bicubic B-spline surface whose importer cuts it into 2 x 2 patches: the
// chained curve crosses the seams, lies on both surfaces and passes every guiding point.
TEST_F(QORPartImportedIntersectionCurveTest, CylinderAndSplitSpline_ChainAcrossSeams) {
  if (!NoRoadSetting())
    GTEST_SKIP() << "the modeler road only";
  // Bicubic over [0, 2]^2 with the knot 1 doubled each way (C1 there): x depends on u only and
  // y on v only, both increasing.
  QORFreeFormReferences::Net net{
      {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {}, 6, 6};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      // Six poles at steps of 0.4 run from 0 to 2. They are not placed where x would equal u, so a
      // parameter cannot be read off a coordinate and has to be searched for.
      const double x = 0.4 * i, y = 0.4 * j;
      // Lifts one row and one column of poles by 0.1, and the pole where they cross by 0.2.
      const double raise = (i == 3 ? 0.1 : 0.0) + (j == 3 ? 0.1 : 0.0);
      net.poles.insert(net.poles.end(), {x, y, 0.1 * (x - 1) * (x - 1) + 0.05 * y * y + raise});
    }
  QOR_var<QORExchangeModelBSplineSurface> spline =
      paxdrel_import_test::MakeExchangeBSpline(_model, net);
  const double r = 0.6;
  QOR_var<QORExchangeModelCylinder> cylinder = _model.Make<QORExchangeModelCylinder>();
  ASSERT_TRUE(cylinder->SetCylinder({1, 1, -2}, {0, 0, 1}, {1, 0, 0}, r));
  // The cylinder covers z in [-2, 2], while the pole heights stay between 0 and 0.5. In plan its
  // circle spans 0.4 to 1.6 in x and in y, inside the spline's 0 to 2, so neither support ends
  // before the intersection does.
  ASSERT_TRUE(cylinder->SetRange(0, 0, QOR2PI, 4));

  // The point of the spline above (x, y): each coordinate found by bisection on its parameter.
  auto above = [&spline](double x, double y) {
    // Bisection is valid because x increases with u and y with v. Eighty halvings of an interval
    // of width 2 go beyond the precision of a double, so the search adds no error of note to the
    // comparisons.
    auto solve = [&](double target, bool alongU) {
      double lo = 0.0, hi = 2.0;
      for (int n = 0; n < 80; ++n) {
        const double mid = 0.5 * (lo + hi);
        QORMathPoint p;
        // The parameter not being searched is held at 1; any value in range would do, because it
        // has no effect on the coordinate compared.
        spline->PointAt(alongU ? mid : 1.0, alongU ? 1.0 : mid, p);
        ((alongU ? p.GetX() : p.GetY()) < target ? lo : hi) = mid;
      }
      return 0.5 * (lo + hi);
    };
    QORMathPoint p;
    spline->PointAt(solve(x, true), solve(y, false), p);
    return p;
  };
  std::vector<QORMathPoint> points;
  // Eleven points from angle 0.3 to 5.3, an arc left open since it spans 5 radians, less than a
  // full turn. It crosses x = 1 or y = 1 at about 1.57, 3.14 and 4.71, the places of the seams,
  // and so visits four patches.
  for (int k = 0; k <= 10; ++k) {
    const double angle = 0.3 + 5.0 * k / 10.0;
    points.push_back(above(1 + r * std::cos(angle), 1 + r * std::sin(angle)));
  }
  QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(cylinder.Ptr(), spline.Ptr(), points);
  auto* importer = Importer();
  QORListValQORBaseUnknown_var* list = Import(importer, curve.Ptr());
  ASSERT_NE(list, nullptr);
  const std::vector<QORCurve*> curves = CurvesOf(list);
  ASSERT_EQ(curves.size(), 1u);
  // The component count belongs to the edge curve class, hence the cast before the pieces can be
  // counted.
  auto* chained = dynamic_cast<QOREdgeCurve*>(curves[0]);
  ASSERT_NE(chained, nullptr);
  EXPECT_GE(chained->GetNumberOfComponents(), 3) << "pieces of the patches crossed";
  EXPECT_LT(
      Largest(curves[0], 50,
              [&](const QORMathPoint& p) {
                // The distance to the cylinder is measured in plan, from the axis at (1, 1). The
                // distance to the spline is the height difference at the same x and y, found by
                // searching the surface afresh.
                const double onCylinder = std::fabs(std::hypot(p.GetX() - 1, p.GetY() - 1) - r);
                return std::max(onCylinder, std::fabs(above(p.GetX(), p.GetY()).GetZ() - p.GetZ()));
              }),
      kResolution);
  // The tolerance is ten times the resolution because DistanceToCurve samples: an arc about 3 long
  // over 4000 steps leaves some 0.0008 between neighbours when they are evenly spread.
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_LT(DistanceToCurve(points[i], curves[0]), 10 * kResolution) << "point " << i;
  EXPECT_EQ(GetSpecialStatus(curve.Ptr()), QORPartStatus::kCreated);
  QORPartImportedElement::RemoveList(list);
}

// Counts that cannot guide: status 6, "IntersectioKO", no rescue whatever the settings, null.
TEST_F(QORPartImportedIntersectionCurveTest, UnusableGuideCounts_Status6WithoutRescue) {
  SetLevel(QORPartMessageLevel::kTexts);
  // The values cover too few points, none, a negative count, a fraction, more than the five points
  // present, and the two values that do not compare or convert like ordinary numbers.
  const double counts[] = {1.0,
                           0.0,
                           -3.0,
                           2.5,
                           1e9,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
  for (double count : counts) {
    SCOPED_TRACE(count);
    QOR_var<QORExchangeModelPlane> ground = Ground(), wall = Wall();
    QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(ground.Ptr(), wall.Ptr(), OnXAxis());
    // Replaces the count after valid points were stored, so the count is the one thing wrong with
    // the curve.
    curve->SetHandedCount(count);
    // Without this the second pass would find two KO messages and fail the count of 1.
    _sink->Clear();
    auto* importer = Importer();
    QORListValQORBaseUnknown_var* list = Import(importer, curve.Ptr());
    EXPECT_EQ(list, nullptr);
    // Called even though null is expected, so a list returned by mistake is still freed after the
    // failed expectation.
    QORPartImportedElement::RemoveList(list);
    if (IsSet("QORXGMManagementForIC_NEW"))
      continue; // the XGM road, whose element the points could not fill, fails instead
    EXPECT_EQ(GetSpecialStatus(curve.Ptr()), QORPartStatus::kInvalid);
    EXPECT_EQ(Count(kKeyKO), 1);
    EXPECT_FALSE(HasText(_sink->Texts(), "[7907]")) << "no rescue";
  }
}

// With QORDXRetrieveGeomKO a failed intersection keeps the supports' patches (13, 14) and the
// two end points (12) for the KO road.
TEST_F(QORPartImportedIntersectionCurveTest, RetrieveGeomKO_KeepsPatchesAndEndPoints) {
  if (!NoRoadSetting())
    GTEST_SKIP() << "the modeler road only";
  // The variable holds for this scope and must be in place before the importer is made and run.
  ScopedEnvironment retrieve({{"QORDXRetrieveGeomKO", "1"}});
  QOR_var<QORExchangeModelPlane> ground = Ground();
  // z = 1: parallel to the ground.
  QOR_var<QORExchangeModelPlane> ceiling = Plane({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, -1, -3, 7, 3);
  QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(ground.Ptr(), ceiling.Ptr(), OnXAxis());
  auto* importer = Importer();
  QORListValQORBaseUnknown_var* list = Import(importer, curve.Ptr());
  // No road result may come back either as null or as an empty list; both count as a failure to
  // intersect.
  EXPECT_TRUE(list == nullptr || list->Size() == 0);
  QORPartImportedElement::RemoveList(list);
  EXPECT_EQ(Count(kKeyKO), 1);
  EXPECT_EQ(GetSpecialStatus(curve.Ptr()), 0) << "a failed road records no status";
  ASSERT_NE(importer->GetGeometryKO(), nullptr);
  const QORRawCollint& types = importer->GetGeometryKOTypes();
  // The codes run parallel to the kept elements: code i describes element i, so the sizes must
  // agree before any code is read.
  ASSERT_EQ(types.Size(), importer->GetGeometryKO()->Size());
  std::vector<int> codes;
  for (int i = 1; i <= types.Size(); ++i)
    codes.push_back(types[i]);
  // At least one patch from each of the two supports and the two end points make 4.
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes.front(), QORPartImportedIntersectionCurve::kKOSupport1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), QORPartImportedIntersectionCurve::kKOEndPoint),
            2);
  // Ground and ceiling have the same range, so they are expected to give the same number of
  // patches.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), QORPartImportedIntersectionCurve::kKOSupport2),
            std::count(codes.begin(), codes.end(), QORPartImportedIntersectionCurve::kKOSupport1));
  QORBaseUnknown_var input(curve.Ptr());
  // No expectation follows: the call has to come back with the kept geometry still in place.
  importer->RetrieveGeometry(_document->engine, input);
}

// The blend-boundary tests on XGM elements filled directly, and the blend index reaching the
// modeler's operator: told to walk a boundary of the wall that does not lie on the ground, the
// road finds nothing.
TEST_F(QORPartImportedIntersectionCurveTest, BlendBound_DetectedAndToldToTheOperator) {
  if (!NoRoadSetting())
    GTEST_SKIP() << "the modeler road only";
  SetLevel(QORPartMessageLevel::kTexts);
  // The elements are made directly in the store, under numbers distinct within this test, so the
  // blend test can run without an exchange model behind it.
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  ASSERT_NE(store, nullptr);
  QORXGMElement_var support1, support2, other, blendElement, spine;
  ASSERT_EQ(store->CreateOneXGMPlane(901, support1), S_OK);
  ASSERT_EQ(store->CreateOneXGMPlane(902, support2), S_OK);
  ASSERT_EQ(store->CreateOneXGMPlane(903, other), S_OK);
  ASSERT_EQ(store->CreateOneXGMLine(904, spine), S_OK);
  ASSERT_EQ(spine.CastTo<QORXGMLine>()->SetLine({0, 0, 0}, {1, 0, 0}, {1, 0, 1}), S_OK);
  ASSERT_EQ(store->CreateOneXGMBlendSurface(905, blendElement), S_OK);
  auto* blend = blendElement.CastTo<QORXGMBlendSurface>();
  // Planes 901 and 902 become the blend's supports; 903 stays apart and serves as the surface that
  // must not be recognised.
  ASSERT_EQ(blend->SetSupportsAndSpine(spine.CastTo<QORXGMCurve>(),
                                       support1.CastTo<QORXGMSurface>(),
                                       support2.CastTo<QORXGMSurface>()),
            S_OK);
  const QORXGMSurface_var blendSurface(blend), s2(support2.CastTo<QORXGMSurface>()),
      s3(other.CastTo<QORXGMSurface>());
  // Held by its first reference and not by the fixture, so it is released by hand below. The
  // checks in between use EXPECT, which does not leave the test before that release.
  auto* probe = new BlendProbe;
  short index = 0;
  EXPECT_EQ(probe->DetectBlendBoundCase(blendSurface, s2, index), S_OK);
  EXPECT_EQ(index, 1);
  // Reset so that the value checked next can come only from the call. The index is the position of
  // the blend among the arguments: 1 when it is first, 2 when it is second.
  index = 0;
  EXPECT_EQ(probe->DetectBlendBoundCase(s2, blendSurface, index), S_OK);
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(HasText(_sink->Texts(), "[7959] - IntCurve - Blend Bound Case detected"));
  EXPECT_NE(probe->DetectBlendBoundCase(blendSurface, s3, index), S_OK) << "not a support";
  // An empty handle must give exactly E_FAIL, while the surface that is no support above may give
  // any answer but S_OK.
  EXPECT_EQ(probe->DetectBlendBoundCase(QORXGMSurface_var(), s3, index), E_FAIL);
  probe->Release();

  // The wall over z in [-3, 3]: its boundaries do not lie on the ground.
  QOR_var<QORExchangeModelPlane> ground = Ground(), wall = Wall();
  QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(ground.Ptr(), wall.Ptr(), OnXAxis());
  auto* importer = Importer();
  QORXGMElement_var xgm;
  QORPartInterface* engine = _document->engine;
  // The element is asked for before the import, so the index written on it is already there when
  // the importer reaches the same element.
  ASSERT_EQ(importer->GetXGMElement(QORBaseUnknown_var(curve.Ptr()), engine, xgm), S_OK);
  // 2 names the second surface, the wall. Its boundaries are at x = -1, x = 7, z = -3 and z = 3,
  // and none of them runs along z = 0.
  ASSERT_EQ(dynamic_cast<QORXGMIntersectionCurve*>(xgm.Ptr())->SetBlendBoundIndex(2), S_OK);
  QORListValQORBaseUnknown_var* list = Import(importer, curve.Ptr());
  EXPECT_TRUE(list == nullptr || list->Size() == 0);
  EXPECT_EQ(Count(kKeyKO), 1);
  QORPartImportedElement::RemoveList(list);
}

// QORXGMManagementForIC_NEW: the XGM road makes the curves and the modeler road is not run.
TEST_F(QORPartImportedIntersectionCurveTest, ManagementNew_XGMRoadInstead) {
  if (!IsSet("QORXGMManagementForIC_NEW"))
    GTEST_SKIP() << "with QORXGMManagementForIC_NEW";
  SetLevel(QORPartMessageLevel::kTexts);
  QOR_var<QORExchangeModelPlane> ground = Ground(), wall = Wall();
  // The same supports and points as in the test of the two planes, so the ends must agree with it;
  // the messages are what tell the two roads apart.
  QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(ground.Ptr(), wall.Ptr(), OnXAxis());
  QORListValQORBaseUnknown_var* list = Import(Importer(), curve.Ptr());
  ASSERT_NE(list, nullptr);
  const std::vector<QORCurve*> curves = CurvesOf(list);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_LT(curves[0]->GetStartPoint().DistanceTo({0.5, 0, 0}), kResolution);
  EXPECT_LT(curves[0]->GetEndPoint().DistanceTo({5, 0, 0}), kResolution);
  EXPECT_EQ(GetSpecialStatus(curve.Ptr()), QORPartStatus::kCreated);
  EXPECT_TRUE(HasText(_sink->Texts(), "[7957] - XGM IntCurve - Nb of created curves = 1"));
  EXPECT_EQ(Count("QORPartImportedIntersectionCurve.Info.IntersectionProcess"), 0)
      << "the modeler road is not run";
  QORPartImportedElement::RemoveList(list);
}

// QORXGMManagementForIC_RATTRAP: the ground's patch does not reach the points, so the modeler
// road fails; the XGM element (whose plane is unbounded) is filled and rescues it.
TEST_F(QORPartImportedIntersectionCurveTest, ManagementRattrap_XGMRescuesAFailedModelerRoad) {
  if (!IsSet("QORXGMManagementForIC_RATTRAP"))
    GTEST_SKIP() << "with QORXGMManagementForIC_RATTRAP";
  SetLevel(QORPartMessageLevel::kTexts);
  // This patch covers x from 10 to 12, while the guiding points end at 5 and the wall at 7, so the
  // bounded patches have nothing in common.
  QOR_var<QORExchangeModelPlane> ground = Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 10, -3, 12, 3);
  QOR_var<QORExchangeModelPlane> wall = Wall();
  QOR_var<QORExchangeModelIntersectionCurve> curve = Curve(ground.Ptr(), wall.Ptr(), OnXAxis());
  QORListValQORBaseUnknown_var* list = Import(Importer(), curve.Ptr());
  ASSERT_NE(list, nullptr);
  // The message of the failed first road remains although the rescue succeeds, whereas the status
  // below is that of the final result.
  EXPECT_EQ(Count(kKeyKO), 1);
  const std::vector<std::string> texts = _sink->Texts();
  EXPECT_TRUE(HasText(texts, "[7907] - XGM IntCurve Rattrap - Trying XGM method to create the "
                             "Int Curve "));
  EXPECT_TRUE(HasText(texts, "[7957] - XGM IntCurve Rattrap - Nb of created curves = 1"));
  ASSERT_EQ(list->Size(), 1);
  EXPECT_EQ(GetSpecialStatus(curve.Ptr()), QORPartStatus::kCreated);
  QORPartImportedElement::RemoveList(list);
}

// QORXGMParametersOnIC with the older initialisation: the XGM curve is initialised with the
// points' parameters, and the curve it makes has each point at its parameter.
TEST_F(QORPartImportedIntersectionCurveTest, ParametersOnIC_CurveTakesThePointsParameters) {
  if (!IsSet("QORXGMParametersOnIC") || !IsSet("QORXGMInitializeOldParam"))
    GTEST_SKIP() << "with QORXGMParametersOnIC and QORXGMInitializeOldParam";
  SetLevel(QORPartMessageLevel::kTexts);
  QOR_var<QORExchangeModelPlane> ground = Ground(), wall = Wall();
  QOR_var<QORExchangeModelIntersectionCurve> curve =
      _model.Make<QORExchangeModelIntersectionCurve>();
  curve->SetSurfaces(ground.Ptr(), wall.Ptr());
  const std::vector<QORMathPoint> points = OnXAxis();
  // Each parameter is twice the point's x: 0.5 gives 1, 1.5 gives 3 and 5 gives 10. A curve
  // parametrised by length from 0 would have 0, 1, 2, 3 and 4.5 instead, so the parameters are
  // seen to come from the input.
  const std::vector<double> parameters = {1, 3, 5, 7, 10};
  ASSERT_TRUE(curve->SetPoints(points, parameters));
  auto* importer = Importer();
  QORXGMElement_var xgm;
  QORPartInterface* engine = _document->engine;
  ASSERT_EQ(importer->GetXGMElement(QORBaseUnknown_var(curve.Ptr()), engine, xgm), S_OK);
  EXPECT_TRUE(HasText(_sink->Texts(), "[7901] - XGM IntCurve - Initialize with Parameters"));
  auto* xgmCurve = dynamic_cast<QORXGMIntersectionCurve*>(xgm.Ptr());
  ASSERT_NE(xgmCurve, nullptr);
  QORCurve* made = nullptr;
  // Asks the element itself for the curve, without the importer's road in between; success is
  // asserted because the pointer is used right after.
  ASSERT_EQ(xgmCurve->CreateCurve(_document->engine->GetGeometricContainer(), made), S_OK);
  // The tolerance grows with the parameter, from 1e-9 at the first point to 1e-8 at the last,
  // where the parameter is 10.
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_LT(made->EvalPoint(parameters[i]).DistanceTo(points[i]), 1e-9 * parameters[i])
        << "point " << i;
}
