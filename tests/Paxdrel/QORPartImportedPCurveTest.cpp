// The p-curve importer base: the list an edge use asks for (null and empty results, the split of
// a single p-curve, the domain check against the options), the failure road's tags, the linear
// reparametrisation and the XGM support of a p-curve.
#include "QORPartImportedPCurve.h"

#include "QORCurve.h"
#include "QORCylinder.h"
#include "QORDXExchangeOptions.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeOptions.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORPlane.h"
#include "QORSurLimits.h"
#include "QORXGMElementsManager.h"
#include "QORXGMPLineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

constexpr const char* kEdgeKey = "QORPartImportedEdgeOnSurface.Error.Edge";
constexpr const char* kSplitKey = "QORPartImportedEdgeUse.Info.PCurveSplit";
constexpr double kResolution = 0.001;

// A p-curve importer whose CreateInBrastin makes what the test asks for in the container.
class QORTestPCurveImporter : public QORPartImportedPCurve {
public:
  using Make = std::function<QORListValQORBaseUnknown_var*(QORGeoFactory*)>;
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var&,
                                                QORPartInterface* engine) override {
    ++calls;
    return make ? make(engine->GetGeometricContainer().Ptr()) : nullptr;
  }
  Make make;
  int calls = 0;
};

// Installs exchange options for its lifetime, with a full-topology answer when one is given.
class ScopedFullTopo {
public:
  explicit ScopedFullTopo(const int* mode) {
    auto* options = new QORDXExchangeOptions;
    if (mode)
      options->SetFullTopoMode(*mode);
    QORDXSetOptions(options);
    options->Release();
  }
  ~ScopedFullTopo() { QORDXSetOptions(nullptr); }
};

class QORPartImportedPCurveTest : public ImportTest {
protected:
  QORPartImportedPCurveTest() {
    _importerHandle = ElementHandle(_importer);
    QORGeoFactory* container = Container();
    _plane = container->CreatePlane(
        QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
    _plane->SetLimits(QORSurLimits(0, 0, 1, 1));
    _cylinder = container->CreateCylinder(
        QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)), 2.0, 0, 3, 0, 2 * M_PI);
  }

  // What the fixture holds goes before the live-object check.
  void TearDown() override {
    _importerHandle = QORIExchangeElement_var();
    ImportTest::TearDown();
  }

  QORGeoFactory* Container() { return _document->engine->Container(); }

  // The importer's CreateInBrastin makes p-lines (a, b) on support, one per pair.
  void MakePLines(QORSurface* support, std::vector<std::pair<QORSurParam, QORSurParam>> pairs) {
    _made.clear();
    _importer->make = [this, support, pairs](QORGeoFactory* container) {
      auto* list = new QORListValQORBaseUnknown_var;
      for (const auto& pair : pairs) {
        QORPLine* pline = container->CreatePLine(pair.first, pair.second, support);
        _made.push_back(pline);
        list->Append(QORBaseUnknown_var(pline));
      }
      return list;
    };
  }

  // An exchange p-line from a to b, on support when given.
  QORBaseUnknown_var PLineInput(const QORMathPoint2D& a, const QORMathPoint2D& b,
                                QORExchangeModelSurface* support = nullptr) {
    QOR_var<QORExchangeModelPLine> pline = _model.Make<QORExchangeModelPLine>();
    EXPECT_TRUE(pline->SetFromPoints(a, b));
    if (support)
      pline->SetSupport(support);
    return QORBaseUnknown_var(pline.Ptr());
  }

  unsigned char List(QORListValQORBaseUnknown_var*& list, QORSurLimits& domain) {
    QORBaseUnknown_var input = PLineInput(QORMathPoint2D(0, 0), QORMathPoint2D(1, 0));
    return _importer->CreateListOfPCurves(_document->engine, input, list, domain);
  }

  bool HasText(const std::string& prefix) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(prefix, 0) == 0)
        return true;
    return false;
  }

  QORTestPCurveImporter* _importer = nullptr;
  QORIExchangeElement_var _importerHandle;
  QORPlane* _plane = nullptr;
  QORCylinder* _cylinder = nullptr;
  std::vector<QORBaseUnknown*> _made;
};

QORMathPoint StartOf(QORBaseUnknown* object) {
  auto* curve = dynamic_cast<QORCurve*>(object);
  return curve->EvalPoint(curve->GetLimits().GetStart());
}

QORMathPoint EndOf(QORBaseUnknown* object) {
  auto* curve = dynamic_cast<QORCurve*>(object);
  return curve->EvalPoint(curve->GetLimits().GetEnd());
}

TEST_F(QORPartImportedPCurveTest, CreateListOfPCurves_NullEngine_AnswersOneAndLeavesTheList) {
  QORListValQORBaseUnknown_var sentinel;
  QORListValQORBaseUnknown_var* list = &sentinel;
  QORSurLimits domain;
  QORBaseUnknown_var input = PLineInput(QORMathPoint2D(0, 0), QORMathPoint2D(1, 0));
  EXPECT_EQ(_importer->CreateListOfPCurves(nullptr, input, list, domain), 1);
  EXPECT_EQ(list, &sentinel);
  EXPECT_EQ(_importer->calls, 0);
}

// A derived importer that made nothing: the edge use goes the 3D way on the null list. The
// complaint is sent only when the derived importer did not record the input as degenerate.
TEST_F(QORPartImportedPCurveTest, CreateListOfPCurves_NullList_ComplainsUnlessAlreadyDegenerate) {
  for (const bool degenerate : {true, false}) {
    _sink->Clear();
    QORBaseUnknown_var input = PLineInput(QORMathPoint2D(0, 0), QORMathPoint2D(1, 0));
    if (degenerate)
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
    QORListValQORBaseUnknown_var* list = nullptr;
    QORSurLimits domain;
    EXPECT_EQ(_importer->CreateListOfPCurves(_document->engine, input, list, domain), 1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(Count(kEdgeKey), degenerate ? 0 : 1) << "degenerate " << degenerate;
  }
}

// An empty list would give the edge an M2 p-curve of no piece: it takes the 3D road instead.
TEST_F(QORPartImportedPCurveTest, CreateListOfPCurves_EmptyList_AnswersZero) {
  _importer->make = [](QORGeoFactory*) { return new QORListValQORBaseUnknown_var; };
  QORListValQORBaseUnknown_var* list = nullptr;
  QORSurLimits domain;
  EXPECT_EQ(List(list, domain), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 0);
  EXPECT_TRUE(domain.IsEmpty());
  QORPartImportedElement::RemoveList(list);
}

// A single p-curve is halved when the flag asks for it or when it is closed (the copy first, the
// p-curve itself second); two p-curves are never split.
TEST_F(QORPartImportedPCurveTest, CreateListOfPCurves_SplitsOnlyASingleClosedOrFlaggedPCurve) {
  const double turn = 2.0 * 2 * M_PI; // the cylinder's u is radius x angle
  struct Case {
    const char* name;
    bool onCylinder;
    std::vector<std::pair<QORSurParam, QORSurParam>> pairs;
    int flag;
    int expected;
  } cases[] = {
      {"open, flag 0", false, {{QORSurParam(0.1, 0.5), QORSurParam(0.9, 0.5)}}, 0, 1},
      {"closed, flag 0", true, {{QORSurParam(0, 1), QORSurParam(turn, 1)}}, 0, 2},
      {"open, flag 1", false, {{QORSurParam(0.1, 0.5), QORSurParam(0.9, 0.5)}}, 1, 2},
      {"two, flag 1",
       false,
       {{QORSurParam(0.1, 0.5), QORSurParam(0.5, 0.5)},
        {QORSurParam(0.5, 0.5), QORSurParam(0.9, 0.5)}},
       1,
       2},
  };
  for (const Case& c : cases) {
    _sink->Clear();
    MakePLines(c.onCylinder ? static_cast<QORSurface*>(_cylinder) : _plane, c.pairs);
    _importer->_SplitIfClosed = c.flag;
    QORListValQORBaseUnknown_var* list = nullptr;
    QORSurLimits domain;
    EXPECT_EQ(List(list, domain), 1) << c.name;
    ASSERT_NE(list, nullptr) << c.name;
    ASSERT_EQ(list->Size(), c.expected) << c.name;
    const bool split = c.pairs.size() == 1 && c.expected == 2;
    EXPECT_EQ(Count(kSplitKey), split ? 1 : 0) << c.name;
    if (split) {
      const QORMathPoint start =
          c.onCylinder ? _cylinder->EvalPoint(QORSurParam(0, 1)) : QORMathPoint(0.1, 0.5, 0);
      EXPECT_NE((*list)[1].Ptr(), _made[0]) << c.name << ": the copy comes first";
      EXPECT_EQ((*list)[2].Ptr(), _made[0]) << c.name;
      EXPECT_LT(StartOf((*list)[1].Ptr()).DistanceTo(start), kResolution) << c.name;
      EXPECT_LT(EndOf((*list)[1].Ptr()).DistanceTo(StartOf((*list)[2].Ptr())), kResolution)
          << c.name;
      if (c.onCylinder) {
        EXPECT_LT(EndOf((*list)[2].Ptr()).DistanceTo(start), kResolution) << c.name;
      }
    }
    QORPartImportedElement::RemoveList(list);
  }
}

// The copy made for a split that does not happen (a p-curve too short to halve) does not stay in
// the container.
TEST_F(QORPartImportedPCurveTest, CreateListOfPCurves_UnsplittablePCurve_LeavesNoCopy) {
  MakePLines(_plane, {{QORSurParam(0.5, 0.5), QORSurParam(0.5015, 0.5)}});
  _importer->_SplitIfClosed = 1;
  QORListValQORBaseUnknown_var* list = nullptr;
  QORSurLimits domain;
  int before = 0;
  for (QORIHRXObject* root = Container()->Next(nullptr); root; root = Container()->Next(root))
    ++before;
  EXPECT_EQ(List(list, domain), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 1);
  int after = 0;
  for (QORIHRXObject* root = Container()->Next(nullptr); root; root = Container()->Next(root))
    ++after;
  EXPECT_EQ(after, before + 1) << "only the p-line itself was added";
  QORPartImportedElement::RemoveList(list);
}

// A p-curve leaving its patch is refused only when FullTopoMode answers exactly 0; options that
// answer nothing (E_FAIL), or no options, keep it and its box.
TEST_F(QORPartImportedPCurveTest, CreateListOfPCurves_PCurveOutOfItsPatch_FollowsFullTopoMode) {
  const int zero = 0;
  const int one = 1;
  struct Case {
    const char* name;
    bool installOptions;
    const int* mode;
    unsigned char expected;
  } cases[] = {
      {"FullTopoMode 0", true, &zero, 0},
      {"FullTopoMode 1", true, &one, 1},
      {"unset", true, nullptr, 1},
  };
  for (const Case& c : cases) {
    _sink->Clear();
    std::unique_ptr<ScopedFullTopo> options;
    if (c.installOptions)
      options = std::make_unique<ScopedFullTopo>(c.mode);
    MakePLines(_plane, {{QORSurParam(0.5, 0.5), QORSurParam(1.5, 0.5)}});
    QORListValQORBaseUnknown_var* list = nullptr;
    QORSurLimits domain;
    EXPECT_EQ(List(list, domain), c.expected) << c.name;
    EXPECT_TRUE(HasText("[7919] !! PCurve out of support domain")) << c.name;
    if (c.expected == 0) {
      EXPECT_TRUE(domain.IsEmpty()) << c.name;
    } else {
      ASSERT_FALSE(domain.IsEmpty()) << c.name;
      EXPECT_NEAR(domain.GetHighU(), 1.5, 1e-9) << c.name;
      EXPECT_NEAR(domain.GetLowU(), 0.5, 1e-9) << c.name;
    }
    QORPartImportedElement::RemoveList(list);
  }
}

TEST_F(QORPartImportedPCurveTest, CreateListOfPCurves_PCurvesInside_GrowTheDomainByTheirBoxes) {
  const int zero = 0;
  ScopedFullTopo options(&zero);
  MakePLines(_plane, {{QORSurParam(0.1, 0.2), QORSurParam(0.4, 0.3)},
                      {QORSurParam(0.4, 0.3), QORSurParam(0.6, 0.9)}});
  QORListValQORBaseUnknown_var* list = nullptr;
  QORSurLimits domain;
  EXPECT_EQ(List(list, domain), 1);
  EXPECT_FALSE(HasText("[7919]"));
  EXPECT_NEAR(domain.GetLowU(), 0.1, 1e-9);
  EXPECT_NEAR(domain.GetLowV(), 0.2, 1e-9);
  EXPECT_NEAR(domain.GetHighU(), 0.6, 1e-9);
  EXPECT_NEAR(domain.GetHighV(), 0.9, 1e-9);
  QORPartImportedElement::RemoveList(list);
}

TEST_F(QORPartImportedPCurveTest, RetrieveGeometry_TagsThePCurvesTwo) {
  MakePLines(_plane, {{QORSurParam(0.1, 0.5), QORSurParam(0.5, 0.5)},
                      {QORSurParam(0.5, 0.5), QORSurParam(0.9, 0.5)}});
  QORBaseUnknown_var input = PLineInput(QORMathPoint2D(0, 0), QORMathPoint2D(1, 0));
  QORListPtrQORBaseUnknown geometry;
  QORRawCollint tags;
  EXPECT_EQ(_importer->RetrieveGeometry(_document->engine, input, geometry, tags), 0);
  ASSERT_EQ(geometry.Size(), 2);
  ASSERT_EQ(tags.Size(), 2);
  EXPECT_EQ(tags[1], QORPartImportedPCurve::kTagPCurve);
  EXPECT_EQ(tags[2], QORPartImportedPCurve::kTagPCurve);
  EXPECT_NE(dynamic_cast<QORPLine*>(geometry[1]), nullptr);
  EXPECT_TRUE(HasText("[7223]"));
}

// Without p-curves the failure road asks for the 3D curve; a document engine that makes no
// importer for the p-curve's type gives none, and the answer is 1 with nothing appended.
TEST_F(QORPartImportedPCurveTest, RetrieveGeometry_NoPCurveAndNo3DCurve_AnswersOne) {
  for (const bool empty : {false, true}) {
    _sink->Clear();
    _importer->make = empty ? QORTestPCurveImporter::Make(
                                  [](QORGeoFactory*) { return new QORListValQORBaseUnknown_var; })
                            : QORTestPCurveImporter::Make();
    QORBaseUnknown_var input = PLineInput(QORMathPoint2D(0, 0), QORMathPoint2D(1, 0));
    QORListPtrQORBaseUnknown geometry;
    QORRawCollint tags;
    EXPECT_EQ(_importer->RetrieveGeometry(_document->engine, input, geometry, tags), 1);
    EXPECT_EQ(geometry.Size(), 0);
    EXPECT_EQ(tags.Size(), 0);
    EXPECT_TRUE(HasText("[7220]"));
    EXPECT_TRUE(HasText("[7222]"));
  }
}

TEST_F(QORPartImportedPCurveTest, NewParametrisation_IsTheAffineMapOnceSet) {
  EXPECT_DOUBLE_EQ(_importer->GetNewParam(5.0), 5.0);
  _importer->SetNewParametrisation(0, 10, 1, 2);
  EXPECT_DOUBLE_EQ(_importer->GetNewParam(5.0), 1.5);
  EXPECT_DOUBLE_EQ(_importer->GetNewParam(10.0), 2.0);
  EXPECT_EQ(_importer->_IsReparametrised, 1);
}

// The XGM p-curve gets the XGM element of the exchange p-curve's own support, made by the
// support's importer from the document engine; without a support the fill fails and says so.
TEST_F(QORPartImportedPCurveTest, InitializeXGMPCurve_GivesTheSupportsXGMElement) {
  _document->engine->answerFromFactoryTable = true;
  QOR_var<QORExchangeModelPlane> plane = _model.Make<QORExchangeModelPlane>();
  ASSERT_TRUE(
      plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0)));
  ASSERT_TRUE(plane->SetRange(0, 0, 1, 1));
  for (const bool withSupport : {true, false}) {
    _sink->Clear();
    QORBaseUnknown_var input = PLineInput(QORMathPoint2D(0.1, 0.1), QORMathPoint2D(0.9, 0.1),
                                          withSupport ? plane.Ptr() : nullptr);
    QORXGMElement_var element;
    ASSERT_EQ(QORXGMElementsManager::GetInstance()->CreateOneXGMPLineCurve(withSupport ? 901 : 902,
                                                                           element),
              S_OK);
    QORXGMPCurve_var xgm(dynamic_cast<QORXGMPCurve*>(element.Ptr()));
    ASSERT_TRUE(xgm);
    QORPartInterface* engine = _document->engine;
    const HRESULT answer = _importer->InitializeXGMPCurve(input, engine, xgm);
    EXPECT_EQ(answer == S_OK, withSupport);
    EXPECT_EQ(xgm->GetSupportSurface() != nullptr, withSupport);
    EXPECT_EQ(Count("QORPartImportedPCurve.Error.XGMinitKO"), withSupport ? 0 : 1);
    EXPECT_EQ(Count("QORPartImportedPCurve.Info.PCSupportSurfaceInitialization"),
              withSupport ? 1 : 0);
  }
  QORXGMElementsManager::DeleteInstance();
}

} // namespace
