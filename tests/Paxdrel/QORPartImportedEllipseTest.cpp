// The ellipse importer: arcs by extents and by end points, whole ellipses and their halves, the
// chord against the resolution, the NURBS arc of a refused arc, bad data, the XGM ellipse and the
// rational Bezier conversion.
#include "QORPartImportedEllipse.h"

#include "QORCurve.h"
#include "QORDictionary.h"
#include "QOREllipse.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEllipse.h"
#include "QORMathConstants.h"
#include "QORNear.h"
#include "QORNurbsCurve.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORTie.h"
#include "QORXGMElementsManager.h"
#include "QORXGMEllipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An exchange ellipse given as a translator may hand it, including what the exchange model
// refuses (r1 < r2, zero, NaN or parallel data): O + r1 cos t D1 + r2 sin t D2, reporting
// exactly the extents or end points it is given.
class QORTestEllipse : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestEllipse)
public:
  HRESULT GetEllipseData(double* centre, double* first, double* second, double* a, double* b) {
    auto write = [](double* out, double x, double y, double z) {
      out[0] = x;
      out[1] = y;
      out[2] = z;
    };
    write(centre, origin.GetX(), origin.GetY(), origin.GetZ());
    write(first, d1.GetX(), d1.GetY(), d1.GetZ());
    write(second, d2.GetX(), d2.GetY(), d2.GetZ());
    *a = r1;
    *b = r2;
    return S_OK;
  }
  HRESULT GetEllipseSecondData(double*, double*) { return E_NOINTERFACE; }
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
  HRESULT GetParamExtents(double* start, double* end) {
    if (!extents)
      return E_NOINTERFACE;
    *start = extents->first;
    *end = extents->second;
    return S_OK;
  }
  HRESULT GetParamAtPoint(int, const double*, double*) { return E_NOTIMPL; }
  HRESULT GetCurveType(IID* type) {
    *type = IID_QORIExchangeEllipse;
    return S_OK;
  }

  QORMathPoint At(double t) const { return origin + r1 * std::cos(t) * d1 + r2 * std::sin(t) * d2; }

  QORMathPoint origin{1, -2, 0.5};
  QORMathVector d1{1, 0, 0};
  QORMathVector d2{0, 1, 0};
  double r1 = 1.0;
  double r2 = 2.0;
  std::optional<std::pair<double, double>> extents;
  std::optional<std::pair<QORMathPoint, QORMathPoint>> ends;
};

QOR_IMPLEMENT_CLASS(QORTestEllipse, QORClassPlain, QORBaseUnknown, QORNullLateType, "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeEllipse, QORTestEllipse, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCurve, QORTestEllipse, QORClassTieReused)

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

void RegisterTestEllipse() {
  static const bool registered = [] {
    QORFillDictionary(QORTestEllipse::MetaObject(), QORIExchangeEllipse::MetaObject(),
                      &CreateTIEQORIExchangeEllipseQORTestEllipse, nullptr, 1);
    QORFillDictionary(QORTestEllipse::MetaObject(), QORIExchangeCurve::MetaObject(),
                      &CreateTIEQORIExchangeCurveQORTestEllipse, nullptr, 1);
    return true;
  }();
  (void)registered;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// An input and its own evaluation O + r1 cos t D1 + r2 sin t D2.
struct Input {
  QORBaseUnknown_var element;
  std::function<QORMathPoint(double)> at;
};

/// What a row expects of a made curve: an ellipse arc between two angles, or the NURBS arc.
struct Piece {
  double from, to;
  bool nurbs = false;
};

class QORPartImportedEllipseTest : public ImportTest {
protected:
  QORPartImportedEllipseTest() { RegisterTestEllipse(); }

  // The exchange model's ellipse in a tilted frame, major radius a along D1.
  QOR_var<QORExchangeModelEllipse> ModelEllipse(double a, double b) {
    auto ellipse = _model.Make<QORExchangeModelEllipse>();
    EXPECT_TRUE(ellipse->SetEllipse(QORMathPoint(1, -2, 0.5), QORMathVector(0, 0.6, 0.8),
                                    QORMathVector(1, 0, 0), a, b));
    return ellipse;
  }
  static Input Of(const QOR_var<QORExchangeModelEllipse>& ellipse) {
    QOR_var<QORExchangeModelEllipse> held = ellipse;
    return {QORBaseUnknown_var(ellipse.Ptr()), [held](double t) {
              QORMathPoint p;
              held->PointAt(t, p);
              return p;
            }};
  }
  static Input Of(const QOR_var<QORTestEllipse>& ellipse) {
    QOR_var<QORTestEllipse> held = ellipse;
    return {QORBaseUnknown_var(ellipse.Ptr()), [held](double t) { return held->At(t); }};
  }
  QOR_var<QORTestEllipse> Fake() { return QOR_var<QORTestEllipse>::Adopt(new QORTestEllipse); }

  bool HasText(const std::string& prefix) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(prefix, 0) == 0)
        return true;
    return false;
  }
};

// Checks that curve is the expected piece of the input: an ellipse between the expected angles
// whose points are the input's own at 20 parameters, or a rational Bezier NURBS of degree 5 on
// [from, to] lying on the ellipse at 50 parameters.
void ExpectPiece(QORCurve* curve, const Piece& piece, const Input& input, double resolution) {
  ASSERT_NE(curve, nullptr);
  if (piece.nurbs) {
    auto* nurbs = dynamic_cast<QORNurbsCurve*>(curve);
    ASSERT_NE(nurbs, nullptr) << "the refused arc is made as a NURBS curve";
    EXPECT_EQ(nurbs->GetDegree(), 5);
    ASSERT_EQ(nurbs->GetNumberOfControlPoints(), 6);
    // A decreasing arc lies on increasing knots and still runs from its start to its end.
    const double low = std::min(piece.from, piece.to);
    const double high = std::max(piece.from, piece.to);
    const QORKnotVector knots = nurbs->GetKnotVector();
    ASSERT_EQ(knots.GetNumberOfKnots(), 2);
    EXPECT_DOUBLE_EQ(knots.GetKnotValue(1), low);
    EXPECT_DOUBLE_EQ(knots.GetKnotValue(2), high);
    EXPECT_EQ(knots.GetKnotMultiplicity(1), 6);
    EXPECT_EQ(knots.GetKnotMultiplicity(2), 6);
    const double delta = piece.to - piece.from;
    const double w1 = (4 * std::cos(delta / 4) + 1) / 5;
    const double w2 = (std::cos(delta / 2) + 2 + 2 * std::cos(delta / 4)) / 5;
    const double weights[6] = {1, w1, w2, w2, w1, 1};
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(nurbs->GetWeight(i), weights[i - 1], 1e-12) << "weight " << i;
    EXPECT_TRUE(Near(curve->EvalPoint(low), input.at(piece.from), resolution));
    EXPECT_TRUE(Near(curve->EvalPoint(high), input.at(piece.to), resolution));
    EXPECT_TRUE(Near(curve->EvalPoint(0.5 * (low + high)), input.at(0.5 * (piece.from + piece.to)),
                     resolution))
        << "the middle parameter at the middle angle";
    // Each point lies on the ellipse: it is the input's point of its own angle.
    const QORMathPoint o = input.at(0.0) + (input.at(QORPI) - input.at(0.0)) * 0.5;
    const QORMathVector a = input.at(0.0) - o;
    const QORMathVector b = input.at(QORPIBY2) - o;
    for (int k = 0; k <= 50; ++k) {
      const QORMathPoint p = curve->EvalPoint(low + (high - low) * k / 50.0);
      const QORMathVector v = p - o;
      const double angle = std::atan2((v * b) / (b * b), (v * a) / (a * a));
      EXPECT_TRUE(Near(p, input.at(angle), resolution)) << "at " << k;
    }
    return;
  }
  auto* ellipse = dynamic_cast<QOREllipse*>(curve);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_NEAR(ellipse->GetStartAngle(), piece.from, 1e-9);
  EXPECT_NEAR(ellipse->GetEndAngle(), piece.to, 1e-9);
  for (int k = 0; k <= 20; ++k) {
    const double t = piece.from + (piece.to - piece.from) * k / 20.0;
    EXPECT_TRUE(Near(curve->EvalPoint(t), input.at(t), resolution)) << "at " << t;
  }
}

TEST_F(QORPartImportedEllipseTest, Import_MakesTheArcsTheLimitsGive) {
  struct Row {
    const char* name;
    std::function<Input()> input;
    double resolution;
    bool split;
    int status;
    unsigned char closed;
    std::vector<Piece> pieces;
    const char* key;
  };
  auto model = [this](double a, double b, std::function<void(QORExchangeModelEllipse&)> limits) {
    return [=]() {
      auto ellipse = ModelEllipse(a, b);
      limits(*ellipse);
      return Of(ellipse);
    };
  };
  auto extents = [model](double s, double e, double a = 3.0, double b = 2.0) {
    return model(a, b,
                 [=](QORExchangeModelEllipse& x) { ASSERT_TRUE(x.SetReportedExtents(s, e)); });
  };
  auto ends = [model](double s, double e) {
    return model(3.0, 2.0, [=](QORExchangeModelEllipse& x) {
      QORMathPoint p, q;
      x.PointAt(s, p);
      x.PointAt(e, q);
      ASSERT_TRUE(x.SetReportedEndPoints(p, q));
    });
  };
  // The fake with r1 < r2 (d1 = X, d2 = Y): points by their coordinates in the frame.
  auto tall = [this](QORMathVector a, QORMathVector b) {
    return [=]() {
      auto ellipse = Fake();
      ellipse->ends = std::pair{ellipse->origin + a, ellipse->origin + b};
      return Of(ellipse);
    };
  };
  const QORMathVector x(1, 0, 0), y(0, 1, 0);
  const char* wrong = "QORPartImportedEllipse.Error.EllipseWrongParam";
  const double r = 0.001;
  const std::vector<Row> rows = {
      {"extents 0 and 2 pi", extents(0, QOR2PI), r, false, 1, 1, {{0, QOR2PI}}, nullptr},
      {"equal extents", extents(1, 1), r, false, 1, 1, {{0, QOR2PI}}, nullptr},
      {"decreasing extents kept", extents(3, 1), r, false, 1, 0, {{3, 1}}, nullptr},
      {"end points of 3 and 1", ends(3, 1), r, false, 1, 0, {{3, 1 + QOR2PI}}, nullptr},
      {"r1 2, r2 1, ends on d1 and d2",
       model(2, 1,
             [](QORExchangeModelEllipse& e) {
               QORMathPoint p, q;
               e.PointAt(0, p);
               e.PointAt(QORPIBY2, q);
               ASSERT_TRUE(e.SetReportedEndPoints(p, q));
             }),
       r,
       false,
       1,
       0,
       {{0, QORPIBY2}},
       nullptr},
      {"r1 1, r2 2, end point O + 2 d2", tall(x, 2 * y), r, false, 1, 0, {{0, QORPIBY2}}, nullptr},
      {"r1 1, r2 2, start point O - 2 d2",
       tall(-2 * y, x),
       r,
       false,
       1,
       0,
       {{-QORPIBY2, 0}},
       nullptr},
      {"whole ellipse split",
       extents(0, QOR2PI),
       r,
       true,
       1,
       1,
       {{0, QORPI}, {QORPI, QOR2PI}},
       nullptr},
      {"ends 0.002 apart at one angle",
       model(3, 2,
             [](QORExchangeModelEllipse& e) {
               QORMathPoint p, q;
               e.PointAt(0, p);
               e.PointAt(QORPI, q);
               ASSERT_TRUE(e.SetReportedEndPoints(p, p + (p - q) * (0.002 / 6.0)));
             }),
       r,
       false,
       6,
       0,
       {},
       wrong},
      // The chord of [1, 1.005] on a unit circle is 0.005: the resolution decides.
      {"chord below the resolution",
       extents(1, 1.005, 1, 1),
       0.01,
       false,
       1,
       1,
       {{0, QOR2PI}},
       nullptr},
      {"chord above the resolution",
       extents(1, 1.005, 1, 1),
       0.0001,
       false,
       1,
       0,
       {{1, 1.005}},
       nullptr},
      {"more than a turn", extents(0, 7), r, false, 6, 0, {}, wrong},
      // Beyond the model size (1e5 at this resolution) the modeler refuses the arc.
      {"r1 beyond the model size",
       extents(0.5, 2.0, 2e5, 1e5),
       r,
       false,
       1,
       0,
       {{0.5, 2.0, true}},
       nullptr},
      {"reversed arc beyond the model size",
       extents(2.0, 0.5, 2e5, 1e5),
       r,
       false,
       1,
       0,
       {{2.0, 0.5, true}},
       nullptr},
      {"whole ellipse split beyond the model size",
       extents(0, 0, 2e5, 1e5),
       r,
       true,
       2,
       1,
       {},
       nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Input input = row.input();
    QORGeoFactory_var container = paxdrel_test::MakeContainer(row.resolution);
    auto document = paxdrel_test::MakeDocument();
    document->SetContainer(container.Ptr());
    const int roots = container->GetRootCount();
    QORPartImportedEllipse* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    if (row.split)
      importer->SplitIfClosed();
    QORBaseUnknown_var element = input.element;
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(element, document.Ptr());
    EXPECT_EQ(GetSpecialStatus(element.Ptr()), row.status);
    EXPECT_EQ(importer->_IsClosed, row.closed);
    EXPECT_EQ(HasText("[7404] - Ellipse - Is Closed"), row.closed == 1);
    if (row.key) {
      EXPECT_EQ(Count(row.key), 1);
    }
    if (row.pieces.empty()) {
      EXPECT_EQ(list, nullptr);
      EXPECT_EQ(container->GetRootCount(), roots) << "nothing of the input is left";
    } else {
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->Size(), static_cast<int>(row.pieces.size()));
      for (int i = 1; i <= list->Size(); ++i)
        ExpectPiece(dynamic_cast<QORCurve*>((*list)[i].Ptr()), row.pieces[i - 1], input,
                    row.resolution);
    }
    QORPartImportedElement::RemoveList(list);
    RemoveResults();
    _sink->Clear();
  }
}

// Data no ellipse can be made of: status 6 and the key, nothing made, the rest of the import on.
TEST_F(QORPartImportedEllipseTest, InvalidData_RecordsStatusSixWithoutCurve) {
  struct Row {
    const char* name;
    std::function<void(QORTestEllipse&)> spoil;
    const char* key;
  };
  const char* invalid = "QORPartImportedEllipse.Error.InvalidEllipse";
  const char* wrong = "QORPartImportedEllipse.Error.EllipseWrongParam";
  const std::vector<Row> rows = {
      {"r1 = 0", [](QORTestEllipse& e) { e.r1 = 0.0; }, invalid},
      {"r2 = 0", [](QORTestEllipse& e) { e.r2 = 0.0; }, invalid},
      {"negative radius", [](QORTestEllipse& e) { e.r1 = -1.0; }, invalid},
      {"NaN radius", [](QORTestEllipse& e) { e.r2 = kNaN; }, invalid},
      {"infinite radius", [](QORTestEllipse& e) { e.r1 = kInf; }, invalid},
      {"NaN centre", [](QORTestEllipse& e) { e.origin = QORMathPoint(kNaN, 0, 0); }, invalid},
      {"infinite direction", [](QORTestEllipse& e) { e.d2 = QORMathVector(0, kInf, 0); }, invalid},
      {"parallel directions", [](QORTestEllipse& e) { e.d2 = QORMathVector(2, 0, 0); }, invalid},
      {"zero second direction", [](QORTestEllipse& e) { e.d2 = QORMathVector(); }, invalid},
      {"NaN extent",
       [](QORTestEllipse& e) {
         e.extents = std::pair{0.0, kNaN};
       },
       wrong},
      {"infinite extent",
       [](QORTestEllipse& e) {
         e.extents = std::pair{-kInf, 1.0};
       },
       wrong},
      {"NaN end point",
       [](QORTestEllipse& e) {
         e.extents.reset();
         e.ends = std::pair{QORMathPoint(kNaN, 0, 0), e.At(1.0)};
       },
       wrong},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto ellipse = Fake();
    ellipse->extents = std::pair{0.5, 2.0};
    row.spoil(*ellipse);
    const int roots = _document->engine->Container()->GetRootCount();
    QORPartImportedEllipse* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORBaseUnknown_var element(ellipse.Ptr());
    EXPECT_EQ(importer->CreateInBrastin(element, _document->engine), nullptr);
    EXPECT_EQ(GetSpecialStatus(ellipse.Ptr()), QORPartStatus::kInvalid);
    EXPECT_EQ(Count(row.key), 1);
    EXPECT_EQ(_document->engine->Container()->GetRootCount(), roots);
    RemoveResults();
    _sink->Clear();
  }
}

// A whole ellipse the modeler refuses has no NURBS form: the error goes to the caller after the
// ellipse key; so does a missing container. No engine, or an input that is no ellipse or no
// curve, gives null without status.
TEST_F(QORPartImportedEllipseTest, Failures_GoToTheCallerOrEndSilently) {
  auto ellipse = Fake();
  ellipse->r1 = 3e5;
  ellipse->r2 = 2e5;
  QORBaseUnknown_var element(ellipse.Ptr());
  auto lineOf = [](const std::function<void()>& call) {
    try {
      call();
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      return error ? error->GetLine() : -1;
    }
    return 0;
  };
  QORPartImportedEllipse* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  EXPECT_EQ(lineOf([&] { importer->CreateInBrastin(element, _document->engine); }), 844);
  EXPECT_EQ(Count("QORPartImportedEllipse.Error.Ellipse"), 1);
  EXPECT_EQ(GetSpecialStatus(ellipse.Ptr()), 0);

  ellipse->r1 = 1.0;
  EXPECT_EQ(importer->CreateInBrastin(element, nullptr), nullptr);
  QORBaseUnknown_var line = LineInput();
  EXPECT_EQ(importer->CreateInBrastin(line, _document->engine), nullptr);
  EXPECT_EQ(GetSpecialStatus(line.Ptr()), 0);
  _document->engine->DropContainer();
  EXPECT_EQ(lineOf([&] { importer->CreateInBrastin(element, _document->engine); }), 844);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
}

// The XGM ellipse runs through the input's end points when they are farther apart than the
// resolution (even 0.01 apart), else it is the whole ellipse; it is filled once.
TEST_F(QORPartImportedEllipseTest, XGMEllipse_RunsBetweenTheEndPoints) {
  struct Row {
    const char* name;
    double a, b;
    double from, to;
    bool whole;
  };
  const std::vector<Row> rows = {
      {"an arc over the start of the turn", 3, 2, 5.0, 1.0, false},
      {"an arc of three quarters of a turn", 3, 2, 0.5, 0.5 + 1.5 * QORPI, false},
      {"ends 0.004 apart", 3, 2, 1.0, 1.0 + 0.01 / 2.6, false},
      {"ends within the resolution", 3, 2, 1.0, 1.0 + 0.0002, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto ellipse = ModelEllipse(row.a, row.b);
    QORMathPoint p1, p2;
    ellipse->PointAt(row.from, p1);
    ellipse->PointAt(row.to, p2);
    ASSERT_TRUE(ellipse->SetReportedEndPoints(p1, p2));
    QORBaseUnknown_var input(ellipse.Ptr());
    QORPartImportedEllipse* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORPartInterface* engine = _document->engine;
    QORXGMElement_var element, again;
    ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
    ASSERT_EQ(importer->GetXGMElement(input, engine, again), S_OK);
    EXPECT_EQ(element.Ptr(), again.Ptr());
    auto* xgm = element.CastTo<QORXGMEllipse>();
    ASSERT_NE(xgm, nullptr);
    QORCurve* curve = nullptr;
    ASSERT_EQ(xgm->CreateCurve(_document->engine->Container(), curve), S_OK);
    const QORCrvLimits limits = curve->GetLimits();
    if (row.whole) {
      EXPECT_NEAR(limits.GetLength(), QOR2PI, 1e-12);
    } else {
      EXPECT_TRUE(Near(curve->EvalPoint(limits.GetStart()), p1, 1e-9));
      EXPECT_TRUE(Near(curve->EvalPoint(limits.GetEnd()), p2, 1e-9));
      const double sweep = std::fmod(row.to - row.from + 2 * QOR2PI, QOR2PI);
      EXPECT_NEAR(limits.GetLength(), sweep, 1e-9);
    }
    _document->engine->Container()->Remove(curve);
  }
  QORBaseUnknown_var notAnEllipse = LineInput();
  QORPartImportedEllipse* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var none;
  EXPECT_EQ(importer->GetXGMElement(notAnEllipse, engine, none), E_FAIL);
  QORXGMElementsManager::DeleteInstance();
}

// The rational Bezier arc: the quarter circle of degree 2, and arcs of degree 5 of any sweep up
// to a turn, turned and moved, lying on the ellipse with the middle parameter at the middle angle.
TEST(QORPartImportedEllipseConversionTest, ConvertDataToData2D_GivesArcsOnTheEllipse) {
  double* poles = nullptr;
  double* weights = nullptr;
  const double origin[2] = {0.0, 0.0};
  QORPartImportedEllipse::ConvertDataToData2D(1, 1, origin, 0, QORPIBY2, 0, 2, poles, weights);
  const double quarter[6] = {1, 0, 1, 1, 0, 1};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(poles[i], quarter[i], 1e-15) << i;
  EXPECT_DOUBLE_EQ(weights[0], 1.0);
  EXPECT_NEAR(weights[1], std::sqrt(2.0) / 2.0, 1e-15);
  EXPECT_DOUBLE_EQ(weights[2], 1.0);

  // a1 scales the second coordinate, a2 the first.
  const double a1 = 0.7, a2 = 2.5, rotation = 0.4;
  const double centre[2] = {3.0, -1.0};
  for (double start : {0.0, 1.0, -2.0}) {
    for (double delta : {0.1, 1.0, QORPI, 4.0, QOR2PI}) {
      SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(delta));
      QORPartImportedEllipse::ConvertDataToData2D(a1, a2, centre, start, start + delta, rotation, 5,
                                                  poles, weights);
      // The point of angle t: (a2 cos t, a1 sin t) turned by rotation and moved to centre.
      auto onEllipse = [&](double t, double& x, double& y) {
        const double u = a2 * std::cos(t), v = a1 * std::sin(t);
        x = u * std::cos(rotation) - v * std::sin(rotation) + centre[0];
        y = u * std::sin(rotation) + v * std::cos(rotation) + centre[1];
      };
      auto bezier = [&](double s, double& x, double& y) {
        double nx = 0, ny = 0, d = 0, binomial = 1;
        for (int i = 0; i <= 5; ++i) {
          const double basis = binomial * std::pow(s, i) * std::pow(1 - s, 5 - i) * weights[i];
          nx += basis * poles[2 * i];
          ny += basis * poles[2 * i + 1];
          d += basis;
          binomial = binomial * (5 - i) / (i + 1);
        }
        x = nx / d;
        y = ny / d;
      };
      for (int k = 0; k <= 20; ++k) {
        double x, y;
        bezier(k / 20.0, x, y);
        // Back to the frame of the ellipse: the point's own angle, then its distance from the
        // point of that angle.
        const double dx = x - centre[0], dy = y - centre[1];
        const double u = dx * std::cos(rotation) + dy * std::sin(rotation);
        const double v = -dx * std::sin(rotation) + dy * std::cos(rotation);
        double ex, ey;
        onEllipse(std::atan2(v / a1, u / a2), ex, ey);
        EXPECT_NEAR(std::hypot(x - ex, y - ey), 0.0, 1e-12) << "at " << k;
      }
      double x, y, ex, ey;
      bezier(0.5, x, y);
      onEllipse(start + delta / 2, ex, ey);
      EXPECT_NEAR(std::hypot(x - ex, y - ey), 0.0, 1e-12) << "the middle";
      bezier(1.0, x, y);
      onEllipse(start + delta, ex, ey);
      EXPECT_NEAR(std::hypot(x - ex, y - ey), 0.0, 1e-12) << "the end";
    }
  }
  delete[] poles;
  delete[] weights;
}

} // namespace
