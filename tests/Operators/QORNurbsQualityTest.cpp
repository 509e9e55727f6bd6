// NURBS quality checker: one small definition per diagnostic type that shows it, the corrections
// that clear close knots, bad end tangents and closure mismatches, a clean cubic that shows none,
// and surfaces collapsed in one and in both directions.
#include "QORNurbsQuality.h"

#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORMathSetOfPoints.h"
#include "QOROperatorTestSupport.h"
#include "QORSoftwareConfiguration.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using QORNurbsQualityTest = QOROperatorTest;

// Builds small NURBS curves and surfaces, runs the quality checker on them and verifies what it
// finds and what it can correct. Plain curve data is turned into a form, and a checker is created
// on that form. Checks are added before Run and corrections before RunCorrection; a corrected
// curve or surface is then taken from the checker before Remove. Most curve fixtures carry the
// defect of one type, while surfaces are built inside their own tests.
struct CurveData {
  int degree;
  std::vector<double> knots;
  // One entry per distinct knot. Their sum less degree and 1 must equal the number of poles: for
  // kClean 4 + 1 + 1 + 1 + 4 = 11, and 11 - 3 - 1 = 7.
  std::vector<int> multiplicities;
  std::vector<QORMathPoint> poles;
  std::vector<double> weights; // empty: not rational
};

std::unique_ptr<QORFrFNurbsMultiForm> Form(const QORGeoFactory& container, const CurveData& d) {
  QORMathSetOfPoints poles;
  for (const QORMathPoint& p : d.poles)
    poles.Append(p);
  const QORKnotVector knots(d.degree, false, static_cast<int>(d.knots.size()), d.knots.data(),
                            d.multiplicities.data());
  // Adopt takes over the reference that creation gave, so the handle releases it when the function
  // returns.
  QOR_var<QORSoftwareConfiguration> configuration =
      QOR_var<QORSoftwareConfiguration>::Adopt(new QORSoftwareConfiguration);
  // The rational flag and the weight pointer both depend on whether weights is empty, so they
  // cannot disagree.
  return std::make_unique<QORFrFNurbsMultiForm>(
      configuration.Ptr(), poles, 1, knots, 3, !d.weights.empty(),
      d.weights.empty() ? nullptr : d.weights.data(), *container.GetTolerance());
}

// A cubic of four arcs along a gentle wave: nothing to find.
const CurveData kClean = {
    3,
    {0, 1, 2, 3, 4},
    {4, 1, 1, 1, 4},
    {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}, {6, 0, 0}},
    {}};

struct TypeCase {
  const char* name;
  int type;
  CurveData data;
  // True if RunCorrection must deliver a new curve without the defect, false if it must deliver
  // none.
  bool corrected;
};

// Later tests pick entries 0 and 6 by index, so the order matters. The first entry has the poles
// and multiplicities of kClean, which leaves the knots as the cause of its finding. In the last
// one the double knot equals the degree, so the curve passes through (2, 0, 0) and turns there
// from x to y.
const TypeCase kTypeCases[] = {
    {"two knots 1e-9 apart",
     QORNurbsCloseKnots,
     {3,
      {0, 1, 1 + 1e-9, 2, 3},
      {4, 1, 1, 1, 4},
      {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}, {6, 0, 0}},
      {}},
     true},
    {"poles within 0.0003 of each other",
     QORNurbsCollapsed,
     {3, {0, 1}, {4, 4}, {{0, 0, 0}, {0.0001, 0, 0}, {0.0002, 0.0001, 0}, {0.0003, 0, 0}}, {}},
     false},
    {"first control segment turned back",
     QORNurbsBadEndTangent,
     {3, {0, 1, 2}, {4, 1, 4}, {{0, 0, 0}, {-1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}}, {}},
     true},
    {"ends 0.0005 apart",
     QORNurbsClosureMismatch,
     {3, {0, 1, 2}, {4, 1, 4}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {0.0005, 0, 0}}, {}},
     true},
    {"weights 1 to 1e7",
     QORNurbsBadWeights,
     {3, {0, 1}, {4, 4}, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, {1, 1e7, 1, 1}},
     false},
    {"an arc of 0.0002",
     QORNurbsDegenerateArc,
     {1, {0, 1, 2, 3}, {2, 1, 1, 2}, {{0, 0, 0}, {1, 0, 0}, {1.0002, 0, 0}, {2, 0, 0}}, {}},
     false},
    {"a right angle at a double knot of a quadratic",
     QORNurbsKink,
     {2, {0, 1, 2}, {3, 2, 3}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}}, {}},
     false},
};

// Counts the errors of one type on a fresh checker, so no check from elsewhere can add to the
// result. EXPECT is used because the ASSERT macros return without a value and do not compile in a
// function returning int; -1 stands for a checker that was not created.
int Findings(QORGeoFactory* container, const QORFrFNurbsMultiForm& form, int type) {
  QORNurbsQuality* checker = QORCreateNurbsQuality(container, &form);
  EXPECT_NE(checker, nullptr);
  if (!checker)
    return -1;
  // Level 0 reports findings as errors, which is why the warnings must stay at 0 below.
  EXPECT_TRUE(checker->AddCheck(type, 0));
  EXPECT_EQ(checker->Run(), QORRunOk);
  const int found = checker->GetNumberOfErrors();
  // Findings are numbered from 1, not from 0.
  for (int i = 1; i <= found; ++i)
    EXPECT_EQ(checker->GetFindingType(i), type);
  EXPECT_EQ(checker->GetNumberOfWarnings(), 0);
  checker->Remove();
  return found;
}

} // namespace

TEST_F(QORNurbsQualityTest, EachTypeFoundOnItsFixtureAndCorrectedWherePossible) {
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QORFrFNurbsMultiForm> form = Form(*Container(), c.data);
    ASSERT_TRUE(form->IsValid());
    const int found = Findings(Container(), *form, c.type);
    EXPECT_GE(found, 1);

    // This checker is asked for a correction only: RunCorrection needs no check added and no Run
    // before it.
    QORNurbsQuality* checker = QORCreateNurbsQuality(Container(), form.get());
    ASSERT_TRUE(checker->AddCorrection(c.type));
    EXPECT_EQ(checker->RunCorrection(), QORRunOk);
    // Taken before Remove, and owned by the test from here on, so it can be used after the checker
    // is gone.
    std::unique_ptr<QORFrFNurbsMultiForm> corrected(checker->TakeNewMultiForm());
    checker->Remove();
    // A type that cannot be corrected is no failure: the run code is still QORRunOk and only the
    // new form is missing.
    if (!c.corrected) {
      EXPECT_EQ(corrected, nullptr) << "nothing changed";
      continue;
    }
    ASSERT_NE(corrected, nullptr);
    EXPECT_TRUE(corrected->IsValid());
    // A new checker looks at the corrected curve for the same type, so the correction is not
    // judged by its own report.
    EXPECT_EQ(Findings(Container(), *corrected, c.type), 0);
  }
}

TEST_F(QORNurbsQualityTest, CorrectionDiagnosticCountsTheFindingsCleared) {
  std::unique_ptr<QORFrFNurbsMultiForm> form = Form(*Container(), kTypeCases[0].data);
  QORNurbsQuality* checker = QORCreateNurbsQuality(Container(), form.get());
  checker->AddCorrection(QORNurbsCloseKnots);
  // The curve has no kink, so this correction must run alongside the other and count 0.
  checker->AddCorrection(QORNurbsKink); // nothing to correct
  ASSERT_EQ(checker->RunCorrection(), QORRunOk);
  EXPECT_EQ(checker->GetCorrectionDiagnostic(QORNurbsCloseKnots), 1);
  EXPECT_EQ(checker->GetCorrectionDiagnostic(QORNurbsKink), 0);
  std::unique_ptr<QORFrFNurbsMultiForm> corrected(checker->TakeNewMultiForm());
  ASSERT_NE(corrected, nullptr);
  // The first call handed over ownership, so a second one must not return the same pointer again.
  EXPECT_EQ(checker->TakeNewMultiForm(), nullptr) << "given once";
  EXPECT_EQ(checker->TakeNewBipar(), nullptr);
  // The knots 0, 1, 1 + 1e-9, 2, 3 bound four arcs; without one of the close pair three remain.
  EXPECT_EQ(corrected->GetKnotVector().GetNumberOfArcs(), 3) << "the close knot went";
  // The corrected curve keeps the shape within the resolution.
  const QORCrvLimits range = form->GetLimits();
  // Both curves are evaluated at the same parameter, so this also shows that the parametrisation
  // was kept, not just the shape. The 21 samples include both ends.
  for (int i = 0; i <= 20; ++i) {
    const double t = range.GetStart() + (range.GetEnd() - range.GetStart()) * i / 20;
    EXPECT_LT(form->Evaluate(t).DistanceTo(corrected->Evaluate(t)), Container()->GetResolution());
  }
  checker->Remove();
}

TEST_F(QORNurbsQualityTest, CleanCubicShowsNoneOfTheTypes) {
  std::unique_ptr<QORFrFNurbsMultiForm> form = Form(*Container(), kClean);
  QORNurbsQuality* checker = QORCreateNurbsQuality(Container(), form.get());
  ASSERT_NE(checker, nullptr);
  // Each type is asked for twice with different arguments, and type % 2 alternates between errors
  // and warnings, so both counters are put to the test.
  for (int type = 0; type < QORNurbsQuality::kNumberOfTypes; ++type) {
    EXPECT_TRUE(checker->AddCheck(type, type % 2, -1.0, 1));
    EXPECT_TRUE(checker->AddCheck(type, 0, -1.0, 0));
  }
  ASSERT_EQ(checker->Run(), QORRunOk);
  EXPECT_EQ(checker->GetNumberOfErrors(), 0);
  EXPECT_EQ(checker->GetNumberOfWarnings(), 0);
  // With no findings, even index 1 is out of range and gives -1, which is no type.
  EXPECT_EQ(checker->GetFindingType(1), -1);
  checker->Remove();
}

TEST_F(QORNurbsQualityTest, FindingsCountAsErrorsOrWarningsErrorsFirst) {
  std::unique_ptr<QORFrFNurbsMultiForm> kinked = Form(*Container(), kTypeCases[6].data);
  QORNurbsQuality* checker = QORCreateNurbsQuality(Container(), kinked.get());
  // The warning is asked for first on purpose. One kink checked at both levels gives two findings,
  // and the index runs on from the errors into the warnings, so 2 is valid.
  checker->AddCheck(QORNurbsKink, 1);
  checker->AddCheck(QORNurbsKink, 0);
  ASSERT_EQ(checker->Run(), QORRunOk);
  EXPECT_EQ(checker->GetNumberOfErrors(), 1);
  EXPECT_EQ(checker->GetNumberOfWarnings(), 1);
  EXPECT_EQ(checker->GetFindingType(2), QORNurbsKink);
  // Type 8, level 2 and type -1 are out of range, and the refusal is told by the return value.
  EXPECT_FALSE(checker->AddCheck(8, 0));
  EXPECT_FALSE(checker->AddCheck(0, 2));
  EXPECT_FALSE(checker->AddCorrection(-1));
  checker->Remove();

  QORNurbsQuality* empty = QORCreateNurbsQuality(Container(), kinked.get());
  EXPECT_EQ(empty->Run(), QORRunInvalidInput) << "no check asked";
  EXPECT_EQ(empty->RunCorrection(), QORRunInvalidInput);
  empty->Remove();

  // A form built without data is not valid, so the factory returns null rather than a checker that
  // fails later.
  QORFrFNurbsMultiForm invalid;
  EXPECT_EQ(QORCreateNurbsQuality(Container(), &invalid), nullptr);
  EXPECT_EQ(QORCreateNurbsQuality(nullptr, kinked.get()), nullptr);
  EXPECT_EQ(QORCreateNurbsQuality(Container(), static_cast<const QORFrFNurbsBipar*>(nullptr)),
            nullptr);
}

// A bilinear patch whose rows of poles along u are 0.0001 long is collapsed along u; one whose
// poles all lie within 0.0002 is collapsed both ways.
TEST_F(QORNurbsQualityTest, CollapsedSurfacesOneFindingPerDirection) {
  const double knots[] = {0, 1};
  const int multiplicities[] = {2, 2};
  // Degree 1 with both end knots doubled gives 4 - 1 - 1 = 2 poles per direction, hence four poles
  // for the patch.
  const QORKnotVector linear(1, false, 2, knots, multiplicities);
  struct Case {
    const char* name;
    QORMathPoint poles[4]; // (1, 1), (1, 2), (2, 1), (2, 2): v fastest
    int collapsed;
  };
  // In the thin patch, poles that differ only in u are 0.0001 apart while those along v are 1
  // apart: one finding. In the last patch both distances are tiny: two findings.
  const Case cases[] = {
      {"a square", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, 0},
      {"thin along u", {{0, 0, 0}, {0, 1, 0}, {0.0001, 0, 0}, {0.0001, 1, 0}}, 1},
      {"a point", {{0, 0, 0}, {0, 0.0002, 0}, {0.0001, 0, 0}, {0.0002, 0.0001, 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORFrFNurbsBipar bipar(nullptr, linear, linear, c.poles, nullptr, 2, 2,
                           *Container()->GetTolerance());
    ASSERT_TRUE(bipar.IsValid());
    QORNurbsQuality* checker = QORCreateNurbsQuality(Container(), &bipar);
    ASSERT_NE(checker, nullptr);
    checker->AddCheck(QORNurbsCollapsed, 0);
    ASSERT_EQ(checker->Run(), QORRunOk);
    EXPECT_EQ(checker->GetNumberOfErrors(), c.collapsed);
    checker->Remove();
  }
}

TEST_F(QORNurbsQualityTest, SurfaceCloseKnotsRemoved) {
  const double knotsU[] = {0, 1, 1 + 1e-9, 2};
  // The sum 8 less degree 2 and 1 gives 5 poles along u; along v it is 4 - 1 - 1 = 2.
  const int multU[] = {3, 1, 1, 3};
  const double knotsV[] = {0, 1};
  const int multV[] = {2, 2};
  std::vector<QORMathPoint> poles;
  // The inner loop runs over v, the order the surface expects. The height alternates between 0 and
  // 0.5 along u, so the surface is not flat.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 2; ++j)
      poles.emplace_back(i, j, (i % 2) * 0.5);
  QORFrFNurbsBipar bipar(nullptr, QORKnotVector(2, false, 4, knotsU, multU),
                         QORKnotVector(1, false, 2, knotsV, multV), poles.data(), nullptr, 5, 2,
                         *Container()->GetTolerance());
  ASSERT_TRUE(bipar.IsValid());
  QORNurbsQuality* checker = QORCreateNurbsQuality(Container(), &bipar);
  checker->AddCheck(QORNurbsCloseKnots, 1);
  ASSERT_EQ(checker->Run(), QORRunOk);
  EXPECT_EQ(checker->GetNumberOfWarnings(), 1);
  // The same checker goes on from checking to correcting; it need not be created again.
  checker->AddCorrection(QORNurbsCloseKnots);
  ASSERT_EQ(checker->RunCorrection(), QORRunOk);
  EXPECT_EQ(checker->GetCorrectionDiagnostic(QORNurbsCloseKnots), 1);
  // The input was a surface, so the result comes from TakeNewBipar and there is no curve to take.
  EXPECT_EQ(checker->TakeNewMultiForm(), nullptr);
  std::unique_ptr<QORFrFNurbsBipar> corrected(checker->TakeNewBipar());
  ASSERT_NE(corrected, nullptr);
  // Three arcs along u become two once one of the close knots is gone.
  EXPECT_EQ(corrected->GetKnotVectorU().GetNumberOfArcs(), 2);
  checker->Remove();
}
