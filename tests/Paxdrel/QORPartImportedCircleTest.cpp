// The circle importer: arcs by parameters and by end points, whole circles and their halves, the
// angle tolerance, the element opposed to its geometry, its failures and the XGM circle.
#include "QORPartImportedCircle.h"

#include "QORCircle.h"
#include "QORCurve.h"
#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCircle.h"
#include "QORIExchangeCurve.h"
#include "QORMassProperties1D.h"
#include "QORMathConstants.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORTie.h"
#include "QORXGMCircle.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An exchange circle about the z axis through the origin, C(t) = R (cos t X + sin t Y) with X the
// reference and Y = Z ^ X, reporting exactly the extents and end points it is given, as a
// translator does.
class QORTestCircle : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestCircle)
public:
  // Gives centre, normal and radius but no direction in the plane, so a caller that needs the
  // point of parameter 0 has to get it through GetPointAtParam. The normal is (0, 0, 1) for i = 2
  // and zero elsewhere.
  HRESULT GetCircleData(double* centre, double* normal, double* r) {
    for (int i = 0; i < 3; ++i) {
      centre[i] = 0.0;
      normal[i] = i == 2 ? 1.0 : 0.0;
    }
    *r = radius;
    return S_OK;
  }
  // Points are packed as x, y, z triples, point k at indices 3k to 3k + 2, so the caller's array
  // must hold 3 * count doubles.
  HRESULT GetPointAtParam(int count, const double* params, double* points) {
    for (int k = 0; k < count; ++k) {
      const QORMathPoint p = At(params[k]);
      points[3 * k] = p.GetX();
      points[3 * k + 1] = p.GetY();
      points[3 * k + 2] = p.GetZ();
    }
    return S_OK;
  }
  // Fails and leaves both outputs untouched when the test set no end points. The points are handed
  // over as given, without a check that they lie on the circle.
  HRESULT GetEndPoints(double* start, double* end) {
    if (!ends)
      return E_FAIL;
    const QORMathPoint points[2] = {ends->first, ends->second};
    double* out[2] = {start, end};
    for (int k = 0; k < 2; ++k) {
      out[k][0] = points[k].GetX();
      out[k][1] = points[k].GetY();
      out[k][2] = points[k].GetZ();
    }
    return S_OK;
  }
  // With no extents set this fails before writing anything, which is how a test drives the
  // importer to the end points or to no limits at all.
  HRESULT GetParamExtents(double* start, double* end) {
    if (!extents)
      return E_NOINTERFACE;
    *start = extents->first;
    *end = extents->second;
    return S_OK;
  }
  // Not supported, so the importer's results in these tests cannot rest on a parameter read back
  // from a point.
  HRESULT GetParamAtPoint(int, const double*, double*) { return E_NOTIMPL; }
  HRESULT GetCurveType(IID* type) {
    *type = IID_QORIExchangeCircle;
    return S_OK;
  }

  // The tests also use this to compute expected points, so the input and the expectations share
  // one parametrization. With radius 2 and reference x, At(pi/2) is (0, 2, 0); with reference y
  // the second axis is -x and At(0) is (0, 2, 0). Any t is accepted, negative or beyond a turn.
  QORMathPoint At(double t) const {
    const QORMathVector y = QORMathVector(0, 0, 1) ^ reference;
    return QORMathPoint(0, 0, 0) + radius * (std::cos(t) * reference + std::sin(t) * y);
  }

  double radius = 2.0;
  // Must stay a unit vector perpendicular to z, otherwise At no longer runs on a circle of the
  // given radius.
  QORMathVector reference{1, 0, 0};
  // Start and end parameter in radians, in the order reported; the end may be below the start.
  // Empty makes GetParamExtents fail.
  std::optional<std::pair<double, double>> extents;
  // Start and end point, independent of extents. Empty makes GetEndPoints fail.
  std::optional<std::pair<QORMathPoint, QORMathPoint>> ends;
};

// The same circle answering only QORIExchangeCircle: no limits to read at all.
class QORTestBareCircle : public QORTestCircle {
  QOR_DECLARE_CLASS(QORTestBareCircle)
};

// The tie macros define the CreateTIE functions whose addresses RegisterTestCircles puts into the
// dictionary, so another interface on a test circle needs a line in both places.
QOR_IMPLEMENT_CLASS(QORTestCircle, QORClassPlain, QORBaseUnknown, QORNullLateType, "PaxdrelTests")
QOR_IMPLEMENT_CLASS(QORTestBareCircle, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeCircle, QORTestCircle, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCurve, QORTestCircle, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCircle, QORTestBareCircle, QORClassTieReused)

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

// The fixture's constructor calls this for each test, but the static local runs the lambda once
// per process, so the dictionary entries are not added again. The cast to void keeps the otherwise
// unread variable from raising a warning.
void RegisterTestCircles() {
  static const bool registered = [] {
    QORFillDictionary(QORTestCircle::MetaObject(), QORIExchangeCircle::MetaObject(),
                      &CreateTIEQORIExchangeCircleQORTestCircle, nullptr, 1);
    QORFillDictionary(QORTestCircle::MetaObject(), QORIExchangeCurve::MetaObject(),
                      &CreateTIEQORIExchangeCurveQORTestCircle, nullptr, 1);
    // The bare circle gets no entry of its own for QORIExchangeCurve; NotACurve_IsTheWholeCircle
    // depends on that.
    QORFillDictionary(QORTestBareCircle::MetaObject(), QORIExchangeCircle::MetaObject(),
                      &CreateTIEQORIExchangeCircleQORTestBareCircle, nullptr, 1);
    return true;
  }();
  (void)registered;
}

// Plain values rather than curve pointers, so that assertions can run after Import has given the
// importer's list to RemoveList.
struct Made {
  QORMathPoint start, middle, end;
  double length = 0.0;
};

class QORPartImportedCircleTest : public ImportTest {
protected:
  QORPartImportedCircleTest() { RegisterTestCircles(); }

  // What a fresh importer, set up by prepare, makes for input: each curve's ends, middle and
  // length; nullopt for a null list.
  template <class Prepare>
  std::optional<std::vector<Made>> Import(QORBaseUnknown* input, Prepare prepare,
                                          unsigned char* closed = nullptr) {
    // ElementHandle sets the pointer, which is dereferenced right below; the handle stays in scope
    // for as long as the importer is used.
    QORPartImportedCircle* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    // Options such as SplitIfClosed or SetOpposedToGeometry have to be set before the creation
    // call that reads them.
    prepare(*importer);
    QORBaseUnknown_var element(input);
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(element, _document->engine);
    // Read before the null check, so the closed flag is reported for a failed import too.
    if (closed)
      *closed = importer->_IsClosed;
    // A null list gives nullopt, while an empty list would give an empty vector; the failure tests
    // rely on the difference.
    if (!list)
      return std::nullopt;
    std::vector<Made> made;
    // The list counts from 1.
    for (int i = 1; i <= list->Size(); ++i) {
      auto* circle = dynamic_cast<QORCircle*>((*list)[i].Ptr());
      EXPECT_NE(circle, nullptr);
      // A result that is not a circle fails the test but is skipped here, so the vector can be
      // shorter than the list.
      if (!circle)
        continue;
      const QORCrvLimits limits = circle->GetLimits();
      auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, circle));
      made.push_back({circle->GetStartPoint(),
                      circle->EvalPoint(0.5 * (limits.GetLowParam() + limits.GetHighParam())),
                      circle->GetEndPoint(), length->GetLength()});
    }
    QORPartImportedElement::RemoveList(list);
    return made;
  }
  // Imports with the importer's default settings.
  std::optional<std::vector<Made>> Import(QORBaseUnknown* input, unsigned char* closed = nullptr) {
    return Import(
        input, [](QORPartImportedCircle&) {}, closed);
  }

  QOR_var<QORTestCircle> Circle(std::optional<std::pair<double, double>> extents) {
    auto circle = QOR_var<QORTestCircle>::Adopt(new QORTestCircle);
    circle->extents = extents;
    return circle;
  }
  // rfind with position 0 can match only at the start, so this is a prefix test and the values
  // that follow in the trace text stay free.
  bool HasText(const std::string& prefix) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(prefix, 0) == 0)
        return true;
    return false;
  }
};

// The tolerance is an absolute distance and the comparison is strict; the point found is printed
// on failure.
void ExpectNear(const QORMathPoint& actual, const QORMathPoint& expected, double tolerance = 1e-6) {
  EXPECT_LT(actual.DistanceTo(expected), tolerance)
      << "(" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ")";
}

// Equal to the default radius of QORTestCircle. Expected lengths use it for circles whose radius
// is left alone, so the two must change together.
constexpr double kR = 2.0;

// Arcs by parameters: the created angles are the exchange parameters.
TEST_F(QORPartImportedCircleTest, Extents_GiveTheArcOfThoseAngles) {
  // The first three numbers are the input, startAngle and length the expected arc.
  struct Row {
    const char* name;
    double s, e;
    double radius;
    double startAngle, length;
  };
  // In the third row, 5 to 1 runs on through the full turn: 2 pi - 4 is about 2.283 radians, or
  // 4.566 at radius 2. In the last row the start point decides: 5e-7 radians at radius 1000 is
  // 5e-4, far above the 1e-6 of ExpectNear, whereas the length check allows about 3e-3 and would
  // accept either start.
  const std::vector<Row> rows = {
      {"a full turn given as an arc", 0.0, QOR2PI, kR, 0.0, 2 * QOR2PI},
      {"start within the angle tolerance of a turn", QOR2PI + 1e-15, 3 * QORPI, kR, 0.0, 2 * QORPI},
      {"reported decreasing", 5.0, 1.0, kR, 5.0, kR * (QOR2PI - 4.0)},
      // With r = 1 the angle tolerance is the resolution: 0.005 short of a turn stays an arc.
      {"radius 1, start 0.005 short of a turn", QOR2PI - 0.005, 3 * QORPI, 1.0, QOR2PI - 0.005,
       QORPI + 0.005},
      // With r = 1000 it is 10^-6: 5 10^-7 short of a turn is the turn.
      {"radius 1000, start 5e-7 short of a turn", QOR2PI - 5e-7, 3 * QORPI, 1000.0, 0.0,
       1000.0 * QORPI},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QOR_var<QORTestCircle> circle = Circle(std::pair{row.s, row.e});
    circle->radius = row.radius;
    // Neither 0 nor 1, so the check for 0 below also proves that the flag was written.
    unsigned char closed = 9;
    // Splitting is requested on purpose: even the full turn from 0 to 2 pi must come back as one
    // curve, because its extents differ.
    const auto made = Import(
        circle.Ptr(), [](QORPartImportedCircle& importer) { importer.SplitIfClosed(); }, &closed);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 1u) << "an arc is never split";
    ExpectNear(made->front().start, circle->At(row.startAngle));
    // Relative, because the radii run from 1 to 1000.
    EXPECT_NEAR(made->front().length, row.length, 1e-6 * row.length);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(GetSpecialStatus(circle.Ptr()), QORPartStatus::kCreated);
    RemoveResults();
  }
}

// Equal extents mean a whole turn and not an empty arc: 4 pi at radius 2. The halves start at
// parameter 0, the point (2, 0, 0), and not at the reported parameter 1; each is 2 pi long.
TEST_F(QORPartImportedCircleTest, EqualExtents_GiveTheWholeCircle_SplitOnRequest) {
  QOR_var<QORTestCircle> circle = Circle(std::pair{1.0, 1.0});
  unsigned char closed = 0;
  auto made = Import(circle.Ptr(), &closed);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 1u);
  EXPECT_NEAR(made->front().length, 2 * QOR2PI, 1e-9);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(HasText("[7403] - Circle - Is Closed"));
  EXPECT_EQ(GetSpecialStatus(circle.Ptr()), QORPartStatus::kCreated);

  made = Import(circle.Ptr(), [](QORPartImportedCircle& importer) { importer.SplitIfClosed(); });
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 2u);
  ExpectNear((*made)[0].start, QORMathPoint(2, 0, 0));
  ExpectNear((*made)[0].middle, QORMathPoint(0, 2, 0));
  ExpectNear((*made)[0].end, QORMathPoint(-2, 0, 0));
  ExpectNear((*made)[1].end, QORMathPoint(2, 0, 0));
  EXPECT_NEAR((*made)[0].length, QOR2PI, 1e-9);
  EXPECT_NEAR((*made)[1].length, QOR2PI, 1e-9);
}

// Opposed to its geometry, the arc of [1, 2] is the same arc run from C(2) to C(1).
TEST_F(QORPartImportedCircleTest, Opposed_RunsTheSameArcTheOtherWay) {
  QOR_var<QORTestCircle> circle = Circle(std::pair{1.0, 2.0});
  const auto made = Import(
      circle.Ptr(), [](QORPartImportedCircle& importer) { importer.SetOpposedToGeometry(); });
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 1u);
  ExpectNear(made->front().start, circle->At(2.0));
  ExpectNear(made->front().end, circle->At(1.0));
  // Swapped ends alone would also fit the rest of the circle, run from C(2) on through C(0) to
  // C(1). The middle point and the length of 2, against about 10.57, rule that out.
  ExpectNear(made->front().middle, circle->At(1.5));
  EXPECT_NEAR(made->front().length, 2.0, 1e-9);
}

// End points 10^-4 apart close the circle unless the curve is one edge of a loop of several.
TEST_F(QORPartImportedCircleTest, NearlyClosedEndPoints_GiveTheWholeCircleExceptInALoop) {
  QOR_var<QORTestCircle> circle = Circle(std::nullopt);
  // The gap is 2 * 5e-5 = 1e-4. Taken as an arc from 0 round to -5e-5, the curve is 4 pi - 1e-4
  // long, and the tolerance of 1e-9 below separates this from the whole circle.
  circle->ends = std::pair{circle->At(0.0), circle->At(-5e-5)};
  for (int mode : {QORPartImportedCurve::kIndependentCurve, QORPartImportedCurve::kEdgeOfLoop,
                   QORPartImportedCurve::kSingleEdgeOfLoop}) {
    SCOPED_TRACE(mode);
    const auto made = Import(
        circle.Ptr(), [mode](QORPartImportedCircle& importer) { importer.SetEdgeOfFace(mode); });
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 1u);
    const double expected =
        mode == QORPartImportedCurve::kEdgeOfLoop ? 2 * QOR2PI - 1e-4 : 2 * QOR2PI;
    EXPECT_NEAR(made->front().length, expected, 1e-9);
  }
}

// The arc follows the normal's sense of rotation from the first point to the second, so 5 to 1
// passes parameter 0 and covers 2 pi - 4 radians, the same arc as for decreasing extents.
TEST_F(QORPartImportedCircleTest, EndPoints_GiveTheArcFromStartToEnd) {
  QOR_var<QORTestCircle> circle = Circle(std::nullopt);
  circle->ends = std::pair{circle->At(5.0), circle->At(1.0)};
  const auto made = Import(circle.Ptr());
  ASSERT_TRUE(made);
  ExpectNear(made->front().start, circle->At(5.0));
  ExpectNear(made->front().end, circle->At(1.0));
  EXPECT_NEAR(made->front().length, kR * (QOR2PI - 4.0), 1e-9);
  EXPECT_TRUE(HasText("[7604] -- Circle -- Start Point :  "));
}

TEST_F(QORPartImportedCircleTest, DegenerateArc_IsRecordedWithoutACircle) {
  QOR_var<QORTestCircle> circle = Circle(std::nullopt);
  // Opposite points on a radius of 0.001: the ends are 0.002 apart and the half turn is about
  // 0.00314 long.
  circle->radius = 0.001;
  circle->ends = std::pair{QORMathPoint(0.001, 0, 0), QORMathPoint(-0.001, 0, 0)};
  // Taken before the import, so that the comparison at the end shows the container gained no root.
  const int roots = _document->engine->Container()->GetRootCount();
  EXPECT_FALSE(Import(circle.Ptr()));
  EXPECT_EQ(GetSpecialStatus(circle.Ptr()), QORPartStatus::kDegenerate);
  EXPECT_EQ(_document->engine->Container()->GetRootCount(), roots);
}

// Without any limit the halves split where the plane's own first direction points (here the
// x axis), not at the point of parameter 0 (on the y axis).
TEST_F(QORPartImportedCircleTest, NoLimits_SplitsAtThePlanesOwnDirection) {
  QOR_var<QORTestCircle> circle = Circle(std::nullopt);
  circle->reference = QORMathVector(0, 1, 0);
  unsigned char closed = 0;
  const auto made = Import(
      circle.Ptr(), [](QORPartImportedCircle& importer) { importer.SplitIfClosed(); }, &closed);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 2u);
  ExpectNear((*made)[0].start, QORMathPoint(2, 0, 0));
  ExpectNear((*made)[0].end, QORMathPoint(-2, 0, 0));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(HasText("[7607] -- Circle -- No result for GetEndPoints "));

  // The same input without splitting starts elsewhere, so the start of a whole circle does not
  // predict where its halves meet.
  const auto whole = Import(circle.Ptr());
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->size(), 1u);
  ExpectNear(whole->front().start, QORMathPoint(0, 2, 0)); // the whole circle starts at P0
}

// An input that is no exchange curve reads as the extents 0 and 0: the whole circle, from P0.
TEST_F(QORPartImportedCircleTest, NotACurve_IsTheWholeCircle) {
  // Same geometry as in NoLimits_SplitsAtThePlanesOwnDirection, but here the halves start at
  // parameter 0, the point (0, 2, 0), because extents of 0 and 0 count as limits that were read.
  auto bare = QOR_var<QORTestBareCircle>::Adopt(new QORTestBareCircle);
  bare->reference = QORMathVector(0, 1, 0);
  const auto made =
      Import(bare.Ptr(), [](QORPartImportedCircle& importer) { importer.SplitIfClosed(); });
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 2u);
  ExpectNear((*made)[0].start, QORMathPoint(0, 2, 0));
  EXPECT_NEAR((*made)[0].length + (*made)[1].length, 2 * QOR2PI, 1e-9);
}

TEST_F(QORPartImportedCircleTest, NoContainer_RecordsAFailure) {
  QOR_var<QORTestCircle> circle = Circle(std::pair{0.0, 1.0});
  // The extents are valid, so the dropped container is what makes this import fail.
  _document->engine->DropContainer();
  EXPECT_FALSE(Import(circle.Ptr()));
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
  EXPECT_EQ(GetSpecialStatus(circle.Ptr()), QORPartStatus::kDegenerate);

  // Import passes the document's engine, so the null engine needs a direct call; it must give a
  // null list.
  QORPartImportedCircle* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(circle.Ptr());
  EXPECT_EQ(importer->CreateInBrastin(input, nullptr), nullptr);
}

// A circle the modeler refuses (radius not above the resolution) fails with the circle error,
// and nothing it made stays in the container.
TEST_F(QORPartImportedCircleTest, RefusedCircle_FailsAndLeavesNothing) {
  // Equal extents with splitting ask for two halves, so the root count also covers anything made
  // on the way to them.
  QOR_var<QORTestCircle> circle = Circle(std::pair{1.0, 1.0});
  circle->radius = 0.0005;
  const int roots = _document->engine->Container()->GetRootCount();
  EXPECT_FALSE(
      Import(circle.Ptr(), [](QORPartImportedCircle& importer) { importer.SplitIfClosed(); }));
  EXPECT_EQ(GetSpecialStatus(circle.Ptr()), QORPartStatus::kDegenerate);
  EXPECT_EQ(_document->engine->Container()->GetRootCount(), roots);
}

// The XGM circle: the arc from P1 to P2 about the normal, of more than half a turn when it is,
// filled once.
TEST_F(QORPartImportedCircleTest, XGMCircle_IsTheArcBetweenTheEndPoints) {
  struct Row {
    const char* name;
    double to;
  };
  // The first row is 3 pi long at radius 2, while the shorter way between the same ends would be
  // pi. The second is 0.01 long and must stay a short arc instead of being closed to a whole
  // circle.
  const std::vector<Row> rows = {{"three quarters of a turn", 1.5 * QORPI},
                                 {"end points 0.01 apart", 0.005}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QOR_var<QORExchangeModelCircle> circle = _model.Make<QORExchangeModelCircle>();
    ASSERT_TRUE(circle->SetCircle(QORMathPoint(1, 0, 0), QORMathVector(0, 0, 1),
                                  QORMathVector(0, 1, 0), kR));
    ASSERT_TRUE(circle->SetRange(0.0, row.to));
    QORMathPoint p1, p2;
    ASSERT_TRUE(circle->PointAt(0.0, p1));
    ASSERT_TRUE(circle->PointAt(row.to, p2));
    QORBaseUnknown_var input(circle.Ptr());
    QORPartImportedCircle* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORPartInterface* engine = _document->engine;
    QORXGMElement_var element;
    // A second request for the same input must return the same element, not a new one.
    QORXGMElement_var again;
    ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
    ASSERT_EQ(importer->GetXGMElement(input, engine, again), S_OK);
    EXPECT_EQ(element.Ptr(), again.Ptr());
    auto* xgm = element.CastTo<QORXGMCircle>();
    ASSERT_NE(xgm, nullptr);
    QORCurve* curve = nullptr;
    ASSERT_EQ(xgm->CreateCurve(_document->engine->Container(), curve), S_OK);
    auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, curve));
    EXPECT_NEAR(length->GetLength(), kR * row.to, 1e-9);
    ExpectNear(curve->GetStartPoint(), p1);
    ExpectNear(curve->GetEndPoint(), p2);
    // CreateCurve made the curve in the document's container, so it is taken out again, after its
    // length and ends have been read.
    _document->engine->Container()->Remove(curve);
  }
  // A line is no circle, so the request must fail with E_FAIL.
  QORBaseUnknown_var notACircle = LineInput();
  QORPartImportedCircle* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var none;
  EXPECT_EQ(importer->GetXGMElement(notACircle, engine, none), E_FAIL);
  // The manager is a shared instance, so it is deleted to keep this test's elements from reaching
  // later tests.
  QORXGMElementsManager::DeleteInstance();
}

} // namespace
