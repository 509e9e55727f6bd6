// The offset curve importer: lines, arcs and B-splines offset onto the exchange curve's own
// points, the range over a chain of basis curves, the motion it finds, and its failures.
#include "QORPartImportedOffsetCurve.h"

#include "QORCircle.h"
#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelIntersectionCurve.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORExchangeModelPolyLine.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeOffsetCurve.h"
#include "QORLine.h"
#include "QORMathConstants.h"
#include "QORNurbsCurve.h"
#include "QOROffsetCurve.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORTie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using paxdrel_test::QORTestProperty;

// An exchange offset curve answering whatever data it is given, as a faulty translator may.
class QORTestOffsetCurve : public QORTestProperty {
  QOR_DECLARE_CLASS(QORTestOffsetCurve)
public:
  HRESULT GetOffsetCurveData(QORIExchangeCurve_var& basisOut, double& d, double* direction,
                             double* limits) {
    basisOut = basis;
    d = distance;
    for (int i = 0; i < 3; ++i)
      direction[i] = w[i];
    limits[0] = range[0];
    limits[1] = range[1];
    return answer;
  }
  // As an exchange curve (so that it can be the basis of an offset, itself included).
  HRESULT GetEndPoints(double*, double*) { return E_FAIL; }
  HRESULT GetParamExtents(double*, double*) { return E_FAIL; }
  HRESULT GetParamAtPoint(int, const double*, double*) { return E_NOTIMPL; }
  HRESULT GetCurveType(IID* type) {
    *type = IID_QORIExchangeOffsetCurve;
    return S_OK;
  }
  QORIExchangeCurve_var basis;
  double distance = 1.0;
  double w[3] = {0.0, 0.0, 1.0};
  double range[2] = {0.0, 1.0};
  HRESULT answer = S_OK;
};

QOR_IMPLEMENT_CLASS(QORTestOffsetCurve, QORClassPlain, QORTestProperty, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeOffsetCurve, QORTestOffsetCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCurve, QORTestOffsetCurve, QORClassTieReused)

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;
using paxdrel_import_test::QORImportTestDocument;

constexpr double kResolution = 0.001;
const QORMathVector kZ(0, 0, 1);

void RegisterTestOffsetCurve() {
  static const bool registered = [] {
    paxdrel_test::RegisterTestProperties();
    QORFillDictionary(QORTestOffsetCurve::MetaObject(), QORIExchangeOffsetCurve::MetaObject(),
                      &CreateTIEQORIExchangeOffsetCurveQORTestOffsetCurve, nullptr, 1);
    QORFillDictionary(QORTestOffsetCurve::MetaObject(), QORIExchangeCurve::MetaObject(),
                      &CreateTIEQORIExchangeCurveQORTestOffsetCurve, nullptr, 1);
    return true;
  }();
  (void)registered;
}

// A basis importer handing out a chain of modeler curves whose parameters run on from one to the
// next (as a composite's would), made by a test-given function.
class QORTestChainImporter : public QORPartImportedCurve {
public:
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var&,
                                                QORPartInterface* engine) override {
    auto* list = new QORListValQORBaseUnknown_var;
    for (QORCurve* curve : make(engine->GetGeometricContainer()))
      list->Append(QORBaseUnknown_var(curve));
    return list;
  }
  std::function<std::vector<QORCurve*>(QORGeoFactory*)> make;
};

// A document engine whose polyline importer is the chain importer above.
class QORChainDocument : public QORImportTestDocument {
public:
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override {
    if (interfaceId != IID_QORIExchangePolyLine)
      return QORImportTestDocument::CreateOutputElement(interfaceId);
    QORTestChainImporter* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    importer->make = make;
    return handle;
  }
  using QORPartInterface::CreateOutputElement;
  std::function<std::vector<QORCurve*>(QORGeoFactory*)> make;
};

QORMathPoint At(const QORExchangeModelCurve& curve, double t) {
  QORMathVector d[1];
  EXPECT_TRUE(curve.Evaluate(t, 0, d));
  return QORMathPoint(d[0].GetX(), d[0].GetY(), d[0].GetZ());
}

// The distance from p to the trace of f over [a, b]: a dense walk, then a golden-section search
// about the nearest sample.
double DistanceTo(const std::function<QORMathPoint(double)>& f, double a, double b,
                  const QORMathPoint& p) {
  constexpr int kWalk = 400;
  int best = 0;
  double bestDistance = std::numeric_limits<double>::max();
  for (int i = 0; i <= kWalk; ++i) {
    const double d = f(a + (b - a) * i / kWalk).DistanceTo(p);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  double lo = a + (b - a) * std::max(0, best - 1) / kWalk;
  double hi = a + (b - a) * std::min(kWalk, best + 1) / kWalk;
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int k = 0; k < 60; ++k) {
    const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    if (f(x1).DistanceTo(p) < f(x2).DistanceTo(p))
      hi = x2;
    else
      lo = x1;
  }
  return std::min(bestDistance, f(0.5 * (lo + hi)).DistanceTo(p));
}

// The largest distance from the points of the made curves (20 per arc) to the exchange curve
// over [start, end], and from 60 points of the exchange curve to the nearest made curve.
double Deviation(const std::vector<QORCurve*>& made, const QORExchangeModelCurve& expected,
                 double start, double end) {
  double worst = 0.0;
  auto exchange = [&](double t) { return At(expected, t); };
  for (QORCurve* curve : made) {
    const QORCrvLimits limits = curve->GetLimits();
    const int samples = 20 * std::max(1, curve->GetNumberOfArcs());
    for (int i = 0; i <= samples; ++i) {
      const double t = limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * i / samples;
      worst = std::max(worst, DistanceTo(exchange, start, end, curve->EvalPoint(t)));
    }
  }
  for (int i = 0; i <= 60; ++i) {
    const QORMathPoint p = At(expected, start + (end - start) * i / 60.0);
    double nearest = std::numeric_limits<double>::max();
    for (QORCurve* curve : made) {
      const QORCrvLimits limits = curve->GetLimits();
      nearest = std::min(nearest, DistanceTo([&](double t) { return curve->EvalPoint(t); },
                                             limits.GetStart(), limits.GetEnd(), p));
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

class QORPartImportedOffsetCurveTest : public ImportTest {
protected:
  QORPartImportedOffsetCurveTest() {
    RegisterTestOffsetCurve();
    _document->engine->answerFromFactoryTable = true;
  }

  // Runs a fresh importer on input with engine (the test document by default): the curves of the
  // list (empty for a null list), whether a list came back and the closed byte.
  struct Outcome {
    bool list = false;
    std::vector<QORCurve*> curves;
    unsigned char closed = 0;
  };
  Outcome Import(QORBaseUnknown* input, QORPartInterface* engine = nullptr) {
    QORPartImportedOffsetCurve* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORBaseUnknown_var element(input);
    QORListValQORBaseUnknown_var* list =
        importer->CreateInBrastin(element, engine ? engine : _document->engine);
    Outcome outcome;
    outcome.closed = importer->_IsClosed;
    if (!list)
      return outcome;
    outcome.list = true;
    for (int i = 1; i <= list->Size(); ++i)
      outcome.curves.push_back(dynamic_cast<QORCurve*>((*list)[i].Ptr()));
    QORPartImportedElement::RemoveList(list);
    return outcome;
  }

  QOR_var<QORExchangeModelOffsetCurve> Offset(QORExchangeModelCurve* basis, double d,
                                              const QORMathVector& v) {
    auto offset = _model.Make<QORExchangeModelOffsetCurve>();
    EXPECT_TRUE(offset->SetOffset(basis, d, v));
    return offset;
  }

  // How many roots of kind Kind the container holds.
  template <class Kind>
  int Roots() const {
    QORGeoFactory* container = _document->engine->Container();
    int count = 0;
    for (QORULONG32 tag = 1; tag <= container->GetLastTag(); ++tag)
      if (QORIHRXObject* object = container->FindObjectFromTag(tag))
        count += object->IsRoot() && dynamic_cast<Kind*>(object) ? 1 : 0;
    return count;
  }

  bool TextSent(const std::string& text) const {
    const std::vector<std::string> texts = _sink->Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

} // namespace

// Each basis kind offset onto the exchange curve's own points B + d unit(B' x V): the exchange
// interface carries the direction negated, so a wrong side of the offset shows at once.
TEST_F(QORPartImportedOffsetCurveTest, Offsets_LieOnTheExchangeCurve) {
  struct Case {
    const char* name;
    std::function<QOR_var<QORExchangeModelCurve>(QORExchangeModel&)> basis;
    double distance;
    QORMathVector direction;
    double start, end;
    std::function<void(QORCurve*)> kind;
    /// What the basis importer records on success (the B-spline importer leaves it to its
    /// caller's road).
    int basisStatus = QORPartStatus::kCreated;
  };
  const Case cases[] = {
      {"line, d = 2 about z",
       [](QORExchangeModel& m) {
         auto line = m.Make<QORExchangeModelLine>();
         EXPECT_TRUE(line->SetLine(QORMathPoint(1, 2, 0), QORMathVector(1, 0, 0)));
         EXPECT_TRUE(line->SetRange(0.0, 10.0));
         return QOR_var<QORExchangeModelCurve>(line.Ptr());
       },
       2.0, kZ, 0.0, 10.0,
       [](QORCurve* c) {
         ASSERT_NE(dynamic_cast<QORLine*>(c), nullptr);
         // B' x V = x ^ z = -y: the offset goes to y = 0.
         EXPECT_NEAR(c->GetStartPoint().GetY(), 0.0, kResolution);
       }},
      {"line not square to the direction",
       [](QORExchangeModel& m) {
         auto line = m.Make<QORExchangeModelLine>();
         EXPECT_TRUE(line->SetLine(QORMathPoint(0, 0, 0), QORMathVector(0.6, 0, 0.8)));
         EXPECT_TRUE(line->SetRange(0.0, 5.0));
         return QOR_var<QORExchangeModelCurve>(line.Ptr());
       },
       1.5, kZ, 0.0, 5.0, [](QORCurve* c) { ASSERT_NE(dynamic_cast<QORLine*>(c), nullptr); }},
      {"arc of a circle normal to V, outwards",
       [](QORExchangeModel& m) {
         auto circle = m.Make<QORExchangeModelCircle>();
         EXPECT_TRUE(circle->SetCircle(QORMathPoint(1, 1, 0), kZ, QORMathVector(1, 0, 0), 3.0));
         EXPECT_TRUE(circle->SetRange(0.4, 2.0));
         return QOR_var<QORExchangeModelCurve>(circle.Ptr());
       },
       2.0, kZ, 0.4, 2.0,
       [](QORCurve* c) {
         auto* circle = dynamic_cast<QORCircle*>(c);
         ASSERT_NE(circle, nullptr);
         EXPECT_NEAR(circle->GetRadius(), 5.0, 1e-9);
         EXPECT_LE(circle->GetCenter().DistanceTo(QORMathPoint(1, 1, 0)), 1e-9);
       }},
      {"arc of a circle normal to V, inwards (direction reversed)",
       [](QORExchangeModel& m) {
         auto circle = m.Make<QORExchangeModelCircle>();
         EXPECT_TRUE(circle->SetCircle(QORMathPoint(1, 1, 0), kZ, QORMathVector(1, 0, 0), 3.0));
         EXPECT_TRUE(circle->SetRange(0.4, 2.0));
         return QOR_var<QORExchangeModelCurve>(circle.Ptr());
       },
       2.0, -kZ, 0.4, 2.0,
       [](QORCurve* c) {
         auto* circle = dynamic_cast<QORCircle*>(c);
         ASSERT_NE(circle, nullptr);
         EXPECT_NEAR(circle->GetRadius(), 1.0, 1e-9);
       }},
      {"cubic B-spline of two spans",
       [](QORExchangeModel& m) {
         auto spline = m.Make<QORExchangeModelBSplineCurve>();
         EXPECT_TRUE(spline->SetBSpline(3,
                                        {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0),
                                         QORMathPoint(3, 3, 0), QORMathPoint(5, 1, 0),
                                         QORMathPoint(7, 2, 0)},
                                        {0, 0, 0, 0, 1, 2, 2, 2, 2}));
         return QOR_var<QORExchangeModelCurve>(spline.Ptr());
       },
       0.5, kZ, 0.0, 2.0, [](QORCurve* c) { EXPECT_NE(dynamic_cast<QORNurbsCurve*>(c), nullptr); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QOR_var<QORExchangeModelCurve> basis = c.basis(_model);
    auto offset = Offset(basis.Ptr(), c.distance, c.direction);
    const Outcome made = Import(offset.Ptr());
    ASSERT_TRUE(made.list);
    ASSERT_EQ(made.curves.size(), 1u);
    c.kind(made.curves[0]);
    EXPECT_LT(Deviation(made.curves, *offset, c.start, c.end), kResolution);
    // Success records nothing for the offset; the basis keeps its importer's status.
    EXPECT_EQ(GetSpecialStatus(offset.Ptr()), 0);
    EXPECT_EQ(GetSpecialStatus(basis.Ptr()), c.basisStatus);
    EXPECT_EQ(Roots<QOROffsetCurve>(), 0) << "the exact offset is removed once fitted";
  }
  EXPECT_EQ(Count("QORPartImportedOffsetCurve.Error.OffCrv"), 0);
}

// A chain of three lines, x then y then x, whose parameters run on across them.
TEST_F(QORPartImportedOffsetCurveTest, Range_SelectsAndRelimitsCurvesOfTheChain) {
  QORGeoFactory* container = _document->engine->Container();
  auto chain = [&] {
    const QORMathVector x(1, 0, 0), y(0, 1, 0);
    QORLine* a = container->CreateLine(QORMathPoint(0, 0, 0), x);
    QORLine* b = container->CreateLine(QORMathPoint(1, -1, 0), y);
    QORLine* c = container->CreateLine(QORMathPoint(-1, 1, 0), x);
    a->SetLimits(QORCrvLimits(0, 1));
    b->SetLimits(QORCrvLimits(1, 2));
    c->SetLimits(QORCrvLimits(2, 3));
    auto* list = new QORListValQORBaseUnknown_var;
    for (QORCurve* curve :
         {static_cast<QORCurve*>(a), static_cast<QORCurve*>(b), static_cast<QORCurve*>(c)})
      list->Append(QORBaseUnknown_var(curve));
    return list;
  };
  struct Case {
    double range[2];
    int first, last;
    double limits[3][2];
  };
  const Case cases[] = {
      {{1.2, 1.8}, 2, 2, {{0, 1}, {1.2, 1.8}, {2, 3}}}, // inside the middle curve
      {{-1.0, 2.5}, 1, 3, {{0, 1}, {1, 2}, {2, 2.5}}},  // starts before the first
      {{0.5, 9.0}, 1, 3, {{0.5, 1}, {1, 2}, {2, 3}}},   // ends after the last
  };
  QORPartImportedOffsetCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range[0]);
    QORListValQORBaseUnknown_var* list = chain();
    double range[2] = {c.range[0], c.range[1]};
    int first = 0, last = 0;
    const QORMathTransformation motion =
        importer->FindOffsetTransfoAndCurves(list, kZ, 2.0, range, &first, &last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    for (int i = 0; i < 3; ++i) {
      const QORCrvLimits limits = dynamic_cast<QORCurve*>((*list)[i + 1].Ptr())->GetLimits();
      EXPECT_DOUBLE_EQ(limits.GetStart(), c.limits[i][0]) << i;
      EXPECT_DOUBLE_EQ(limits.GetEnd(), c.limits[i][1]) << i;
    }
    if (c.first == c.last) {
      // Both ends on the y line: the translation by 2 unit(z x y) = -2 x.
      EXPECT_LE((motion * QORMathPoint(0, 0, 0)).DistanceTo(QORMathPoint(-2, 0, 0)), 1e-12);
    }
    for (int i = 1; i <= list->Size(); ++i)
      container->Remove(dynamic_cast<QORIHRXObject*>((*list)[i].Ptr()));
    QORPartImportedElement::RemoveList(list);
  }

  // Through the importer: only the middle line is moved and returned, the others are gone.
  QOR_var<QORChainDocument> document = QOR_var<QORChainDocument>::Adopt(new QORChainDocument);
  document->answerFromFactoryTable = true;
  document->make = [](QORGeoFactory* in) {
    QORLine* a = in->CreateLine(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0));
    QORLine* b = in->CreateLine(QORMathPoint(1, -1, 0), QORMathVector(0, 1, 0));
    QORLine* c = in->CreateLine(QORMathPoint(-1, 1, 0), QORMathVector(1, 0, 0));
    a->SetLimits(QORCrvLimits(0, 1));
    b->SetLimits(QORCrvLimits(1, 2));
    c->SetLimits(QORCrvLimits(2, 3));
    return std::vector<QORCurve*>{a, b, c};
  };
  auto polyline = _model.Make<QORExchangeModelPolyLine>();
  RegisterTestOffsetCurve();
  auto offset = QOR_var<QORTestOffsetCurve>::Adopt(new QORTestOffsetCurve);
  offset->basis = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(polyline.Ptr()));
  offset->distance = 2.0;
  offset->range[0] = 1.2;
  offset->range[1] = 1.8;
  const Outcome made = Import(offset.Ptr(), document.Ptr());
  ASSERT_EQ(made.curves.size(), 1u);
  EXPECT_LE(made.curves[0]->GetStartPoint().DistanceTo(QORMathPoint(-1, 0.2, 0)), 1e-9);
  EXPECT_LE(made.curves[0]->GetEndPoint().DistanceTo(QORMathPoint(-1, 0.8, 0)), 1e-9);
  QORGeoFactory* chainContainer = document->Container();
  int lines = 0;
  for (QORULONG32 tag = 1; tag <= chainContainer->GetLastTag(); ++tag)
    if (QORIHRXObject* object = chainContainer->FindObjectFromTag(tag))
      lines += object->IsRoot() && dynamic_cast<QORLine*>(object) ? 1 : 0;
  EXPECT_EQ(lines, 1) << "the curves outside the range are removed";
}

// A line followed by a tangent arc: each is offset on its own and the chain stays joined; the
// motion found for the arc alone is the homothety about its centre.
TEST_F(QORPartImportedOffsetCurveTest, LineThenTangentArc_StaysContinuous) {
  QOR_var<QORChainDocument> document = QOR_var<QORChainDocument>::Adopt(new QORChainDocument);
  document->answerFromFactoryTable = true;
  // The line ends at (0, -1, 0) going along x, where the unit circle about the origin starts
  // (angle -pi/2); the parameters run on from the line into the arc.
  document->make = [](QORGeoFactory* in) {
    QORLine* line = in->CreateLine(QORMathPoint(QORPIBY2, -1, 0), QORMathVector(1, 0, 0));
    line->SetLimits(QORCrvLimits(-QORPIBY2 - 1.0, -QORPIBY2));
    QORCircle* arc = in->CreateCircle(
        1.0, QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)),
        -QORPIBY2, 0.0);
    return std::vector<QORCurve*>{line, arc};
  };
  auto polyline = _model.Make<QORExchangeModelPolyLine>();
  auto offset = QOR_var<QORTestOffsetCurve>::Adopt(new QORTestOffsetCurve);
  offset->basis = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(polyline.Ptr()));
  offset->distance = 0.5;
  offset->range[0] = -QORPIBY2 - 1.0;
  offset->range[1] = 0.0;
  const Outcome made = Import(offset.Ptr(), document.Ptr());
  ASSERT_EQ(made.curves.size(), 2u);
  ASSERT_NE(dynamic_cast<QORLine*>(made.curves[0]), nullptr);
  auto* arc = dynamic_cast<QORCircle*>(made.curves[1]);
  ASSERT_NE(arc, nullptr);
  // unit(z x x) = y: towards the centre, radius 0.5.
  EXPECT_NEAR(arc->GetRadius(), 0.5, 1e-12);
  EXPECT_LE(made.curves[0]->GetEndPoint().DistanceTo(made.curves[1]->GetStartPoint()), kResolution);
  EXPECT_LE(made.curves[0]->GetEndPoint().DistanceTo(QORMathPoint(0, -0.5, 0)), 1e-9);

  QORPartImportedOffsetCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORGeoFactory* container = _document->engine->Container();
  QORCircle* basisArc = container->CreateCircle(
      2.0, QORMathPlane(QORMathPoint(3, 1, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)), 0.2,
      1.9);
  auto* list = new QORListValQORBaseUnknown_var;
  list->Append(QORBaseUnknown_var(basisArc));
  double range[2] = {0.2, 1.9};
  int first = 0, last = 0;
  const QORMathTransformation motion =
      importer->FindOffsetTransfoAndCurves(list, kZ, -0.75, range, &first, &last);
  for (double t : {0.2, 1.0, 1.9}) {
    const QORMathPoint p = basisArc->EvalPoint(t);
    const QORMathVector radial = (p - QORMathPoint(3, 1, 0)) / 2.0;
    // unit(z x t) points inwards: d = -0.75 moves outwards.
    EXPECT_LE((motion * p).DistanceTo(p + 0.75 * radial), 1e-9) << t;
  }
  QORPartImportedElement::RemoveList(list);
}

TEST_F(QORPartImportedOffsetCurveTest, ClosedBasis_TakesTheBasisClosedByte) {
  auto circle = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), kZ, QORMathVector(1, 0, 0), 2.0));
  ASSERT_TRUE(circle->SetRange(0.0, QOR2PI));
  // Ends that meet: the circle importer makes the whole circle and finds it closed.
  ASSERT_TRUE(circle->SetReportedEndPoints(QORMathPoint(2, 0, 0), QORMathPoint(2, 0, 0)));
  auto offset = Offset(circle.Ptr(), 1.0, kZ);
  const Outcome made = Import(offset.Ptr());
  ASSERT_TRUE(made.list);
  EXPECT_EQ(made.closed, 1);
  EXPECT_TRUE(TextSent("[7406] - Offset Curve - Is Closed"));
  EXPECT_LT(Deviation(made.curves, *offset, 0.0, QOR2PI), kResolution);
}

// The failures and the status each records for the offset element.
TEST_F(QORPartImportedOffsetCurveTest, Failures_RecordTheirStatus) {
  auto line = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(line->SetLine(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0)));
  ASSERT_TRUE(line->SetRange(0.0, 4.0));
  auto guided = _model.Make<QORExchangeModelIntersectionCurve>();
  ASSERT_TRUE(guided->SetPoints({QORMathPoint(0, 0, 0), QORMathPoint(1, 1, 0)}, {0.0, 1.0}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(QORTestOffsetCurve&)> set;
    int status;
    int messages;
  };
  const Case cases[] = {
      {"null basis", [](QORTestOffsetCurve& o) { o.basis = QORIExchangeCurve_var(); },
       QORPartStatus::kInvalid, 0},
      {"zero direction", [](QORTestOffsetCurve& o) { o.w[0] = o.w[1] = o.w[2] = 0.0; },
       QORPartStatus::kInvalid, 1},
      {"direction shorter than the resolution", [](QORTestOffsetCurve& o) { o.w[2] = 1e-4; },
       QORPartStatus::kInvalid, 1},
      {"NaN distance", [nan](QORTestOffsetCurve& o) { o.distance = nan; }, QORPartStatus::kInvalid,
       1},
      {"infinite range end",
       [](QORTestOffsetCurve& o) { o.range[1] = std::numeric_limits<double>::infinity(); },
       QORPartStatus::kInvalid, 1},
      {"direction along the basis",
       [](QORTestOffsetCurve& o) {
         o.w[0] = 1.0;
         o.w[2] = 0.0;
       },
       QORPartStatus::kInvalid, 1},
      {"no importer for the basis type",
       [&](QORTestOffsetCurve& o) {
         o.basis = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(guided.Ptr()));
       },
       QORPartStatus::kNotSupportedOther, 1},
      {"offset data unreadable", [](QORTestOffsetCurve& o) { o.answer = E_FAIL; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink->Clear();
    auto offset = QOR_var<QORTestOffsetCurve>::Adopt(new QORTestOffsetCurve);
    offset->basis = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(line.Ptr()));
    offset->range[1] = 4.0;
    c.set(*offset);
    const int linesBefore = Roots<QORLine>();
    const Outcome made = Import(offset.Ptr());
    EXPECT_FALSE(made.list);
    EXPECT_EQ(GetSpecialStatus(offset.Ptr()), c.status);
    EXPECT_EQ(Count("QORPartImportedOffsetCurve.Error.OffCrv"), c.messages);
    EXPECT_EQ(Roots<QORLine>(), linesBefore) << "nothing made for the input is left";
  }

  // An offset of itself: the bases nest until the bound, which records the element invalid.
  auto cycle = QOR_var<QORTestOffsetCurve>::Adopt(new QORTestOffsetCurve);
  cycle->basis = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(cycle.Ptr()));
  EXPECT_FALSE(Import(cycle.Ptr()).list);
  EXPECT_EQ(GetSpecialStatus(cycle.Ptr()), QORPartStatus::kInvalid);
  cycle->basis = QORIExchangeCurve_var();

  // No container: the message and nothing else.
  auto offset = Offset(line.Ptr(), 1.0, kZ);
  _document->engine->DropContainer();
  EXPECT_FALSE(Import(offset.Ptr()).list);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
  EXPECT_EQ(GetSpecialStatus(offset.Ptr()), 0);
  QORPartImportedOffsetCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(offset.Ptr());
  EXPECT_EQ(importer->CreateInBrastin(input, nullptr), nullptr);
}

// The offset road is reached through the factory table's row of the exchange offset curve.
TEST_F(QORPartImportedOffsetCurveTest, FactoryRow_MakesTheImporter) {
  QORIExchangeElement_var made = CreateImportedOffsetCurveInstance();
  ASSERT_TRUE(made);
  EXPECT_NE(dynamic_cast<QORPartImportedOffsetCurve*>(made.GetImpl()), nullptr);
}
