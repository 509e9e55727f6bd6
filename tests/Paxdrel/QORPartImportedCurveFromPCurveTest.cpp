// The curve-from-p-curve importer: traces of p-lines and p-NURBS on planes, cylinders and B-spline
// surfaces through the XGM curve on surface, the element filled once, the failure road's curve
// and the failures.
#include "QORPartImportedCurveFromPCurve.h"

#include "QORCurve.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCurveFromPCurve.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeResultTable.h"
#include "QORFreeFormReferences.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurveFromPCurve.h"
#include "QORIExchangePCurve.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORSurfaceImportTestSupport.h"
#include "QORTie.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSPCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using paxdrel_test::QORTestProperty;

// An exchange curve from a p-curve handing out the p-curve it is given (or none, or a failure, or
// a platform error), counting the requests.
class QORTestCurveFromPCurve : public QORTestProperty {
  QOR_DECLARE_CLASS(QORTestCurveFromPCurve)
public:
  // The request is counted before anything else, so one that ends in the raise counts too. The
  // p-curve is handed out even when answer is a failure, so a caller has to go by the returned
  // code.
  HRESULT GetPCurve(QORIExchangePCurve_var& out) {
    ++requests;
    if (raise)
      paxdrel_import_test::RaisePlatformError();
    out = pcurve;
    return answer;
  }
  QORIExchangePCurve_var pcurve;
  HRESULT answer = S_OK;
  bool raise = false;
  int requests = 0;
};

QOR_IMPLEMENT_CLASS(QORTestCurveFromPCurve, QORClassPlain, QORTestProperty, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeCurveFromPCurve, QORTestCurveFromPCurve, QORClassTieReused)

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;
using paxdrel_import_test::QORImportTestDocument;

// The upper bound for the distance between a made curve and its exchange curve.
constexpr double kResolution = 0.001;

// Each fixture constructor calls this, but the static local runs its initialiser once per process,
// so the dictionary gets the entry once.
void RegisterTestCurve() {
  static const bool registered = [] {
    paxdrel_test::RegisterTestProperties();
    // Ties the test class to the interface through the creator function that the tie macro above
    // generates. Without the entry the importer could not reach GetPCurve through the interface.
    QORFillDictionary(QORTestCurveFromPCurve::MetaObject(),
                      QORIExchangeCurveFromPCurve::MetaObject(),
                      &CreateTIEQORIExchangeCurveFromPCurveQORTestCurveFromPCurve, nullptr, 1);
    return true;
  }();
  (void)registered;
}

// A test document that lets the failure road make KO bodies and keeps their type codes.
class QORKODocument : public QORImportTestDocument {
public:
  unsigned char CanCreateConstrGeomInBodyKO() override { return 1; }
  // Records the code and returns null, so no body is made and codes holds one entry for each curve
  // that was handed over, in order.
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var&, QORBaseUnknown_var&, int, int, int,
                                           int, KOElemType koType, QORBaseUnknown*,
                                           QORUnicodeString*, unsigned char,
                                           unsigned char) override {
    codes.push_back(static_cast<int>(koType));
    return nullptr;
  }
  std::vector<int> codes;
};

// The largest distance from points of curve to the exchange curve at 30 of its parameters (the
// nearest point of the made curve to each: a walk, then a ternary search).
double Gap(const QORExchangeModelCurve& expected, const QORCurve& curve) {
  double start = 0.0, end = 0.0;
  EXPECT_TRUE(expected.GetRange(start, end));
  const QORCrvLimits limits = curve.GetLimits();
  double worst = 0.0;
  // i runs from 0 to 30 with both included, so the two ends of the exchange range are measured as
  // well. A made curve that stops short shows up there.
  for (int i = 0; i <= 30; ++i) {
    QORMathVector d[1];
    EXPECT_TRUE(expected.Evaluate(start + (end - start) * i / 30.0, 0, d));
    const QORMathPoint p(d[0].GetX(), d[0].GetY(), d[0].GetZ());
    auto distance = [&](double t) { return curve.EvalPoint(t).DistanceTo(p); };
    const double a0 = limits.GetLowParam(), step = (limits.GetHighParam() - a0) / 300;
    // The walk compares 301 samples, and the strict comparison keeps the first of equal ones. It
    // guards the ternary search against settling in a distant local minimum.
    int best = 0;
    for (int j = 1; j <= 300; ++j)
      if (distance(a0 + j * step) < distance(a0 + best * step))
        best = j;
    // The bracket is one step to each side of the best sample, clamped to the curve's limits. With
    // best = 0 it is [a0, a0 + step], with best = 300 it is the last step alone.
    double a = a0 + std::max(best - 1, 0) * step, b = a0 + std::min(best + 1, 300) * step;
    // Each pass keeps two thirds of the bracket, so 60 passes shrink it to about 3e-11 of its
    // width. This assumes that the distance has a single minimum inside the bracket.
    for (int n = 0; n < 60; ++n) {
      const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
      if (distance(m1) < distance(m2))
        b = m2;
      else
        a = m1;
    }
    worst = std::max(worst, distance(0.5 * (a + b)));
  }
  return worst;
}

class QORPartImportedCurveFromPCurveTest : public ImportTest {
protected:
  // Registration comes first, so every test of this fixture finds the test class in the dictionary
  // before it makes an input.
  QORPartImportedCurveFromPCurveTest() {
    RegisterTestCurve();
    _document->engine->answerFromFactoryTable = true;
  }
  // The manager is a process-wide instance, so it is deleted after each test to keep its elements
  // out of the next one. The kept surfaces go after it, and the base class cleans up last.
  void TearDown() override {
    QORXGMElementsManager::DeleteInstance();
    _keep.clear();
    ImportTest::TearDown();
  }

  // The p-lines of the tests run between (-1, 0.5), (3, -2), (0, 0), (2, 1) and so stay inside
  // this range of -5 to 5 in both parameters.
  QORExchangeModelSurface* Plane() {
    auto plane = _model.Make<QORExchangeModelPlane>();
    EXPECT_TRUE(
        plane->SetPlane(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1), QORMathVector(1, 1, 0)));
    EXPECT_TRUE(plane->SetRange(-5, -5, 5, 5));
    return Keep(plane.Ptr());
  }
  // Radius 2, with the angle from 0 to a full turn and the axial parameter from 1 to 4. The poles
  // of a p-curve laid on it should stay inside these bounds, because a B-spline curve lies in the
  // hull of its poles.
  QORExchangeModelSurface* Cylinder() {
    auto cylinder = _model.Make<QORExchangeModelCylinder>();
    EXPECT_TRUE(cylinder->SetCylinder(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                      QORMathVector(1, 0, 0), 2.0));
    // An axial range that does not start at 0 must keep its start.
    EXPECT_TRUE(cylinder->SetRange(0, 1, 2 * M_PI, 4));
    return Keep(cylinder.Ptr());
  }
  QORExchangeModelSurface* BSplineSurface() {
    auto surface = paxdrel_import_test::MakeExchangeBSpline(_model, QORFreeFormReferences::S2());
    return Keep(surface.Ptr());
  }
  // Adds a reference that lasts until TearDown, so the bare pointer returned stays usable after
  // the caller's own smart pointer has gone out of scope.
  template <class T>
  T* Keep(T* element) {
    _keep.emplace_back(element);
    return element;
  }

  QOR_var<QORExchangeModelCurveFromPCurve> OnSurface(QORExchangeModelPCurve* pcurve) {
    auto curve = _model.Make<QORExchangeModelCurveFromPCurve>();
    EXPECT_TRUE(curve->SetPCurve(pcurve));
    return curve;
  }
  QOR_var<QORExchangeModelPCurve> PLine(QORMathPoint2D a, QORMathPoint2D b,
                                        QORExchangeModelSurface* support) {
    auto pline = _model.Make<QORExchangeModelPLine>();
    EXPECT_TRUE(pline->SetFromPoints(a, b));
    pline->SetSupport(support);
    return QOR_var<QORExchangeModelPCurve>(pline.Ptr());
  }
  // Takes exactly four poles: degree 3 with the eight fixed knots needs 8 - 3 - 1 = 4. The knots
  // make a single segment over [0, 1] that starts at the first pole and ends at the last.
  QOR_var<QORExchangeModelPCurve> PNurbs(std::vector<QORMathPoint2D> poles,
                                         QORExchangeModelSurface* support) {
    auto pnurbs = _model.Make<QORExchangeModelBSplinePCurve>();
    EXPECT_TRUE(pnurbs->SetBSpline(3, poles, {0, 0, 0, 0, 1, 1, 1, 1}));
    pnurbs->SetSupport(support);
    return QOR_var<QORExchangeModelPCurve>(pnurbs.Ptr());
  }

  // A fresh importer's CreateInBrastin on input: the curves, with the importer kept in importer.
  std::vector<QORCurve*> Import(QORBaseUnknown* input, QORPartImportedCurveFromPCurve*& importer,
                                QORIExchangeElement_var& handle,
                                QORPartInterface* engine = nullptr) {
    // importer is a bare pointer set by this call. The caller has to hold on to handle for as long
    // as it uses importer.
    handle = ElementHandle(importer);
    QORBaseUnknown_var element(input);
    // Without an engine argument the fixture document's engine is used, so a null engine cannot be
    // tested through this helper.
    QORListValQORBaseUnknown_var* list =
        importer->CreateInBrastin(element, engine ? engine : _document->engine);
    std::vector<QORCurve*> curves;
    // The list counts from 1, and a null list ends the loop at once, so it gives the same empty
    // result as an empty list. An entry that is no QORCurve becomes a null pointer but still
    // counts in the size.
    for (int i = 1; list && i <= list->Size(); ++i)
      curves.push_back(dynamic_cast<QORCurve*>((*list)[i].Ptr()));
    // The list is released here while the curves are still read by the tests. They must therefore
    // be held elsewhere, by the geometric container that made them.
    QORPartImportedElement::RemoveList(list);
    return curves;
  }

  // rfind with position 0 can match only at the very start, so a text that merely contains the
  // number further on does not count.
  bool TextSent(const std::string& start) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(start, 0) == 0)
        return true;
    return false;
  }

  std::vector<QORBaseUnknown_var> _keep;
};

} // namespace

// Each p-curve's trace in space, one 3D curve within the resolution of the exchange curve, status
// 1 with that curve.
TEST_F(QORPartImportedCurveFromPCurveTest, Traces_LieOnTheExchangeCurve) {
  // make is a function and not a finished p-curve, so that each surface and p-curve is built
  // inside the loop, where a failed expectation carries the name of its case.
  struct Case {
    const char* name;
    std::function<QOR_var<QORExchangeModelPCurve>()> make;
  };
  const Case cases[] = {
      {"p-line on a plane",
       [&] { return PLine(QORMathPoint2D(-1, 0.5), QORMathPoint2D(3, -2), Plane()); }},
      {"p-NURBS on a cylinder",
       [&] {
         return PNurbs({{0.2, 1.5}, {1.5, 2.5}, {3.0, 1.8}, {4.5, 3.5}}, Cylinder());
       }},
      {"p-NURBS on a B-spline surface",
       [&] {
         // The two sides of the surface's parameter space are crossed in a wave, so the trace
         // follows no parameter line of the surface.
         return PNurbs({{0.1, 0.1}, {0.7, 0.9}, {1.3, 0.2}, {1.9, 0.8}}, BSplineSurface());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QOR_var<QORExchangeModelPCurve> pcurve = c.make();
    auto curve = OnSurface(pcurve.Ptr());
    ASSERT_TRUE(curve->IsValid());
    QORPartImportedCurveFromPCurve* importer = nullptr;
    QORIExchangeElement_var handle;
    const std::vector<QORCurve*> made = Import(curve.Ptr(), importer, handle);
    ASSERT_EQ(made.size(), 1u);
    // The result has to be a curve in space of its own, not the curve on surface from which it was
    // computed.
    EXPECT_FALSE(made[0]->IsPCurve());
    EXPECT_LT(Gap(*curve, *made[0]), kResolution);
    QORExchangeResult row;
    // The result table is looked up by the input element, so this checks what the import recorded
    // and not just what it returned.
    ASSERT_EQ(QORExchangeResultTable::Get().Find(curve.Ptr(), row), S_OK);
    EXPECT_EQ(row.status, QORPartStatus::kCreated);
    EXPECT_EQ(row.output.Ptr(), made[0]) << "the result object is the last curve";
    EXPECT_EQ(importer->_ConvertedCurve.Ptr(), made[0]);
  }
  // Counted after the loop, so it covers the three cases together.
  EXPECT_EQ(Count("QORPartImportedElement.Error.XGMinitKO"), 0);
}

// The XGM element is filled once: a second request finds it linked and asks nothing again.
TEST_F(QORPartImportedCurveFromPCurveTest, GetXGMElement_FillsOnce) {
  QOR_var<QORExchangeModelPCurve> pline =
      PLine(QORMathPoint2D(0, 0), QORMathPoint2D(2, 1), Plane());
  auto input = QOR_var<QORTestCurveFromPCurve>::Adopt(new QORTestCurveFromPCurve);
  input->id = 4711;
  input->pcurve = QORIExchangePCurve_var(static_cast<QORBaseUnknown*>(pline.Ptr()));
  QORPartImportedCurveFromPCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var first, second;
  const QORBaseUnknown_var element(input.Ptr());
  ASSERT_EQ(importer->GetXGMElement(element, engine, first), S_OK);
  ASSERT_EQ(importer->GetXGMElement(element, engine, second), S_OK);
  EXPECT_EQ(first.Ptr(), second.Ptr());
  // Equal pointers alone would not exclude a second fill of the same element; the request count
  // does.
  EXPECT_EQ(input->requests, 1) << "the p-curve is not asked again";
  auto* spcurve = first.CastTo<QORXGMSPCurve>();
  ASSERT_NE(spcurve, nullptr);
  EXPECT_NE(spcurve->GetPCurve(), nullptr);
  // The element is already linked at this point, yet a null engine is still refused: the earlier
  // success does not bypass the check.
  QORPartInterface* none = nullptr;
  QORXGMElement_var untouched;
  EXPECT_EQ(importer->GetXGMElement(element, none, untouched), E_FAIL);
}

// S_OK without p-curve: the element is linked unfilled, and no curve comes of it.
TEST_F(QORPartImportedCurveFromPCurveTest, NoPCurve_LinkedUnfilledAndNothingMade) {
  // pcurve stays empty and answer keeps its default S_OK, which makes the request succeed with
  // nothing in hand.
  auto input = QOR_var<QORTestCurveFromPCurve>::Adopt(new QORTestCurveFromPCurve);
  input->id = 12;
  QORPartImportedCurveFromPCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORPartInterface* engine = _document->engine;
  QORXGMElement_var element;
  ASSERT_EQ(importer->GetXGMElement(QORBaseUnknown_var(input.Ptr()), engine, element), S_OK);
  QORBaseUnknown_var linked;
  // The success of this call is what shows the link back to the input.
  EXPECT_EQ(element->GetExchangeElement(linked), S_OK);
  // Import replaces importer and handle by a fresh pair, so the creation runs in a different
  // importer from the one that linked the element.
  EXPECT_TRUE(Import(input.Ptr(), importer, handle).empty());
  EXPECT_TRUE(TextSent("[7968]"));
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0);

  // A failing p-curve request leaves the element unlinked and says so.
  auto failing = QOR_var<QORTestCurveFromPCurve>::Adopt(new QORTestCurveFromPCurve);
  failing->id = 13;
  failing->answer = E_FAIL;
  // Cleared so that the count below holds only the messages of the failing input.
  _sink->Clear();
  EXPECT_TRUE(Import(failing.Ptr(), importer, handle).empty());
  EXPECT_EQ(Count("QORPartImportedElement.Error.XGMinitKO"), 2) << "the fill, then the creation";
  EXPECT_EQ(GetSpecialStatus(failing.Ptr()), 0);
}

// Curves the element makes itself are not the converted curve and stay off the failure road;
// the converted curve goes there with the code 10.
TEST_F(QORPartImportedCurveFromPCurveTest, RetrieveGeometry_HandsOnlyTheConvertedCurve) {
  QOR_var<QORKODocument> document = QOR_var<QORKODocument>::Adopt(new QORKODocument);
  document->answerFromFactoryTable = true;
  for (bool elementMakesCurves : {true, false}) {
    SCOPED_TRACE(elementMakesCurves);
    // Each pass starts with a new manager, so neither the geometry factory nor the elements of the
    // previous pass reach it.
    QORXGMElementsManager::DeleteInstance();
    // With a factory the XGM element can make its curves itself and _ConvertedCurve stays empty.
    // With null the importer has to convert, and keeps the result in that field.
    QORXGMElementsManager::GetInstance()->SetGeoFactory(elementMakesCurves ? document->Container()
                                                                           : nullptr);
    document->codes.clear();
    auto curve = OnSurface(PLine(QORMathPoint2D(0, 0), QORMathPoint2D(2, 1), Plane()).Ptr());
    QORPartImportedCurveFromPCurve* importer = nullptr;
    QORIExchangeElement_var handle;
    ASSERT_EQ(Import(curve.Ptr(), importer, handle, document.Ptr()).size(), 1u);
    EXPECT_EQ(static_cast<bool>(importer->_ConvertedCurve), !elementMakesCurves);
    QORBaseUnknown_var input(curve.Ptr());
    // Has to follow the import on the same importer, since the curve it hands over is the one the
    // import left in _ConvertedCurve.
    importer->RetrieveGeometry(document.Ptr(), input);
    EXPECT_EQ(document->codes, elementMakesCurves ? std::vector<int>{} : std::vector<int>{10});
  }
  // The local document is destroyed when the test body returns, before TearDown runs, so the
  // manager is deleted here while the document still exists.
  QORXGMElementsManager::DeleteInstance();
}

// A platform error in the conversion is announced, and raised again to the caller.
TEST_F(QORPartImportedCurveFromPCurveTest, PlatformError_AnnouncedAndRaisedAgain) {
  auto input = QOR_var<QORTestCurveFromPCurve>::Adopt(new QORTestCurveFromPCurve);
  input->id = 14;
  input->raise = true;
  QORPartImportedCurveFromPCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var element(input.Ptr());
  bool raised = false;
  // The handler catches everything and lets QORCatchPlatformError sort it out: raised becomes true
  // only if that yields an error object.
  try {
    importer->CreateInBrastin(element, _document->engine);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = static_cast<bool>(error);
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(Count("QORPartImportedSurface.Msg.ExceptionInMethod"), 1);

  // No container: the process-wide sink hears it, nothing else happens.
  _document->engine->DropContainer();
  // The raise is switched off so that the null result below can come only from the dropped
  // container.
  input->raise = false;
  EXPECT_EQ(importer->CreateInBrastin(element, _document->engine), nullptr);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
  // With a null engine as well the call returns null and does not raise.
  EXPECT_EQ(importer->CreateInBrastin(element, nullptr), nullptr);
}

// Only the document's dispatcher makes the importer: the factory table has no row for it.
TEST_F(QORPartImportedCurveFromPCurveTest, Maker_IsTheDispatchersOnly) {
  QORIExchangeElement_var made = CreateImportedCurveFromPCurveInstance();
  ASSERT_TRUE(made);
  EXPECT_STREQ(made.GetImpl()->IsA(), "QORPartImportedCurveFromPCurve");
  // The fixture has the engine answer from the factory table, so the empty result means that the
  // table has no entry for this interface.
  EXPECT_FALSE(_document->engine->CreateOutputElement(IID_QORIExchangeCurveFromPCurve));
}
