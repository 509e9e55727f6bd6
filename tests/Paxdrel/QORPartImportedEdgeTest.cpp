// The edge importer: a lone exchange edge becomes the M2 curve of its curve's importer, and through
// the VRAX output document a wire body of datum type 5; edges it cannot import get their status.
#include "QORPartImportedEdge.h"

#include "QORBody.h"
#include "QORDXM2Curve.h"
#include "QORDXM2Engine.h"
#include "QORDictionary.h"
#include "QOREdgeUseTestSupport.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeLine.h"
#include "QORMassProperties1D.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCurve.h"
#include "QORPartNames.h"
#include "QORTraceCapture.h"
#include "QORUnknownExchangeCurve.h"
#include "QORVRAXTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// An edge that is also its own line from (0, 0, 0) to (10, 0, 0), whose GetCurve hands out another
// curve (a circle), so that a test sees which one was imported.
class QORTestEdgeLine : public paxdrel_test::QORTestProperty {
  QOR_DECLARE_CLASS(QORTestEdgeLine)
public:
  // Deliberately disagrees with the line data below: an importer that follows GetCurve ends up
  // with the circle, while one that asks the edge for its own curve type gets the line.
  QORIExchangeCurve_var GetCurve() { return other; }
  QORIExchangeVertex_var GetStartVertex() { return QORIExchangeVertex_var(); }
  QORIExchangeVertex_var GetEndVertex() { return QORIExchangeVertex_var(); }
  // No limits on the curve can be had, and the edge has no vertices either, so its extent comes
  // from the end points and the parameter range.
  HRESULT GetLimitsOnCv(double*) { return E_FAIL; }
  int IsParamReversed() { return 0; }
  HRESULT GetGeometricProperties(double&) { return E_FAIL; }
  HRESULT GetEndPoints(double* start, double* end) {
    for (int i = 0; i < 3; ++i) {
      start[i] = 0.0;
      end[i] = i == 0 ? 10.0 : 0.0;
    }
    return S_OK;
  }
  // The direction below has unit length, so parameters are distances: 0 is the origin and 10 is
  // the end point (10, 0, 0).
  HRESULT GetParamExtents(double* start, double* end) {
    *start = 0.0;
    *end = 10.0;
    return S_OK;
  }
  HRESULT GetParamAtPoint(int, const double*, double*) { return E_NOTIMPL; }
  // Names the line interface, the type by which this edge is to be imported when it is taken as a
  // curve.
  HRESULT GetCurveType(IID* type) {
    *type = IID_QORIExchangeLine;
    return S_OK;
  }
  HRESULT GetLineData(double* origin, double* direction) {
    for (int i = 0; i < 3; ++i) {
      origin[i] = 0.0;
      direction[i] = i == 0 ? 1.0 : 0.0;
    }
    return S_OK;
  }
  // Empty until a test sets it.
  QORIExchangeCurve_var other;
};

// One tie for each of the three interfaces lets a single object answer as edge, curve and line.
// The macros define the creator functions that RegisterTestEdgeLine enters in the dictionary.
QOR_IMPLEMENT_CLASS(QORTestEdgeLine, QORClassPlain, paxdrel_test::QORTestProperty, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeEdge, QORTestEdgeLine, QORClassTiePlain)
QOR_TIE_CREATOR(QORIExchangeCurve, QORTestEdgeLine, QORClassTiePlain)
QOR_TIE_CREATOR(QORIExchangeLine, QORTestEdgeLine, QORClassTiePlain)

void RegisterTestEdgeLine() {
  // The initializer of a local static runs once per process, so tests may call this as often as
  // they like without entering the ties twice.
  static const bool registered = [] {
    paxdrel_test::RegisterTestProperties();
    QORFillDictionary(QORTestEdgeLine::MetaObject(), QORIExchangeEdge::MetaObject(),
                      &CreateTIEQORIExchangeEdgeQORTestEdgeLine, nullptr, 1);
    QORFillDictionary(QORTestEdgeLine::MetaObject(), QORIExchangeCurve::MetaObject(),
                      &CreateTIEQORIExchangeCurveQORTestEdgeLine, nullptr, 1);
    QORFillDictionary(QORTestEdgeLine::MetaObject(), QORIExchangeLine::MetaObject(),
                      &CreateTIEQORIExchangeLineQORTestEdgeLine, nullptr, 1);
    return true;
  }();
  (void)registered;
}

namespace {

using namespace paxdrel_edge_test;
using paxdrel_import_test::ImportTest;

// A VRAX output document that records the datum-feature types it is asked for.
class QORRecordingVRAXDocument : public QORVRAXInterface {
public:
  // Notes the request and then passes it on unchanged, so the import goes on as it would with the
  // plain document.
  int CreateDatumFeatureM2Y7(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                             QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                             QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                             int datumType, QORBaseUnknown_var extra, int count,
                             QORListValQORBaseUnknown_var* elements) override {
    types.push_back(datumType);
    // Pushed before measuring, so that types and lengths keep the same size and index. The -1
    // remains when the body is not a QORBody or cannot be measured.
    lengths.push_back(-1.0);
    if (auto* made = dynamic_cast<QORBody*>(body.Ptr())) {
      auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, made));
      if (length)
        lengths.back() = length->GetLength();
    }
    return QORVRAXInterface::CreateDatumFeatureM2Y7(body, input, cells, red, green, blue, alpha,
                                                    importer, datumType, extra, count, elements);
  }
  std::vector<int> types;
  std::vector<double> lengths;
};

class QORVRAXLoneEdgeTest : public QORVRAXTest {};

TEST_F(QORVRAXLoneEdgeTest, LineEdge_BecomesAWireBodyOfDatumTypeFive) {
  paxdrel_import_test::RecordingReport report;
  QORExchangeModel model;
  QOR_var<QORExchangeModelEdge> edge =
      QORExchangeModelBuilder::MakeLineEdge(model, QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
  input->SetFileName(_folder.File("edge.igs").c_str());
  ASSERT_TRUE(input->AddGeometricalElement(edge.Ptr()));

  auto* output = new QORRecordingVRAXDocument;
  // The handle takes its own reference and the Release below drops the one from new, which leaves
  // the handle as sole owner. The raw pointer stays usable for as long as the handle lives.
  QORIExchangeInterface_var handle(static_cast<QORBaseUnknown*>(output));
  output->Release();
  QORIExchangeInputDocument_var document(input.Ptr());
  EXPECT_EQ(output->Import(document.Ptr()), S_OK);
  // A single request is expected: the edge must not also come out as separate vertices or a second
  // curve.
  ASSERT_EQ(output->types.size(), 1u);
  EXPECT_EQ(output->types[0], QORPartDatumType::kWire);
  EXPECT_NEAR(output->lengths[0], 10.0, 1e-9);
  // Compares the whole list, so an additional status for the edge or its curve would fail too.
  EXPECT_EQ(report.Statuses(), std::vector<int>{QORPartStatus::kCreated});
  EXPECT_EQ(_sink.Sink().CountKey("QORPartImportedElement.Error.Create"), 0);
  EXPECT_EQ(output->Close(), S_OK);
}

// A curve importer that records its input made (status 1) but hands out no curve.
class QORCurveMakingNothing : public QORPartImportedCurve {
public:
  // Returns an empty list rather than null, so the caller sees a curve importer that ran and
  // reported success but left no M2 object to fetch.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface*) override {
    PutResult(input.Ptr(), nullptr, QORPartStatus::kCreated);
    return new QORListValQORBaseUnknown_var;
  }
};

class QORPartImportedEdgeTest : public ImportTest {
protected:
  QORPartImportedEdgeTest() { _doc.engine->NewDXM2Engine(); }
  // The document goes before the base fixture is torn down. _doc refers to the object destroyed
  // here, so nothing may use it afterwards.
  void TearDown() override {
    _docOwner.reset();
    ImportTest::TearDown();
  }
  // Runs an element through the importer made by the factory function, and returns null with a
  // recorded failure if that is not an edge importer.
  QORMMMObject* Import(QORBaseUnknown* element) {
    QORIExchangeElement_var handle = CreateImportedEdgeInstance();
    auto* importer = dynamic_cast<QORPartImportedEdge*>(handle.GetImpl());
    EXPECT_NE(importer, nullptr);
    QORBaseUnknown_var input(element);
    return importer ? importer->CreateM2Y7(input, _doc.engine) : nullptr;
  }
  // Must stay declared ahead of _doc, because members are initialized in this order and the
  // reference is bound to the object created here.
  std::unique_ptr<EdgeUseDocument> _docOwner = std::make_unique<EdgeUseDocument>();
  EdgeUseDocument& _doc = *_docOwner;
  QORTraceCapture _traces;
};

TEST_F(QORPartImportedEdgeTest, LineEdge_GivesTheLineImportersM2Curve) {
  QOR_var<QORExchangeModelEdge> edge =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  auto* curve = dynamic_cast<QORDXM2Curve*>(Import(edge.Ptr()));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetNbC2Curves(), 1);
}

TEST_F(QORPartImportedEdgeTest, EdgeThatIsACurve_IsImportedThroughItsOwnCurveType) {
  RegisterTestEdgeLine();
  auto circle = _model.Make<QORExchangeModelCircle>();
  // The circle's length would be 4 * pi, about 12.57, so it cannot be mistaken for the line's 10.
  ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                QORMathVector(1, 0, 0), 2.0));
  auto* edge = new QORTestEdgeLine;
  edge->id = 8;
  edge->other = QORIExchangeCurve_var(circle.Ptr());
  // The handle keeps the edge alive once the reference from new is released, which lets the raw
  // pointer be used through the rest of the test.
  QORBaseUnknown_var owner(static_cast<QORBaseUnknown*>(edge));
  edge->Release();
  auto* curve = dynamic_cast<QORDXM2Curve*>(Import(edge));
  ASSERT_NE(curve, nullptr);
  // The M2 curve is turned into a body because the length is measured on bodies.
  QORBody* body = _doc.engine->GetDXM2Engine()->Transfer(curve);
  ASSERT_NE(body, nullptr);
  auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, body));
  ASSERT_TRUE(length);
  EXPECT_NEAR(length->GetLength(), 10.0, 1e-9) << "the edge's own line, not its circle";
}

// Two ways to have no importer: an edge whose curve is of an unknown type, and an element that is
// no edge at all. Both must end with the same status and no object.
TEST_F(QORPartImportedEdgeTest, NoImporter_RecordsStatusTwoAndMakesNothing) {
  auto unknown = _model.Make<QORUnknownExchangeCurve>();
  auto edge = _model.Make<QORExchangeModelEdge>();
  edge->SetCurve(unknown.Ptr());
  auto vertex = QORExchangeModelBuilder::MakeVertex(_model, QORMathPoint(1, 2, 3));
  for (QORBaseUnknown* input :
       {static_cast<QORBaseUnknown*>(edge.Ptr()), static_cast<QORBaseUnknown*>(vertex.Ptr())}) {
    EXPECT_EQ(Import(input), nullptr);
    EXPECT_EQ(GetSpecialStatus(input), QORPartStatus::kDegenerate);
  }
  // The text is matched with its trailing newline, at trace level 4.
  EXPECT_TRUE(_traces.Has(4, "Type of Element is not known ... \n"));
}

TEST_F(QORPartImportedEdgeTest, CurveMadeWithoutM2Object_RecordsStatusZero) {
  // Replaces the importer for line curves in this engine, so the ordinary line edge below reaches
  // the one that makes nothing.
  _doc.engine->overrides.push_back(
      {&IID_QORIExchangeLine, [] { return MakeTestImporter<QORCurveMakingNothing>(); }});
  QOR_var<QORExchangeModelEdge> edge =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  // Gives the edge the created status beforehand, so the 0 found at the end can only come from the
  // edge importer overwriting it.
  PutResult(edge.Ptr(), nullptr, QORPartStatus::kCreated);
  EXPECT_EQ(Import(edge.Ptr()), nullptr);
  EXPECT_EQ(GetSpecialStatus(edge.Ptr()), 0) << "the curve reported itself made";
}

} // namespace
