// The curve importer base: the M2 road through the engine's call-back, the failure road with its
// tags, the 1D reparametrisation and the end points given to an XGM curve.
#include "QORPartImportedCurve.h"

#include "QORBody.h"
#include "QORCurve.h"
#include "QORDXExchangeOptions.h"
#include "QORDXM2Curve.h"
#include "QORDXM2Engine.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeOptions.h"
#include "QORLine.h"
#include "QORMassProperties1D.h"
#include "QORMathConstants.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportedBSplineCurve.h"
#include "QORPartImportedBSplineCurveTestSupport.h"
#include "QORPartImportedCircle.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedLine.h"
#include "QORPartNames.h"
#include "QORXGMElementsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

// A curve importer making a chosen chain of segments, or nothing (null or an empty list).
class QORTestCurveImporter : public QORPartImportedCurve {
public:
  // A chain of n points gives n - 1 lines. With no point or one point the loop does not run and
  // the list comes back empty, which differs from the null list. The caller owns the list; calls
  // counts every entry, also one that returns null.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var&,
                                                QORPartInterface* engine) override {
    ++calls;
    if (nullList)
      return nullptr;
    auto* list = new QORListValQORBaseUnknown_var;
    for (std::size_t i = 1; i < chain.size(); ++i)
      list->Append(
          QORBaseUnknown_var(engine->GetGeometricContainer()->CreateLine(chain[i - 1], chain[i])));
    return list;
  }
  using QORPartImportedCurve::SetPointsOnXGMCurve;
  // Opens the stored M2 object to the tests, which check that a refused input does not replace it.
  QORMMMObject* M2Object() const { return _M2Y7Object; }

  std::vector<QORMathPoint> chain;
  bool nullList = false;
  int calls = 0;
};

class QORPartImportedCurveTest : public ImportTest {
protected:
  QORPartInterface* Engine() { return _document->engine; }
  std::vector<std::string> Texts() const { return _sink->Texts(); }
  bool HasTextStarting(const std::string& prefix) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(prefix, 0) == 0)
        return true;
    return false;
  }
};

// A missing measure gives -1, which no real length can equal, so the comparison fails and no null
// pointer is followed.
double LengthOf(QORIHRXObject* object) {
  auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, object));
  return length ? length->GetLength() : -1.0;
}

TEST_F(QORPartImportedCurveTest, CreateM2Y7_NullDocumentEngine_StoresTheInputAndMakesNothing) {
  QORPartImportedLine* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input = LineInput();
  EXPECT_EQ(importer->CreateM2Y7(input, nullptr), nullptr);
  // The input is stored before the null engine is refused, so _InputCurve is set although nothing
  // was made.
  EXPECT_EQ(importer->_InputCurve.Ptr(), input.Ptr());
  EXPECT_EQ(importer->_PartInterface, nullptr);
}

// The engine's curve object calls back CreateC2; its transfer is a wire of the input's length.
TEST_F(QORPartImportedCurveTest, CreateM2Y7_Line_GivesAnM2CurveTransferredIntoAWire) {
  // The M2 engine is created by hand and has to exist before CreateM2Y7, which makes its curve
  // object through it.
  Engine()->NewDXM2Engine();
  QORPartImportedLine* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input = LineInput(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QORMMMObject* object = importer->CreateM2Y7(input, Engine());
  auto* curve = dynamic_cast<QORDXM2Curve*>(object);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetNbC2Curves(), 1);
  // The M2 curve refers back to the importer; that is how it reaches CreateC2. The importer's
  // handle is therefore kept for the whole test.
  EXPECT_EQ(curve->GetImportedCurve().Ptr(), static_cast<QORBaseUnknown*>(importer));
  QORBody* body = Engine()->GetDXM2Engine()->Transfer(curve);
  ASSERT_NE(body, nullptr);
  // The line runs from x = 0 to x = 10, so a wire that lost or doubled a piece would show a
  // different length.
  EXPECT_NEAR(LengthOf(body), 10.0, 1e-9);
}

TEST_F(QORPartImportedCurveTest, CreateM2Y7_Circle_GivesOneC2CurveTransferredIntoItsWire) {
  Engine()->NewDXM2Engine();
  QOR_var<QORExchangeModelCircle> circle = _model.Make<QORExchangeModelCircle>();
  ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                QORMathVector(1, 0, 0), 2.0));
  QORBaseUnknown_var input(circle.Ptr());
  QORPartImportedCircle* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  auto* curve = dynamic_cast<QORDXM2Curve*>(importer->CreateM2Y7(input, Engine()));
  ASSERT_NE(curve, nullptr);
  // The closed circle stays in one piece here: nothing in this test has asked the importer to
  // split closed curves.
  EXPECT_EQ(curve->GetNbC2Curves(), 1);
  QORBody* body = Engine()->GetDXM2Engine()->Transfer(curve);
  ASSERT_NE(body, nullptr);
  // The circumference for radius 2 is 2 * pi * 2 = 4 * pi, about 12.566.
  EXPECT_NEAR(LengthOf(body), 4 * QORPI, 1e-9);
}

// The line importer refuses a line shorter than the resolution: no C2 curve, no M2 object.
TEST_F(QORPartImportedCurveTest, CreateM2Y7_CurveMakingNothing_GivesNull) {
  Engine()->NewDXM2Engine();
  QORPartImportedLine* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input = LineInput(QORMathPoint(0, 0, 0), QORMathPoint(0.0005, 0, 0));
  EXPECT_EQ(importer->CreateM2Y7(input, Engine()), nullptr);
  // The null result is not the only trace: the importer also records on the input that the line
  // was degenerate.
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kDegenerate);

  // The test importer has an empty chain, so this takes the other way to nothing: a list is
  // returned, but it has no entries.
  QORTestCurveImporter* empty = nullptr;
  QORIExchangeElement_var emptyHandle = ElementHandle(empty);
  QORBaseUnknown_var other = LineInput();
  EXPECT_EQ(empty->CreateM2Y7(other, Engine()), nullptr) << "an empty list appends nothing";
  // The creation was really tried once, so the null comes from its empty result and not from an
  // earlier refusal.
  EXPECT_EQ(empty->calls, 1);
  EXPECT_EQ(empty->M2Object(), nullptr);
}

TEST_F(QORPartImportedCurveTest, CreateM2Y7_InputWithoutIdentifier_IsMadeWithIdentifierZero) {
  Engine()->NewDXM2Engine();
  // The property class has to be in the dictionary before the importer asks the input for its
  // property interface.
  paxdrel_test::RegisterTestProperties();
  QORTestCurveImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  importer->chain = {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)};
  // No identifier is set on this input, in contrast to the named line further down.
  auto unnamed = QOR_var<paxdrel_test::QORTestProperty>::Adopt(new paxdrel_test::QORTestProperty);
  QORBaseUnknown_var input(unnamed.Ptr());
  QORMMMObject* object = importer->CreateM2Y7(input, Engine());
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsClone()) << "made with the identifier 0";

  // The same importer is used again, so this also shows that a second call replaces the stored M2
  // object.
  QORBaseUnknown_var named = LineInput();
  int id = 0;
  QORIExchangeProperty_var(named)->GetId(&id);
  QORMMMObject* second = importer->CreateM2Y7(named, Engine());
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsClone());
  EXPECT_EQ(second->GetId(), static_cast<unsigned int>(id));

  QORTestCurveImporter* other = nullptr;
  QORIExchangeElement_var otherHandle = ElementHandle(other);
  // Another importer's handle serves as an input that does not offer the property interface. The
  // refusal comes before the stored object is touched, which the last expectation checks.
  QORBaseUnknown_var notAProperty(otherHandle.Ptr());
  EXPECT_EQ(importer->CreateM2Y7(notAProperty, Engine()), nullptr);
  EXPECT_EQ(importer->M2Object(), second) << "left as it was";
}

// The failure road tags every curve 3 and reports the count (curve A comes in two pieces at its
// double knot); without curves (a line shorter than the resolution) it answers 1.
TEST_F(QORPartImportedCurveTest, RetrieveGeometry_TagsEachCurveOrAnswersOne) {
  QORPartImportedBSplineCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(paxdrel_bspline_test::CurveA(_model).Ptr());
  int id = 0;
  QORIExchangeProperty_var(input)->GetId(&id);

  // The two lists run in parallel and count from 1: tags[i] belongs to geometry[i].
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint tags;
  // The return value is 0 when curves were appended and 1 when there were none.
  EXPECT_EQ(importer->RetrieveGeometry(Engine(), input, geometry, tags), 0);
  ASSERT_EQ(geometry.Size(), 2);
  ASSERT_EQ(tags.Size(), 2);
  EXPECT_EQ(tags[1], QORPartImportedCurve::kTagCurve);
  EXPECT_EQ(tags[2], QORPartImportedCurve::kTagCurve);
  EXPECT_NE(dynamic_cast<QORCurve*>(geometry[1]), nullptr) << "the curves stay in the container";
  EXPECT_TRUE(HasTextStarting("[7218] QORPartImportedCurve::RetrieveGeometry :2 output 3D curves "
                              "created from input 3D Curve " +
                              std::to_string(id) + "."));

  QORPartImportedLine* line = nullptr;
  QORIExchangeElement_var lineHandle = ElementHandle(line);
  QORBaseUnknown_var shortLine = LineInput(QORMathPoint(0, 0, 0), QORMathPoint(0.0005, 0, 0));
  // The lists still hold the two curves of the first call on purpose. An unchanged size of 2 shows
  // that a failed call neither appends to nor empties them.
  EXPECT_EQ(line->RetrieveGeometry(Engine(), shortLine, geometry, tags), 1);
  EXPECT_EQ(geometry.Size(), 2) << "nothing appended";
  EXPECT_TRUE(HasTextStarting("[7219] QORPartImportedCurve::RetrieveGeometry : no output 3D "
                              "curves created from input 3D Curve "));

  QORTestCurveImporter* counting = nullptr;
  QORIExchangeElement_var countingHandle = ElementHandle(counting);
  // The input is a good one, so the answer 1 can come only from the null engine.
  EXPECT_EQ(counting->RetrieveGeometry(nullptr, input, geometry, tags), 1);
  EXPECT_EQ(counting->calls, 0) << "no document engine, no creation";
}

// With a clean-curve mode in the options the curves go through the curve tools' cleaner first,
// and what it hands back is what the failure road tags.
TEST_F(QORPartImportedCurveTest, RetrieveGeometry_CleansWhenTheOptionsAsk) {
  auto* options = new QORDXExchangeOptions;
  options->SetCleanCurveMode(0.01, 1.0);
  QORDXSetOptions(options);
  // Releases the reference from new. The options are used after this, so QORDXSetOptions must have
  // taken its own.
  options->Release();
  QORTestCurveImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  // Two segments that meet at a right angle. The test leaves open how many curves the cleaner
  // returns and asks only that the list, the tags and the text agree on the number.
  importer->chain = {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0)};
  QORBaseUnknown_var input = LineInput();
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint tags;
  EXPECT_EQ(importer->RetrieveGeometry(Engine(), input, geometry, tags), 0);
  // The options apply to the whole process. They are reset before the first ASSERT, because a
  // failing ASSERT leaves the test at once and would pass the clean mode on to the tests after it.
  QORDXSetOptions(nullptr);
  ASSERT_GE(geometry.Size(), 1);
  EXPECT_EQ(tags.Size(), geometry.Size());
  EXPECT_TRUE(
      HasTextStarting("[7911] Number of output Curve(s) for the input Curve, after Clean: " +
                      std::to_string(geometry.Size())));
}

TEST_F(QORPartImportedCurveTest, RetrieveGeometry_BelowLevelTwo_SendsNoText) {
  SetLevel(1);
  QORTestCurveImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  importer->chain = {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)};
  QORBaseUnknown_var input = LineInput();
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint tags;
  // The curve is still made and tagged: the level changes only what is sent to the sink.
  EXPECT_EQ(importer->RetrieveGeometry(Engine(), input, geometry, tags), 0);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(QORPartImportedCurveTest, CreateListOfCurves_HandsTheListToTheCaller) {
  QORTestCurveImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  importer->chain = {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0), QORMathPoint(1, 1, 0)};
  QORBaseUnknown_var input = LineInput();
  // The chain would give two lines, so the null here is due to the missing engine.
  EXPECT_EQ(importer->CreateListOfCurves(nullptr, input), nullptr);
  QORListValQORBaseUnknown_var* list = importer->CreateListOfCurves(Engine(), input);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 2);
  // The list belongs to the caller, who has to release it with RemoveList.
  QORPartImportedElement::RemoveList(list);
}

TEST_F(QORPartImportedCurveTest, NewParametrisation_MapsAffinelyOnceSet) {
  QORTestCurveImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  EXPECT_EQ(importer->GetNewParam(5.0), 5.0) << "the identity before any call";
  // The arguments are the old range followed by the new one: [0, 10] goes to [1, 2]. For 5 that
  // gives 1 + (5 - 0) * (2 - 1) / (10 - 0) = 1.5, and the ends 0 and 10 land on 1 and 2.
  importer->SetNewParametrisation(0.0, 10.0, 1.0, 2.0);
  EXPECT_EQ(importer->_IsReparametrised, 1);
  EXPECT_DOUBLE_EQ(importer->GetNewParam(5.0), 1.5);
  EXPECT_DOUBLE_EQ(importer->GetNewParam(0.0), 1.0);
  EXPECT_DOUBLE_EQ(importer->GetNewParam(10.0), 2.0);
}

TEST_F(QORPartImportedCurveTest, Flags_AreKeptAsCallersSetThem) {
  QORTestCurveImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  // The defaults are read before any setter runs: an independent curve, no splitting, not closed.
  EXPECT_EQ(importer->GetEdgeOfFace(), QORPartImportedCurve::kIndependentCurve);
  EXPECT_EQ(importer->_SplitIfClosed, 0);
  EXPECT_EQ(importer->IsInputCurveClosed(), 0);
  importer->SetEdgeOfFace(QORPartImportedCurve::kSingleEdgeOfLoop);
  // This only records the wish to split. It is accepted while _IsClosed is still 0, so the order
  // of the two does not matter to the flags.
  importer->SplitIfClosed();
  // Set directly because the test importer never examines its input.
  importer->_IsClosed = 1;
  EXPECT_EQ(importer->GetEdgeOfFace(), 2);
  EXPECT_EQ(importer->_SplitIfClosed, 1);
  EXPECT_EQ(importer->IsInputCurveClosed(), 1);
  EXPECT_EQ(importer->GetImporterObject(), static_cast<QORBaseUnknown*>(importer));
}

// End points reach the XGM curve when the input gives them; both are traced either way.
TEST_F(QORPartImportedCurveTest, SetPointsOnXGMCurve_GivesTheEndPointsOrTracesZeros) {
  QORTestCurveImporter* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  ASSERT_NE(store, nullptr);
  {
    // The inner block makes all element and curve handles go out of scope before the manager is
    // deleted at the end.
    QORXGMElement_var element;
    ASSERT_EQ(store->CreateOneXGMLine(1, element), S_OK);
    QORXGMCurve_var curve(element.CastTo<QORXGMCurve>());
    QORBaseUnknown_var bounded = LineInput(QORMathPoint(1, 2, 3), QORMathPoint(4, 2, 3));
    importer->SetPointsOnXGMCurve(bounded, curve);
    QORMathPoint a, b;
    ASSERT_EQ(curve->GetEndPoints(a, b), S_OK);
    EXPECT_EQ(a, QORMathPoint(1, 2, 3));
    EXPECT_EQ(b, QORMathPoint(4, 2, 3));

    // A second, fresh XGM line is needed, since the first already has end points and GetEndPoints
    // would succeed on it.
    QORXGMElement_var other;
    ASSERT_EQ(store->CreateOneXGMLine(2, other), S_OK);
    QORXGMCurve_var unbounded(other.CastTo<QORXGMCurve>());
    QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
    // Set from a point and a direction only, with no range, so the exchange line has no end points
    // to offer.
    line->SetLine(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0));
    _sink->Clear();
    importer->SetPointsOnXGMCurve(QORBaseUnknown_var(line.Ptr()), unbounded);
    // The zeros in the texts below are therefore only traced: they are not stored in the curve as
    // end points.
    EXPECT_EQ(unbounded->GetEndPoints(a, b), E_FAIL) << "no end points given";
    const std::vector<std::string> texts = Texts();
    // The sink was cleared just before the call, so the two texts are all that it sent.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "[7347] -- XGM Curve -- Curve Start Point : X = 0 ; Y = 0 ; Z = 0");
    EXPECT_EQ(texts[1], "[7348] -- XGM Curve -- Curve  End  Point : X = 0 ; Y = 0 ; Z = 0");

    // The bounded input is used again, so the silence comes from the level and not from a lack of
    // end points.
    SetLevel(3);
    _sink->Clear();
    importer->SetPointsOnXGMCurve(bounded, curve);
    EXPECT_TRUE(Texts().empty()) << "traced from level 4 only";
  }
  // This fixture has no TearDown of its own, so the manager is deleted here to keep the two lines
  // out of later tests.
  QORXGMElementsManager::DeleteInstance();
}

} // namespace
