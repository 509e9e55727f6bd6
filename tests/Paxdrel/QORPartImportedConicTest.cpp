// The hyperbola and parabola importers: arcs by extents and by end points made as 3D curves on
// the exchange model's own points, the angle check of a hyperbola whose axes cannot be read, the
// segment kept when the modeler raises, the limits and containers they refuse, and bad values.
#include "QORPartImportedHyperbola.h"

#include "QORCurve.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeModelHyperbola.h"
#include "QORExchangeModelParabola.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeHyperbola.h"
#include "QORIExchangeParabola.h"
#include "QORLine.h"
#include "QORPCurve.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartError.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedParabola.h"
#include "QORPartNames.h"
#include "QORTie.h"
#include "QORTraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// An exchange conic answering exactly what it is given, as a faulty translator may: the axes or
// data of a hyperbola, the data of a parabola, and its limits.
class QORTestConic : public paxdrel_test::QORTestProperty {
  QOR_DECLARE_CLASS(QORTestConic)
public:
  HRESULT GetHyperbolaAxes(double* o, double* n, double* t, double* a, double* b) {
    if (!axesAnswer)
      return E_FAIL;
    Copy(o, n, t);
    *a = first;
    *b = second;
    return S_OK;
  }
  HRESULT GetHyperbolaData(double* o, double* n, double* t, double* a, double* b) {
    if (!dataAnswer)
      return E_FAIL;
    Copy(o, n, t);
    if (a)
      *a = first;
    if (b)
      *b = second;
    return S_OK;
  }
  HRESULT GetParabolaData(double* o, double* n, double* t) {
    Copy(o, n, t);
    return S_OK;
  }
  HRESULT GetEndPoints(double* start, double* end) {
    if (!hasEndPoints)
      return E_FAIL;
    for (int i = 0; i < 3; ++i) {
      start[i] = ps[i];
      end[i] = pe[i];
    }
    return S_OK;
  }
  HRESULT GetParamExtents(double* start, double* end) {
    if (!hasExtents)
      return E_NOINTERFACE;
    *start = s;
    *end = e;
    return S_OK;
  }
  HRESULT GetParamAtPoint(int, const double*, double*) { return E_NOTIMPL; }
  HRESULT GetCurveType(IID* type) {
    *type = QORIExchangeHyperbola::ClassId();
    return S_OK;
  }

  bool axesAnswer = true, dataAnswer = true, hasEndPoints = false, hasExtents = true;
  double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, axis[3] = {1, 0, 0};
  double first = 2.0, second = 1.0;
  double ps[3] = {0, 0, 0}, pe[3] = {0, 0, 0};
  double s = -1.0, e = 1.0;

private:
  void Copy(double* o, double* n, double* t) const {
    for (int i = 0; i < 3; ++i) {
      o[i] = origin[i];
      n[i] = normal[i];
      t[i] = axis[i];
    }
  }
};

QOR_IMPLEMENT_CLASS(QORTestConic, QORClassPlain, paxdrel_test::QORTestProperty, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeHyperbola, QORTestConic, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeParabola, QORTestConic, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCurve, QORTestConic, QORClassTieReused)

// A hyperbola importer whose p-curve to 3D curve step raises, as the modeler may.
class QORTestRaisingHyperbolaImporter : public QORPartImportedHyperbola {
protected:
  QORCurve* Make3DCurve(QORPCurve*) override {
    (new QORError(0, "PaxdrelTests", "the p-hyperbola is refused"))->Throw("QORTestConic", 1);
  }
};

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kResolution = 0.001;

void RegisterTestConic() {
  static const bool registered = [] {
    paxdrel_test::RegisterTestProperties();
    QORFillDictionary(QORTestConic::MetaObject(), QORIExchangeHyperbola::MetaObject(),
                      &CreateTIEQORIExchangeHyperbolaQORTestConic, nullptr, 1);
    QORFillDictionary(QORTestConic::MetaObject(), QORIExchangeParabola::MetaObject(),
                      &CreateTIEQORIExchangeParabolaQORTestConic, nullptr, 1);
    QORFillDictionary(QORTestConic::MetaObject(), QORIExchangeCurve::MetaObject(),
                      &CreateTIEQORIExchangeCurveQORTestConic, nullptr, 1);
    return true;
  }();
  (void)registered;
}

QORBaseUnknown_var Adopt(QORTestConic* conic) {
  RegisterTestConic();
  QORBaseUnknown_var handle(static_cast<QORBaseUnknown*>(conic));
  conic->Release();
  return handle;
}

bool Raised(const std::function<void()>& run, const char* kind = QORError::ClassName()) {
  try {
    run();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return error && error->IsAKindOf(kind);
  }
  return false;
}

// Distance from p to the polyline through points.
double DistanceToPolyline(const QORMathPoint& p, const std::vector<QORMathPoint>& points) {
  double best = std::numeric_limits<double>::max();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const QORMathVector d = points[i] - points[i - 1];
    const double squared = d.SquareNorm();
    double k = squared > 0.0 ? ((p - points[i - 1]) * d) / squared : 0.0;
    k = std::clamp(k, 0.0, 1.0);
    best = std::min(best, p.DistanceTo(points[i - 1] + k * d));
  }
  return best;
}

class QORPartImportedConicTest : public ImportTest {
protected:
  QORPartInterface* Engine() { return _document->engine; }
  QORGeoFactory* Container() { return _document->engine->Container(); }

  // The one curve made for input by a fresh importer of class Importer, the list freed; null
  // when no list is made.
  template <class Importer>
  QOR_var<QORCurve> Import(QORBaseUnknown_var input) {
    Importer* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, Engine());
    if (!list)
      return QOR_var<QORCurve>();
    EXPECT_EQ(list->Size(), 1);
    QOR_var<QORCurve> curve(list->Size() == 1 ? (*list)[1] : QORBaseUnknown_var());
    QORPartImportedElement::RemoveList(list);
    EXPECT_TRUE(curve);
    return curve;
  }

  QOR_var<QORExchangeModelHyperbola> Hyperbola(double a, double b) {
    QOR_var<QORExchangeModelHyperbola> made = _model.Make<QORExchangeModelHyperbola>();
    // A frame away from the world's, so that a swapped or mirrored frame shows.
    EXPECT_TRUE(made->SetHyperbola(QORMathPoint(1, -2, 3), QORMathVector(1, 1, 1),
                                   QORMathVector(1, -1, 0), a, b));
    return made;
  }
  QOR_var<QORExchangeModelParabola> Parabola(double focal) {
    QOR_var<QORExchangeModelParabola> made = _model.Make<QORExchangeModelParabola>();
    EXPECT_TRUE(made->SetParabola(QORMathPoint(-1, 0, 2), QORMathVector(0, 1, 1),
                                  QORMathVector(2, 0, 0), focal));
    return made;
  }

  // Checks that made lies on the exchange curve between t0 and t1 within the resolution: the
  // exchange points at 20 parameters lie on made, made's points lie on the exchange curve, and
  // made runs from the point at t0 to the point at t1.
  void ExpectOnExchangeCurve(const QORCurve& made, const QORExchangeModelCurve& exchange, double t0,
                             double t1) {
    const QORCrvLimits limits = made.GetLimits();
    const double low = limits.GetLowParam(), high = limits.GetHighParam();
    std::vector<QORMathPoint> samples;
    constexpr int kSamples = 2000;
    for (int i = 0; i <= kSamples; ++i)
      samples.push_back(made.EvalPoint(low + (high - low) * i / kSamples));
    for (int i = 0; i <= 20; ++i) {
      QORMathPoint p;
      ASSERT_TRUE(exchange.PointAt(t0 + (t1 - t0) * i / 20, p));
      EXPECT_LT(DistanceToPolyline(p, samples), kResolution) << "exchange parameter " << i;
    }
    for (int i = 0; i <= kSamples; i += 100) {
      double t = 0.0;
      QORMathPoint foot;
      ASSERT_TRUE(exchange.Project(samples[i], t));
      ASSERT_TRUE(exchange.PointAt(t, foot));
      EXPECT_LT(samples[i].DistanceTo(foot), kResolution) << "made sample " << i;
    }
    QORMathPoint start, end;
    ASSERT_TRUE(exchange.PointAt(t0, start));
    ASSERT_TRUE(exchange.PointAt(t1, end));
    EXPECT_LT(made.GetStartPoint().DistanceTo(start), kResolution);
    EXPECT_LT(made.GetEndPoint().DistanceTo(end), kResolution);
  }
};

// Checks that the container holds only the curves made and the planes they lie on: the p-curve
// the 3D curve was made from, and a plane no curve lies on, are gone.
void ExpectOnlyCurvesAndTheirSupports(QORGeoFactory* container,
                                      const std::vector<QORCurve*>& curves) {
  std::vector<const QORIHRXObject*> allowed;
  for (QORCurve* curve : curves) {
    allowed.push_back(curve);
    if (auto* pcurve = dynamic_cast<QORPCurve*>(curve))
      allowed.push_back(pcurve->GetSupport());
  }
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), root), allowed.end())
        << dynamic_cast<QORBaseUnknown*>(root)->IsA() << " is left in the container";
}

// By extents and by end points, the hyperbola arc is the exchange element's own arc; only the 3D
// curve stays in the container, with the plane it lies on when it is a p-curve.
TEST_F(QORPartImportedConicTest, Hyperbola_ByExtentsAndByEndPoints) {
  QOR_var<QORExchangeModelHyperbola> byExtents = Hyperbola(2.0, 1.0);
  ASSERT_TRUE(byExtents->SetRange(-1.0, 2.0));
  QORBaseUnknown_var input(byExtents.Ptr());
  QOR_var<QORCurve> made = Import<QORPartImportedHyperbola>(input);
  ASSERT_TRUE(made);
  ExpectOnExchangeCurve(*made, *byExtents, -1.0, 2.0);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kCreated);
  ExpectOnlyCurvesAndTheirSupports(Container(), {made.Ptr()});
  QOR_var<QORCurve> first = made;

  QOR_var<QORExchangeModelHyperbola> byPoints = Hyperbola(2.0, 1.5);
  QORMathPoint ps, pe;
  ASSERT_TRUE(byPoints->PointAt(-2.5, ps));
  ASSERT_TRUE(byPoints->PointAt(0.75, pe));
  ASSERT_TRUE(byPoints->SetRange(-2.5, 0.75)); // evaluated by the checks, not seen by the importer
  ASSERT_TRUE(byPoints->SetReportedEndPoints(ps, pe));
  QORBaseUnknown_var pointsInput(byPoints.Ptr());
  made = Import<QORPartImportedHyperbola>(pointsInput);
  ASSERT_TRUE(made);
  ExpectOnExchangeCurve(*made, *byPoints, -2.5, 0.75);
  EXPECT_EQ(GetSpecialStatus(pointsInput.Ptr()), QORPartStatus::kCreated);
  ExpectOnlyCurvesAndTheirSupports(Container(), {first.Ptr(), made.Ptr()});
}

// What the hyperbola importer does not make: no limits (status 3), not a hyperbola (status 3),
// b = 0 by end points (s = e = 0: no p-curve, the error message, no status).
TEST_F(QORPartImportedConicTest, Hyperbola_UnboundedUnsupportedAndFlat) {
  QORTraceCapture traces;
  QOR_var<QORExchangeModelHyperbola> unbounded = Hyperbola(2.0, 1.0);
  unbounded->SetNoReportedLimits();
  QORBaseUnknown_var input(unbounded.Ptr());
  EXPECT_FALSE(Import<QORPartImportedHyperbola>(input));
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kNotSupported);
  EXPECT_TRUE(traces.Has(4, "<E> Hyperbole non limitee\n"));

  QORBaseUnknown_var line = LineInput();
  EXPECT_FALSE(Import<QORPartImportedHyperbola>(line));
  EXPECT_EQ(GetSpecialStatus(line.Ptr()), QORPartStatus::kNotSupported);
  EXPECT_TRUE(traces.Has(4, "<E> Hyperbole non supportee\n"));

  auto* flat = new QORTestConic;
  flat->second = 0.0;
  flat->hasExtents = false;
  flat->hasEndPoints = true;
  flat->ps[0] = 2.0;
  flat->pe[0] = 3.0;
  flat->pe[1] = 1.0;
  QORBaseUnknown_var flatInput = Adopt(flat);
  EXPECT_FALSE(Import<QORPartImportedHyperbola>(flatInput));
  EXPECT_EQ(GetSpecialStatus(flatInput.Ptr()), 0);
  EXPECT_EQ(Count("QORPartImportedHyperbola.Error.Hyperbole"), 1);
  EXPECT_EQ(Container()->GetRootCount(), 0) << "the support plane goes with the failed arc";
}

// Axes that cannot be read lead to the angle check, which never makes a curve: status 3 at its
// end, no status when the data cannot be read either, and for two ends on the first direction
// the degenerate case (status 2, the message and a raised error).
TEST_F(QORPartImportedConicTest, Hyperbola_AngleCheckNeverMakesACurve) {
  struct Row {
    const char* name;
    bool dataAnswer;
    double ps[3], pe[3];
    int status;
    bool raises;
  };
  const Row rows[] = {
      {"ends at different angles",
       true,
       {2, 1, 0},
       {2, -1, 0},
       QORPartStatus::kNotSupported,
       false},
      {"data unreadable", false, {2, 1, 0}, {2, -1, 0}, 0, false},
      // Angles 0 and 0.001 degree: the arc is degenerate.
      {"ends along the first direction",
       true,
       {2, 0, 0},
       {5, 0.0001, 0},
       QORPartStatus::kDegenerate,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    _sink->Clear();
    auto* conic = new QORTestConic;
    conic->axesAnswer = false;
    conic->dataAnswer = row.dataAnswer;
    conic->hasEndPoints = true;
    for (int i = 0; i < 3; ++i) {
      conic->ps[i] = row.ps[i];
      conic->pe[i] = row.pe[i];
    }
    QORBaseUnknown_var input = Adopt(conic);
    QORPartImportedHyperbola* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORListValQORBaseUnknown_var* list = nullptr;
    const bool raised = Raised([&] { list = importer->CreateInBrastin(input, Engine()); },
                               QORPartError::ClassName());
    EXPECT_EQ(raised, row.raises);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), row.status);
    EXPECT_EQ(Count("QORPartImported.Error.EntityDegener"), row.raises ? 1 : 0);
    EXPECT_EQ(Container()->GetRootCount(), 0);
  }
}

// When the modeler raises while the arc is made: with end points the segment between them is
// kept but recorded as degenerate with the error message (a line is not the hyperbola); with
// extents the error reaches the caller.
TEST_F(QORPartImportedConicTest, Hyperbola_RefusedArcKeepsASegmentOnlyForEndPoints) {
  auto* conic = new QORTestConic;
  conic->hasExtents = false;
  conic->hasEndPoints = true;
  conic->ps[0] = 2.0;
  conic->pe[0] = 3.0;
  conic->pe[1] = 1.0;
  QORBaseUnknown_var input = Adopt(conic);
  QOR_var<QORCurve> made = Import<QORTestRaisingHyperbolaImporter>(input);
  ASSERT_TRUE(made);
  EXPECT_TRUE(QOR_var<QORLine>(QORBaseUnknown_var(made.Ptr())));
  EXPECT_LT(made->GetStartPoint().DistanceTo(QORMathPoint(2, 0, 0)), 1e-12);
  EXPECT_LT(made->GetEndPoint().DistanceTo(QORMathPoint(3, 1, 0)), 1e-12);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kDegenerate);
  EXPECT_EQ(Count("QORPartImportedHyperbola.Error.Hyperbole"), 1);
  EXPECT_EQ(Container()->GetRootCount(), 1) << "neither the plane nor the p-curve is kept";

  auto* byExtents = new QORTestConic;
  QORBaseUnknown_var extentsInput = Adopt(byExtents);
  QORTestRaisingHyperbolaImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  EXPECT_TRUE(Raised([&] { importer->CreateInBrastin(extentsInput, Engine()); }));
  EXPECT_EQ(GetSpecialStatus(extentsInput.Ptr()), 0);
}

// A parabola whose axis vector is 5 long gets the p-parabola of parameter 10: by extents the arc
// is O + (v^2 / 20) X + v Y of the exchange element; by end points its limits are the v of their
// projections, and the points made for the projections do not stay.
TEST_F(QORPartImportedConicTest, Parabola_ByExtentsAndByEndPoints) {
  QOR_var<QORExchangeModelParabola> byExtents = Parabola(5.0);
  ASSERT_TRUE(byExtents->SetRange(-3.0, 4.0));
  QORBaseUnknown_var input(byExtents.Ptr());
  QOR_var<QORCurve> made = Import<QORPartImportedParabola>(input);
  ASSERT_TRUE(made);
  ExpectOnExchangeCurve(*made, *byExtents, -3.0, 4.0);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kCreated);
  ExpectOnlyCurvesAndTheirSupports(Container(), {made.Ptr()});
  QOR_var<QORCurve> first = made;

  QOR_var<QORExchangeModelParabola> byPoints = Parabola(0.5);
  QORMathPoint ps, pe;
  ASSERT_TRUE(byPoints->PointAt(2.0, ps));
  ASSERT_TRUE(byPoints->PointAt(-1.5, pe));
  ASSERT_TRUE(byPoints->SetRange(-1.5, 2.0));
  ASSERT_TRUE(byPoints->SetReportedEndPoints(ps, pe));
  QORBaseUnknown_var pointsInput(byPoints.Ptr());
  made = Import<QORPartImportedParabola>(pointsInput);
  ASSERT_TRUE(made);
  ExpectOnExchangeCurve(*made, *byPoints, 2.0, -1.5);
  EXPECT_EQ(GetSpecialStatus(pointsInput.Ptr()), QORPartStatus::kCreated);
  ExpectOnlyCurvesAndTheirSupports(Container(), {first.Ptr(), made.Ptr()});
}

TEST_F(QORPartImportedConicTest, Parabola_UnboundedAndUnsupported) {
  QORTraceCapture traces;
  QOR_var<QORExchangeModelParabola> unbounded = Parabola(1.0);
  unbounded->SetNoReportedLimits();
  QORBaseUnknown_var input(unbounded.Ptr());
  EXPECT_FALSE(Import<QORPartImportedParabola>(input));
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kNotSupported);
  EXPECT_TRUE(traces.Has(4, "<E> Parabole non limitee\n"));

  QORBaseUnknown_var line = LineInput();
  EXPECT_FALSE(Import<QORPartImportedParabola>(line));
  EXPECT_EQ(GetSpecialStatus(line.Ptr()), QORPartStatus::kNotSupported);
}

// Without a container the hyperbola raises; the parabola answers null, silently but for the
// message, without status.
TEST_F(QORPartImportedConicTest, NoContainer_HyperbolaRaisesParabolaReturnsNull) {
  QOR_var<QORExchangeModelHyperbola> hyperbola = Hyperbola(1.0, 1.0);
  ASSERT_TRUE(hyperbola->SetRange(0.0, 1.0));
  QOR_var<QORExchangeModelParabola> parabola = Parabola(1.0);
  ASSERT_TRUE(parabola->SetRange(0.0, 1.0));
  QORBaseUnknown_var hyperbolaInput(hyperbola.Ptr()), parabolaInput(parabola.Ptr());
  _document->engine->DropContainer();

  QORPartImportedHyperbola* first = nullptr;
  QORIExchangeElement_var firstHandle = ElementHandle(first);
  EXPECT_TRUE(
      Raised([&] { first->CreateInBrastin(hyperbolaInput, Engine()); }, QORPartError::ClassName()));
  QORPartImportedParabola* second = nullptr;
  QORIExchangeElement_var secondHandle = ElementHandle(second);
  EXPECT_EQ(second->CreateInBrastin(parabolaInput, Engine()), nullptr);
  EXPECT_EQ(GetSpecialStatus(hyperbolaInput.Ptr()), 0);
  EXPECT_EQ(GetSpecialStatus(parabolaInput.Ptr()), 0);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 2);
}

// Foreign values: NaN or infinite centres, semi-axes and parameters end without a curve and with
// the error message, nothing of theirs left in the container; zero and parallel directions give an
// arbitrary frame (a unit direction of a zero vector is the first axis), not a failure, unless
// they leave the parabola without a focal distance.
TEST_F(QORPartImportedConicTest, BadValues_NoCurveAndTheErrorMessage) {
  struct Row {
    const char* name;
    void (*spoil)(QORTestConic&);
    bool hyperbolaMade, parabolaMade;
  };
  const Row rows[] = {
      {"NaN centre", [](QORTestConic& c) { c.origin[0] = kNaN; }, false, false},
      {"infinite centre", [](QORTestConic& c) { c.origin[2] = -kInfinity; }, false, false},
      // The parabola reads no semi-axis.
      {"infinite semi-axis", [](QORTestConic& c) { c.first = kInfinity; }, false, true},
      {"NaN semi-axis", [](QORTestConic& c) { c.second = kNaN; }, false, true},
      {"NaN extent", [](QORTestConic& c) { c.s = kNaN; }, false, false},
      {"infinite extent", [](QORTestConic& c) { c.e = kInfinity; }, false, false},
      {"NaN axis", [](QORTestConic& c) { c.axis[1] = kNaN; }, false, false},
      {"zero axis", [](QORTestConic& c) { c.axis[0] = 0.0; }, true, false},
      // A zero normal is taken as the first axis, which the axis then runs along: no plane.
      {"zero normal", [](QORTestConic& c) { c.normal[2] = 0.0; }, false, false},
      {"axis along the normal",
       [](QORTestConic& c) {
         c.axis[0] = 0.0;
         c.axis[2] = 1.0;
       },
       true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (bool hyperbola : {true, false}) {
      SCOPED_TRACE(hyperbola ? "hyperbola" : "parabola");
      _sink->Clear();
      auto* conic = new QORTestConic;
      row.spoil(*conic);
      QORBaseUnknown_var input = Adopt(conic);
      std::vector<QORCurve*> before;
      for (QORIHRXObject* root = Container()->Next(nullptr); root; root = Container()->Next(root))
        if (auto* curve = dynamic_cast<QORCurve*>(root))
          before.push_back(curve);
      QOR_var<QORCurve> made = hyperbola ? Import<QORPartImportedHyperbola>(input)
                                         : Import<QORPartImportedParabola>(input);
      const bool expected = hyperbola ? row.hyperbolaMade : row.parabolaMade;
      EXPECT_EQ(static_cast<bool>(made), expected);
      EXPECT_EQ(GetSpecialStatus(input.Ptr()), expected ? QORPartStatus::kCreated : 0);
      EXPECT_EQ(Count(hyperbola ? "QORPartImportedHyperbola.Error.Hyperbole"
                                : "QORPartImportedParabola.Error.Parabole"),
                expected ? 0 : 1);
      if (made)
        before.push_back(made.Ptr());
      ExpectOnlyCurvesAndTheirSupports(Container(), before);
    }
  }
}

} // namespace
