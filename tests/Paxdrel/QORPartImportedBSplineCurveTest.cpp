// The B-spline curve importer: continuity cutting, optimisation, reversal, closed curves and their
// halves, faulty counts, the relimitation by extents and by end points, and the XGM NURBS curve.
#include "QORPartImportedBSplineCurveTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXImportGeomOptions.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeBSplineCurve.h"
#include "QORNurbsCurve.h"
#include "QORPartNames.h"
#include "QORTie.h"
#include "QORXGMElementsManager.h"
#include "QORXGMNurbsCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using paxdrel_test::QORTestProperty;

// An exchange B-spline that reports the counts it is given and reads no data, as a faulty
// translator does.
class QORTestFaultyBSplineCurve : public QORTestProperty {
  // Registered below under this class name with the tie that lets the importer reach it as a
  // QORIExchangeBSplineCurve. It stays outside the unnamed namespace that holds the fixture and
  // the tests.
  QOR_DECLARE_CLASS(QORTestFaultyBSplineCurve)
public:
  // Hands back the fields and S_OK even for impossible counts, so the importer can't rely on the
  // return code and has to judge the numbers itself. The three arrays are left untouched.
  HRESULT GetBSplineInfo(int* degree, int* poles, int* knots, short* rational, short* closed,
                         short* periodic, short* further, double*, double*, double*) {
    *degree = degreeGiven;
    *poles = polesGiven;
    *knots = knotsGiven;
    *rational = *closed = *further = 0;
    *periodic = periodicGiven;
    return S_OK;
  }
  // Counts the call before failing it. A count still at zero afterwards proves that the importer
  // refused the input on its counts alone, before it sized or read anything.
  HRESULT GetBSplineData(int, int, int, double*, double*, double*) {
    ++dataReads;
    return E_FAIL;
  }
  // Left as they are, the defaults describe a non-periodic cubic without poles or knots, which is
  // the first case of the unreadable counts.
  int degreeGiven = 3, polesGiven = 0, knotsGiven = 0;
  short periodicGiven = 0;
  int dataReads = 0;
};

// The two class names given to the tie macro form the name of the creation function that
// RegisterFaultyCurve passes to the dictionary, so renaming the class means changing that call as
// well.
QOR_IMPLEMENT_CLASS(QORTestFaultyBSplineCurve, QORClassPlain, QORTestProperty, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeBSplineCurve, QORTestFaultyBSplineCurve, QORClassTieReused)

namespace {

using namespace paxdrel_bspline_test;
using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

void RegisterFaultyCurve() {
  // The static's initialiser runs once per process, so a repeated call doesn't fill the dictionary
  // a second time. The base test properties are registered before the class derived from them.
  static const bool registered = [] {
    paxdrel_test::RegisterTestProperties();
    QORFillDictionary(QORTestFaultyBSplineCurve::MetaObject(),
                      QORIExchangeBSplineCurve::MetaObject(),
                      &CreateTIEQORIExchangeBSplineCurveQORTestFaultyBSplineCurve, nullptr, 1);
    return true;
  }();
  (void)registered;
}

// What one import made, or nothing.
struct Result {
  // Tells a null list, which means the import gave nothing, from a list that exists but is empty.
  // The curves alone can't show the difference.
  bool made = false;
  std::vector<QORCurve*> curves;
  // Adds up the pieces, so a curve cut in two can be compared with the uncut reference. An import
  // without curves gives 0.
  double Length() const {
    double sum = 0.0;
    for (QORCurve* curve : curves)
      sum += LengthOf(curve);
    return sum;
  }
};

// Each test builds an exchange curve in the model, imports it through a fresh importer and
// compares the resulting curves with a reference, or the messages in the sink with the expected
// ones.
class QORPartImportedBSplineCurveTest : public ImportTest {
protected:
  // The geometry options are one shared instance. Deleting it after each test keeps an
  // optimisation or cleaning mode set by one test from changing what the next one imports.
  ~QORPartImportedBSplineCurveTest() override { QORDXImportGeomOptions::DeleteInstance(); }

  QORGeoFactory* Container() { return _document->engine->GetGeometricContainer().Ptr(); }

  // A fresh importer, set up by prepare, run on input; its curves stay in the container.
  template <class Prepare>
  Result Import(QORBaseUnknown* input, Prepare prepare) {
    // ElementHandle sets the raw pointer, and the handle it returns must stay in scope for as long
    // as the importer is used.
    QORPartImportedBSplineCurve* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    // Flags such as the opposed or split request have to be on the importer before
    // CreateInBrastin, since the curves are made during that call.
    prepare(*importer);
    QORBaseUnknown_var element(input);
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(element, _document->engine);
    Result result;
    if (!list)
      return result;
    result.made = true;
    // These lists count from 1, so the last element is at Size() and index 0 is not an element.
    for (int i = 1; i <= list->Size(); ++i) {
      // The expectation records a failure without stopping the loop, so the null test after it is
      // still needed to keep a null pointer out of the curves.
      auto* curve = dynamic_cast<QORNurbsCurve*>((*list)[i].Ptr());
      EXPECT_NE(curve, nullptr) << "every result is a NURBS curve";
      if (curve)
        result.curves.push_back(curve);
    }
    // Only the list goes here. The curves belong to the container, so the pointers collected above
    // remain usable in the result.
    QORPartImportedElement::RemoveList(list);
    return result;
  }
  Result Import(QORBaseUnknown* input) {
    return Import(input, [](QORPartImportedBSplineCurve&) {});
  }

  // Optimisation asked for free curves at tolerance 10 r, the old optimiser measuring (mode 1).
  void AskOptimisation() {
    // 0.01 is ten times the 0.001 of _tolerance. CreateInstance also makes the options exist,
    // which the later GetInstance calls in the tests depend on.
    QORDXImportGeomOptions::CreateInstance()->SetOptimizeC2ModeForIndependentCurves(0.01, 1);
  }

  QORTolerance _tolerance{0.001};
};

TEST_F(QORPartImportedBSplineCurveTest, CurveB_IsOneC2CurveThroughB) {
  auto b = CurveB(_model);
  const Result result = Import(b.Ptr());
  ASSERT_TRUE(result.made);
  ASSERT_EQ(result.curves.size(), 1u);
  EXPECT_LT(Deviation(Container(), *QORFreeFormReferences::CurveB(_tolerance), 0, 2, result.curves),
            0.001);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.CrvC2"), 1);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.BSplineCrvNotCut"), 1);
  EXPECT_EQ(GetSpecialStatus(b.Ptr()), 0) << "success is the caller's to record";

  SetLevel(2);
  // Without this the CrvC2 message of the first import would still be counted and the check for
  // zero would fail.
  _sink->Clear();
  ASSERT_TRUE(Import(b.Ptr()).made);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.CrvC2"), 0) << "from level 3 only";
}

// A's knot 1 is doubled: without optimisation the cut goes there, and the pieces keep A.
TEST_F(QORPartImportedBSplineCurveTest, CurveA_IsCutInTwoAtItsDoubleKnot) {
  auto a = CurveA(_model);
  const Result result = Import(a.Ptr());
  ASSERT_EQ(result.curves.size(), 2u);
  // (3, 2.25, 0) is A's point at knot 1. Checking it as the end of one piece and the start of the
  // other shows both the place of the cut and that no gap opens there.
  EXPECT_LT(result.curves[0]->GetEndPoint().DistanceTo(QORMathPoint(3, 2.25, 0)), 1e-9);
  EXPECT_LT(result.curves[1]->GetStartPoint().DistanceTo(QORMathPoint(3, 2.25, 0)), 1e-9);
  const auto reference = QORFreeFormReferences::CurveA(_tolerance);
  EXPECT_NEAR(result.Length(), QORFreeFormReferences::Length(*reference, 0, 2), 1e-6);
  // A fixed figure besides the reference's own length, so an error shared by the reference and the
  // import would still show.
  EXPECT_NEAR(result.Length(), 7.86813, 1e-5);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.CrvNotC2"), 1);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedBSplineCurve.Info.BSplineCrvNbCut"), 2);
  // -1 is the deviation reported when no optimisation took place; a real deviation is zero or
  // more.
  EXPECT_EQ(LastParameter("QORPartImportedBSplineCurve.Info.BSplineCrvDeviationOptimize"), "-1");
}

TEST_F(QORPartImportedBSplineCurveTest, Optimisation_MakesAOneCurveWithinTheTolerance) {
  AskOptimisation();
  auto a = CurveA(_model);
  const Result result = Import(a.Ptr());
  ASSERT_EQ(result.curves.size(), 1u);
  // The bound is the optimiser's 0.01 and not the 0.001 used for curve B, because joining the
  // pieces may move the curve by up to that tolerance.
  EXPECT_LT(Deviation(Container(), *QORFreeFormReferences::CurveA(_tolerance), 0, 2, result.curves),
            0.01);
  const double deviation =
      std::stod(LastParameter("QORPartImportedBSplineCurve.Info.BSplineCrvDeviationOptimize"));
  // Rules out the -1 that stands for no optimisation, which the upper bound alone would let
  // through.
  EXPECT_GE(deviation, 0.0);
  EXPECT_LE(deviation, 0.01);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.OptimizeNew"), 1);
}

// No optimisation for a ruled surface's profile; an edge curve is never cleaned, where the same
// curve free is joined into one by the cleaner.
TEST_F(QORPartImportedBSplineCurveTest, NoOptimiseOrEdgeCurve_KeepsTheCut) {
  AskOptimisation();
  auto a = CurveA(_model);
  // Optimisation is still switched on in the options here, so the two pieces show that the
  // importer's own flag takes precedence over them.
  const Result profile = Import(a.Ptr(), [](QORPartImportedBSplineCurve& i) { i.SetNoOptimize(); });
  EXPECT_EQ(profile.curves.size(), 2u);
  EXPECT_EQ(LastParameter("QORPartImportedBSplineCurve.Info.BSplineCrvDeviationOptimize"), "-1");
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.OptimizeNew"), 0);

  // Removes the optimisation request first, so that only the cleaner set on the next line can join
  // the pieces.
  QORDXImportGeomOptions::GetInstance()->Unset();
  QORDXImportGeomOptions::GetInstance()->SetCleanCurveMode(0.01, 1.0);
  const Result edge = Import(a.Ptr(), [](QORPartImportedBSplineCurve& i) {
    i.SetEdgeOfFace(QORPartImportedCurve::kEdgeOfLoop);
  });
  EXPECT_EQ(edge.curves.size(), 2u);
  // The counterpart of the edge import: same curve and same options but no edge mark, so the mark
  // alone accounts for the different number of curves.
  const Result free = Import(a.Ptr());
  ASSERT_EQ(free.curves.size(), 1u) << "the cleaner joins the two pieces of a free curve";
  EXPECT_LT(Deviation(Container(), *QORFreeFormReferences::CurveA(_tolerance), 0, 2, free.curves),
            0.01);
}

TEST_F(QORPartImportedBSplineCurveTest, Opposed_StartsAtTheInputsEnd) {
  auto a = CurveA(_model);
  const Result result =
      Import(a.Ptr(), [](QORPartImportedBSplineCurve& i) { i.SetOpposedToGeometry(); });
  ASSERT_EQ(result.curves.size(), 2u);
  // Reversal applies to the order of the pieces as well as to each piece. Forward, A runs from (0,
  // 0, 0) through its cut to (6, 0, 0); opposed, the first piece starts at (6, 0, 0) and the
  // second ends at (0, 0, 0).
  EXPECT_LT(result.curves[0]->GetStartPoint().DistanceTo(QORMathPoint(6, 0, 0)), 1e-9);
  EXPECT_LT(result.curves[1]->GetEndPoint().DistanceTo(QORMathPoint(0, 0, 0)), 1e-9);
}

// Counts a translator may report: nothing is read or made, the input gets status 6.
TEST_F(QORPartImportedBSplineCurveTest, UnreadableCounts_GiveStatusSixAndNothing) {
  RegisterFaultyCurve();
  struct Case {
    const char* name;
    int degree, poles, knots;
    short periodic;
    bool noPole, noKnot;
  };
  // A non-periodic curve needs poles + degree + 1 knots: 5 poles of degree 3 need 9, so 10 is
  // refused. The last two cases satisfy that sum (5 + 0 + 1 = 6, and 0x7fffffff - 4 + 4 =
  // 0x7fffffff), so they are refused for the degree and for the size of the coordinate array
  // instead.
  const Case cases[] = {
      {"no pole, no knot", 3, 0, 0, 0, true, true},
      {"no pole", 3, 0, 8, 0, true, false},
      {"negative counts", 3, -4, -8, 0, true, true},
      {"knots not poles + order", 3, 5, 10, 0, false, false},
      {"periodic, more knots than written out", 3, 5, 10, 1, false, false},
      {"periodic, no more knots than poles", 3, 5, 5, 1, false, false},
      {"degree 0", 0, 5, 6, 0, false, false},
      {"poles beyond an int of coordinates", 3, 0x7fffffff - 4, 0x7fffffff, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto faulty = QOR_var<QORTestFaultyBSplineCurve>::Adopt(new QORTestFaultyBSplineCurve);
    faulty->id = 7;
    faulty->degreeGiven = c.degree;
    faulty->polesGiven = c.poles;
    faulty->knotsGiven = c.knots;
    faulty->periodicGiven = c.periodic;
    _sink->Clear();
    EXPECT_FALSE(Import(faulty.Ptr()).made);
    EXPECT_EQ(GetSpecialStatus(faulty.Ptr()), QORPartStatus::kInvalid);
    EXPECT_EQ(faulty->dataReads, 0);
    std::vector<std::string> expected;
    // The messages are listed in the order the importer must send them: periodic, then missing
    // poles, then missing knots, and the general error last.
    if (c.periodic)
      expected.push_back("QORPartImportedBSplineCurve.Info.BSplineCrvIsPeriodic");
    if (c.noPole)
      expected.push_back("QORPartImportedBSplineCurve.Error.NoPole");
    if (c.noKnot)
      expected.push_back("QORPartImportedBSplineCurve.Error.NoKnot");
    expected.push_back("QORPartImportedBSplineCurve.Error.BsplCrv");
    // Compares the whole sequence, so an extra message or a different order fails as well as a
    // missing one.
    EXPECT_EQ(Keys(), expected);
  }
}

// O is written out periodic: read as such, it is one C2 closed curve; asked to split, the cut
// halves it.
TEST_F(QORPartImportedBSplineCurveTest, PeriodicOctagon_IsOneClosedCurveOrTwoHalves) {
  auto o = Octagon(_model);
  const auto reference = QORFreeFormReferences::Octagon(_tolerance);
  // O's range runs from 3 to 11, both ends being the same point, so this is the length of one full
  // turn.
  const double length = QORFreeFormReferences::Length(*reference, 3, 11);
  const Result whole = Import(o.Ptr());
  ASSERT_EQ(whole.curves.size(), 1u);
  EXPECT_LT(whole.curves[0]->GetStartPoint().DistanceTo(whole.curves[0]->GetEndPoint()), 1e-9);
  EXPECT_NEAR(whole.Length(), length, 1e-6 * length);
  EXPECT_LT(Deviation(Container(), *reference, 3, 11, whole.curves), 0.001);

  const Result halves = Import(o.Ptr(), [](QORPartImportedBSplineCurve& i) { i.SplitIfClosed(); });
  ASSERT_EQ(halves.curves.size(), 2u);
  EXPECT_NEAR(LengthOf(halves.curves[0]), length / 2, 1e-6 * length);
  EXPECT_NEAR(LengthOf(halves.curves[1]), length / 2, 1e-6 * length);
  EXPECT_LT(halves.curves[0]->GetEndPoint().DistanceTo(halves.curves[1]->GetStartPoint()), 1e-9);
}

TEST_F(QORPartImportedBSplineCurveTest, NoContainer_RaisesFromItsOutermostHandler) {
  auto b = CurveB(_model);
  _document->engine->DropContainer();
  QORPartImportedBSplineCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(b.Ptr());
  // Values no expected error carries: if the import raised nothing, the checks on line and file
  // below would fail.
  int line = 0;
  std::string file;
  try {
    importer->CreateInBrastin(input, _document->engine);
  } catch (...) {
    // Turns the exception being handled into a QORError, so it has to be called inside the
    // handler.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    line = error->GetLine();
    file = error->GetFileName().Std();
  }
  // The line is the one the error reports for the outermost handler, so it has to follow when code
  // moves in the importer's source.
  EXPECT_EQ(line, 1455);
  EXPECT_EQ(file, "QORPartImportedBSplineCurve");
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Error.BSplineCrvException"), 1);
}

// Extents as a translator reports them, on B (knots 0, 1, 2; snap distance 5 r).
TEST_F(QORPartImportedBSplineCurveTest, Extents_CutTheCurveSnappedOrderedAndInside) {
  struct Case {
    const char* name;
    double start, end;
    QORMathPoint first, last;
    const char* key;
  };
  const auto reference = QORFreeFormReferences::CurveB(_tolerance);
  // The snap distance is 0.005. An end at 1.0001 is 0.0001 from knot 1 and moves onto it; 1.0 and
  // 1.004 are only 0.004 apart, so the limits are ignored and the whole curve is kept. 1.7 and 0.3
  // are exchanged, and -1 is brought back to 0.
  const Case cases[] = {
      {"the whole range", 0, 2, QORMathPoint(0, 0, 0), QORMathPoint(6, 0, 0), nullptr},
      {"an end within the snap distance of a knot", 0, 1.0001, QORMathPoint(0, 0, 0),
       QORMathPoint(3, 2.25, 0), nullptr},
      {"limits closer than the snap distance", 1.0, 1.004, QORMathPoint(0, 0, 0),
       QORMathPoint(6, 0, 0), nullptr},
      {"decreasing", 1.7, 0.3, reference->Evaluate(0.3), reference->Evaluate(1.7),
       "QORPartImportedBSplineCurve.Info.PermuteLimitsKnots"},
      {"outside the curve", -1, 2, QORMathPoint(0, 0, 0), QORMathPoint(6, 0, 0),
       "QORPartImportedBSplineCurve.Warning.AdjustedLimitsKnots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new curve for each case, so the extents reported in one case can't reach the next.
    auto b = CurveB(_model);
    ASSERT_TRUE(b->SetReportedExtents(c.start, c.end));
    _sink->Clear();
    const Result result = Import(b.Ptr());
    ASSERT_EQ(result.curves.size(), 1u);
    EXPECT_LT(result.curves[0]->GetStartPoint().DistanceTo(c.first), 1e-9);
    EXPECT_LT(result.curves[0]->GetEndPoint().DistanceTo(c.last), 1e-9);
    if (c.key) {
      EXPECT_EQ(Count(c.key), 1);
    }
    // The sum covers both messages: with a key exactly one was sent, so the other is absent, and
    // without a key neither was.
    EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.PermuteLimitsKnots") +
                  Count("QORPartImportedBSplineCurve.Warning.AdjustedLimitsKnots"),
              c.key ? 1 : 0);
  }
  EXPECT_LT(reference->Evaluate(0.3).DistanceTo(QORMathPoint(0.9, 1.41525, 0)), 1e-9);
}

// After the arc-length spread the knot tables differ: the extents still land on A's points.
TEST_F(QORPartImportedBSplineCurveTest, Extents_AfterTheSpreadMapThroughTheKnotTables) {
  AskOptimisation();
  auto a = CurveA(_model);
  ASSERT_TRUE(a->SetReportedExtents(0.3, 1.7));
  // Import would drop its importer on return, and this test reads the importer's knot tables after
  // the run, so it calls CreateInBrastin itself.
  QORPartImportedBSplineCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(a.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 1);
  // Shows that the spread really changed the knots. With equal tables the end points below would
  // be right even if nothing were mapped.
  EXPECT_NE(importer->GetOldKnots(), importer->GetNewKnots());
  auto* curve = dynamic_cast<QORCurve*>((*list)[1].Ptr());
  // These are A's points at the reported 0.3 and 1.7. The optimised curve may deviate by 0.01,
  // hence the looser bound.
  EXPECT_LT(curve->GetStartPoint().DistanceTo(QORMathPoint(0.9, 1.41525, 0)), 0.01);
  EXPECT_LT(curve->GetEndPoint().DistanceTo(QORMathPoint(5.1, 0.87975, 0)), 0.01);
  QORPartImportedElement::RemoveList(list);
}

// End points only, on the octagon O (range [3, 11], closure point C(3) = C(11)).
TEST_F(QORPartImportedBSplineCurveTest, EndPointsAtTheClosurePoint_GiveTheWholeClosedCurve) {
  const auto reference = QORFreeFormReferences::Octagon(_tolerance);
  const double length = QORFreeFormReferences::Length(*reference, 3, 11);
  auto o = Octagon(_model);
  // Parameters 3 and 11 give the same point, so the reported ends coincide. They must be read as
  // the full turn and not as a piece of no length.
  ASSERT_TRUE(o->SetReportedEndPoints(reference->Evaluate(3), reference->Evaluate(11)));
  const Result whole = Import(o.Ptr());
  ASSERT_EQ(whole.curves.size(), 1u);
  EXPECT_NEAR(whole.Length(), length, 1e-6 * length);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.MergedExtr"), 1);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Info.ClosedCrv"), 1);
  // Closed for the cut too: asked to split, it comes out in two halves.
  const Result halves = Import(o.Ptr(), [](QORPartImportedBSplineCurve& i) { i.SplitIfClosed(); });
  EXPECT_EQ(halves.curves.size(), 2u);
  EXPECT_NEAR(halves.Length(), length, 1e-6 * length);
}

TEST_F(QORPartImportedBSplineCurveTest, EndPointsAcrossTheClosurePoint_RebuildThePieceThroughIt) {
  const auto reference = QORFreeFormReferences::Octagon(_tolerance);
  const double length = QORFreeFormReferences::Length(*reference, 3, 11);
  auto o = Octagon(_model);
  // From 9 the piece runs to 11, which is the same point as 3, and on to 5: 2 + 2 = 4 of the range
  // of 8, hence half the length.
  ASSERT_TRUE(o->SetReportedEndPoints(reference->Evaluate(9), reference->Evaluate(5)));
  const Result result = Import(o.Ptr());
  ASSERT_EQ(result.curves.size(), 1u);
  QORCurve* piece = result.curves[0];
  EXPECT_LT(piece->GetStartPoint().DistanceTo(reference->Evaluate(9)), 1e-6);
  EXPECT_LT(piece->GetEndPoint().DistanceTo(reference->Evaluate(5)), 1e-6);
  EXPECT_NEAR(result.Length(), length / 2, 1e-6 * length);
  // The other half, from 5 to 9 and reversed, would have the same ends and the same length. Only
  // the passage through the closure point tells the two apart.
  EXPECT_LT(DistanceTo(Container(), reference->Evaluate(3), result.curves), 0.001)
      << "through the closure point";
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Warning.PbLimitation"), 1);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Warning.ClosurePointOnEdge"), 1);
  const Result halves = Import(o.Ptr(), [](QORPartImportedBSplineCurve& i) { i.SplitIfClosed(); });
  EXPECT_EQ(halves.curves.size(), 2u) << "the edge closes over the closure point";
}

// A point the search cannot place stands for the nearer end of the curve.
TEST_F(QORPartImportedBSplineCurveTest, EndPointFarFromTheCurve_IsTheNearerEnd) {
  const auto reference = QORFreeFormReferences::CurveB(_tolerance);
  auto b = CurveB(_model);
  // (16, 0, 0) lies 10 from B's end (6, 0, 0) and 16 from its start, so the end is the one that
  // must stand in for it.
  ASSERT_TRUE(b->SetReportedEndPoints(reference->Evaluate(0.3), QORMathPoint(16, 0, 0)));
  const Result result = Import(b.Ptr());
  ASSERT_EQ(result.curves.size(), 1u);
  EXPECT_LT(result.curves[0]->GetStartPoint().DistanceTo(reference->Evaluate(0.3)), 1e-6);
  EXPECT_LT(result.curves[0]->GetEndPoint().DistanceTo(QORMathPoint(6, 0, 0)), 1e-9);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Warning.ProjPointCrvFail"), 1);
  EXPECT_EQ(Count("QORPartImportedBSplineCurve.Error.BSplineCrvEndPoint"), 0)
      << "the nearer end is a parameter";
}

TEST_F(QORPartImportedBSplineCurveTest, XGMElement_IsTheInputsCurveFilledOnce) {
  auto a = CurveA(_model);
  ASSERT_TRUE(a->SetReportedExtents(0, 2));
  QORPartImportedBSplineCurve* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(a.Ptr());
  QORPartInterface* engine = _document->engine;
  {
    // Both element handles live in this inner block so that they are released before the elements
    // manager is deleted after it.
    QORXGMElement_var element;
    ASSERT_EQ(importer->GetXGMElement(input, engine, element), S_OK);
    auto* nurbs = element.CastTo<QORXGMNurbsCurve>();
    ASSERT_NE(nurbs, nullptr);
    QORMathPoint start, end;
    ASSERT_EQ(nurbs->GetEndPoints(start, end), S_OK);
    EXPECT_EQ(start, QORMathPoint(0, 0, 0));
    EXPECT_EQ(end, QORMathPoint(6, 0, 0));
    QORCurve* curve = nullptr;
    ASSERT_EQ(nurbs->CreateCurve(Container(), curve), S_OK);
    ASSERT_NE(curve, nullptr);
    EXPECT_LT(Deviation(Container(), *QORFreeFormReferences::CurveA(_tolerance), 0, 2, {curve}),
              0.001);

    QORXGMElement_var again;
    ASSERT_EQ(importer->GetXGMElement(input, engine, again), S_OK);
    // The same pointer means that the second request returned the element already filled instead
    // of making another.
    EXPECT_EQ(again.Ptr(), element.Ptr());
    EXPECT_EQ(Count("QORPartImportedElement.Error.XGMinitKO"), 0);
  }
  QORXGMElementsManager::DeleteInstance();
}

} // namespace
