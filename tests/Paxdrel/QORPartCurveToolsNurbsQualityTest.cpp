// The curve tools' quality check of imported B-spline definitions: what is rejected, what is
// accepted with findings, what the corrections replace, and the messages each road sends, on the
// modeler's NURBS quality checker.
#include "QORPartCurveTools.h"

#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORMathSetOfPoints.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace paxdrel_test;

namespace {

// Knots are listed once each with their multiplicities. The number of poles must be the sum of the
// multiplicities less the degree less 1.
struct CurveData {
  int degree;
  std::vector<double> knots;
  std::vector<int> multiplicities;
  std::vector<QORMathPoint> poles;
};

// The multiplicities sum to 11, so 11 - 3 - 1 = 7 poles; the knots are evenly spaced.
const CurveData kClean = {
    3,
    {0, 1, 2, 3, 4},
    {4, 1, 1, 1, 4},
    {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}, {6, 0, 0}}};
// All four poles lie within 0.0003 of the first, which the check reports as Diag1.
const CurveData kCollapsed = {
    3, {0, 1}, {4, 4}, {{0, 0, 0}, {0.0001, 0, 0}, {0.0002, 0.0001, 0}, {0.0003, 0, 0}}};
// The poles and multiplicities of kClean, with two inner knots only 1e-9 apart, so the knots alone
// cause the finding Diag0.
const CurveData kCloseKnots = {
    3,
    {0, 1, 1 + 1e-9, 2, 3},
    {4, 1, 1, 1, 4},
    {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}, {6, 0, 0}}};
// The second pole lies at x = -1 while the others advance along +x, so the curve starts off
// backwards: the bad end tangent reported as Diag2.
const CurveData kTurnedBack = {
    3, {0, 1, 2}, {4, 1, 4}, {{0, 0, 0}, {-1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}}};

using Message = std::pair<std::string, int>; // key, level

// The sink listens at kTexts, so the messages of levels 0 and 1 are both caught and the tests can
// compare whole message lists.
class QORPartCurveToolsNurbsQualityTest : public ::testing::Test {
protected:
  QORPartCurveToolsNurbsQualityTest()
      : _container(QORGeoFactory_var::Adopt(new QORGeoFactory)),
        _sink(QORPartMessageLevel::kTexts) {}
  ~QORPartCurveToolsNurbsQualityTest() override { QORPartCurveTools::DeleteInstance(); }

  QORPartCurveTools& Tools() { return *QORPartCurveTools::GetInstance(); }
  // The caller owns the form. The tools may delete it and put a corrected one in its place, so it
  // has to be deleted through the pointer that was passed to them.
  QORFrFNurbsMultiForm* Form(const CurveData& d) {
    QORMathSetOfPoints poles;
    for (const QORMathPoint& p : d.poles)
      poles.Append(p);
    return new QORFrFNurbsMultiForm(nullptr, poles, 1,
                                    QORKnotVector(d.degree, false, static_cast<int>(d.knots.size()),
                                                  d.knots.data(), d.multiplicities.data()),
                                    3, false, nullptr, *_container->GetTolerance());
  }
  // A bilinear patch on the four poles ((1, 1), (1, 2), (2, 1), (2, 2)).
  QORFrFNurbsBipar* Patch(const std::vector<QORMathPoint>& poles) {
    // Degree 1 with two knots of multiplicity 2 gives 2 poles in each direction. The second pole
    // index varies fastest, and the caller deletes the patch.
    const double knots[] = {0, 1};
    const int multiplicities[] = {2, 2};
    const QORKnotVector linear(1, false, 2, knots, multiplicities);
    return new QORFrFNurbsBipar(nullptr, linear, linear, poles.data(), nullptr, 2, 2,
                                *_container->GetTolerance());
  }
  // Keeps the order of sending, and checks on the way that each message comes from the import
  // catalog.
  std::vector<Message> Messages() const {
    std::vector<Message> messages;
    for (const QORExchangeMessage& m : const_cast<RecordingSink&>(_sink).Sink().GetMessages()) {
      EXPECT_EQ(m.catalog, QORPartCatalog::kImport);
      messages.emplace_back(m.key.ConvertToChar(), m.level);
    }
    return messages;
  }

  QORGeoFactory_var _container;
  RecordingSink _sink;
};

// The same findings are sent under one prefix or the other, depending on which definition the
// caller gave.
const std::string kCurve = "QORPartImportedBSplineCurve.";
const std::string kSurface = "QORPartImportedBSplineSurface.";

TEST_F(QORPartCurveToolsNurbsQualityTest, Curves_AnswersAndMessagesByFlags) {
  // The answer is the value written through the last argument and the result is what the call
  // returns; replaced tells whether the form pointer was changed.
  struct Case {
    const char* name;
    CurveData data;
    unsigned char flags;
    int answer;
    HRESULT result;
    bool replaced;
    std::vector<Message> messages;
  };
  // The flags add up: 1 alone only reports, 3 = 1 + 2 also corrects the close knots and 5 = 1 + 4
  // the end tangent. For kCloseKnots that turns answer 7 with result 1 into answer 1 with S_OK,
  // and the finding is sent at level 1 instead of 0.
  const Case cases[] = {
      {"clean cubic", kClean, 1, 1, S_OK, false, {}},
      {"collapsed curve",
       kCollapsed,
       1,
       2,
       1,
       false,
       {{kCurve + "Warning.CheckNurbsQualDiag1", 0}}},
      {"close knots found by the final check",
       kCloseKnots,
       1,
       7,
       1,
       false,
       {{kCurve + "Warning.CheckNurbsQualDiag0", 0}}},
      {"close knots corrected",
       kCloseKnots,
       3,
       1,
       S_OK,
       true,
       {{kCurve + "Warning.CheckNurbsQualDiag0", 1}, {kCurve + "Info.CorrectionOK", 1}}},
      {"bad end tangent corrected",
       kTurnedBack,
       5,
       1,
       S_OK,
       true,
       {{kCurve + "Warning.CheckNurbsQualDiag2", 1}, {kCurve + "Info.CorrectionOK", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink.Clear();
    QORFrFNurbsMultiForm* form = Form(c.data);
    ASSERT_TRUE(form->IsValid());
    // Kept for comparing addresses only: after a correction it points to a deleted form and must
    // not be followed.
    QORFrFNurbsMultiForm* const given = form;
    // A null surface makes the check run on the curve.
    QORFrFNurbsBipar* surface = nullptr;
    int answer = 0;
    EXPECT_EQ(
        Tools().CheckNurbsQuality(_container.Ptr(), &form, &surface, nullptr, &c.flags, &answer),
        c.result);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(form != given, c.replaced); // the old one is deleted (sanitizers)
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsValid());
    EXPECT_EQ(Messages(), c.messages);
    delete form;
  }
}

TEST_F(QORPartCurveToolsNurbsQualityTest, Surfaces_RejectedOnlyWhenCollapsedBothWays) {
  const unsigned char flags = 1;
  // Collapsed both ways: two findings, rejected.
  QORFrFNurbsBipar* point = Patch({{0, 0, 0}, {0, 0.0002, 0}, {0.0001, 0, 0}, {0.0002, 0.0001, 0}});
  QORFrFNurbsMultiForm* noCurve = nullptr;
  int answer = 0;
  EXPECT_EQ(Tools().CheckNurbsQuality(_container.Ptr(), &noCurve, &point, nullptr, &flags, &answer),
            1);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(Messages(), (std::vector<Message>{{kSurface + "Warning.CheckNurbsQualDiag1", 0}}));
  delete point;

  // Collapsed along u only: the check goes on to the final pass, which finds the thin arcs.
  _sink.Clear();
  // Here v spans 1 and only u, at 0.0001, is collapsed. That finding alone does not end the check,
  // so the answer is not 2 although the result is 1 again.
  QORFrFNurbsBipar* thin = Patch({{0, 0, 0}, {0, 1, 0}, {0.0001, 0, 0}, {0.0001, 1, 0}});
  EXPECT_EQ(Tools().CheckNurbsQuality(_container.Ptr(), &noCurve, &thin, nullptr, &flags, &answer),
            1);
  EXPECT_NE(answer, 2);
  const std::vector<Message> messages = Messages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages.front(), Message(kSurface + "Warning.CheckNurbsQualDiag1", 0));
  // The first message is the collapse along u, checked above. For the rest only the start of the
  // key is compared, so the test does not depend on which findings the final pass makes.
  for (std::size_t i = 1; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].first.rfind(kSurface + "Warning.CheckNurbsQualDiag", 0), 0u);
    EXPECT_EQ(messages[i].second, 0) << "the final pass tells at every level";
  }
  delete thin;
}

TEST_F(QORPartCurveToolsNurbsQualityTest, NeitherDefinition_FailsWithTheAnswerGood) {
  // The first call passes valid pointers to null definitions, and the answer is still written as
  // 1, so a caller has to look at the result too. The second passes null for the pointers
  // themselves and for the answer.
  QORFrFNurbsMultiForm* noCurve = nullptr;
  QORFrFNurbsBipar* noSurface = nullptr;
  int answer = 0;
  EXPECT_EQ(
      Tools().CheckNurbsQuality(_container.Ptr(), &noCurve, &noSurface, nullptr, nullptr, &answer),
      E_FAIL);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(
      Tools().CheckNurbsQuality(_container.Ptr(), nullptr, nullptr, nullptr, nullptr, nullptr),
      E_FAIL);
  EXPECT_TRUE(Messages().empty());
}

// A correction the checker cannot make keeps the caller's definition and fails.
TEST_F(QORPartCurveToolsNurbsQualityTest, CorrectNurbs_KeepsTheDefinitionWithoutACorrection) {
  QORFrFNurbsMultiForm* form = Form(kClean);
  QORFrFNurbsMultiForm* const given = form;
  QORFrFNurbsBipar* surface = nullptr;
  // Starts at -1, so the 0 read after the clean curve is known to have been written.
  int count = -1;
  EXPECT_EQ(
      Tools().CheckNurbsDiagnostic(0, 0, 1, _container.Ptr(), &form, &surface, nullptr, 1, count),
      S_OK);
  EXPECT_EQ(count, 0);
  // With null as the first argument there is nothing to take a correction from: the call fails and
  // leaves the form alone.
  EXPECT_EQ(Tools().CorrectNurbs(nullptr, 0, 0, &form, &surface), E_FAIL);
  EXPECT_EQ(form, given);

  // The collapsed curve has no correction: the finding stays and "CorrectionKO" follows.
  _sink.Clear();
  QORFrFNurbsMultiForm* collapsed = Form(kCollapsed);
  QORFrFNurbsMultiForm* const collapsedGiven = collapsed;
  // The finding keeps level 0, where a corrected one is sent at level 1, and the KO message
  // follows it.
  EXPECT_EQ(Tools().CheckNurbsDiagnostic(0, 1, 0, _container.Ptr(), &collapsed, &surface, nullptr,
                                         1, count),
            1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(collapsed, collapsedGiven);
  EXPECT_EQ(Messages(), (std::vector<Message>{{kCurve + "Warning.CheckNurbsQualDiag1", 0},
                                              {kCurve + "Warning.CorrectionKO", 0}}));
  // Neither form was replaced, so both are still the ones made here and are freed once each.
  delete form;
  delete collapsed;
}

} // namespace
