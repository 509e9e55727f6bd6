// The wire importer through the VRAX output document: a standalone loop sewn into one wire
// body, an exchange wire whose curves become one-curve wire bodies, and an edge without curve
// importer stopping the whole input.
#include "QORPartImportedWire.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeLoop.h"
#include "QORLine.h"
#include "QORMassProperties1D.h"
#include "QORPartImportedMembersTestSupport.h"
#include "QORUnknownExchangeCurve.h"

#include <gtest/gtest.h>

namespace {

using namespace paxdrel_members_test;

const std::vector<QORMathPoint> kSquare = {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0),
                                           QORMathPoint(1, 1, 0), QORMathPoint(0, 1, 0)};

double LengthOf(QORBody* body) {
  auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, body));
  return length ? length->GetLength() : -1.0;
}

int EdgesOf(QORBody* body) {
  QORListPtrQORCell edges;
  return body ? body->GetCells(1, edges) : -1;
}

class QORPartImportedWireTest : public QORVRAXTest {};

TEST_F(QORPartImportedWireTest, Loop_IsSewnIntoOneWireBody) {
  QORExchangeModel model;
  auto loop = QORExchangeModelBuilder::MakeLineLoop(model, kSquare);
  ASSERT_TRUE(loop);
  auto input = InputOf({loop.Ptr()});
  StatusRecorder statuses;
  QORVRAXHandle document = QORMakeVRAXDocument();
  Import(document, input.Ptr());

  EXPECT_EQ(statuses.Status(loop.Ptr()), 1);
  const std::vector<QORBody*> bodies = KeptBodies(document.Impl());
  ASSERT_EQ(bodies.size(), 1u) << "one datum feature";
  EXPECT_EQ(EdgesOf(bodies[0]), 4);
  EXPECT_NEAR(LengthOf(bodies[0]), 4.0, 1e-9);
}

// An exchange wire is never sewn here, whatever its curves: each curve comes back and the
// document makes a wire body of it.
TEST_F(QORPartImportedWireTest, ExchangeWire_GivesOneWireBodyPerCurve) {
  QORExchangeModel model;
  auto wire = QORExchangeModelBuilder::MakeLineWire(model, kSquare, true);
  ASSERT_TRUE(wire);
  auto input = InputOf({wire.Ptr()});
  StatusRecorder statuses;
  QORVRAXHandle document = QORMakeVRAXDocument();
  Import(document, input.Ptr());

  EXPECT_EQ(statuses.Status(wire.Ptr()), -1);
  const std::vector<QORBody*> bodies = KeptBodies(document.Impl());
  ASSERT_EQ(bodies.size(), 4u);
  for (QORBody* body : bodies) {
    EXPECT_EQ(EdgesOf(body), 1);
    EXPECT_NEAR(LengthOf(body), 1.0, 1e-9);
  }
}

TEST_F(QORPartImportedWireTest, EdgeWithoutCurveImporter_StopsTheLoopWithStatus4) {
  QORExchangeModel model;
  auto loop = QORExchangeModelBuilder::MakeLineLoop(model, kSquare);
  ASSERT_TRUE(loop);
  // The second edge's curve becomes a kind the module has no importer for.
  std::unique_ptr<QORListValQORIExchangeEdge_var> edges(
      QORIExchangeLoop_var(loop.Ptr())->EnumEdges());
  ASSERT_TRUE(edges && edges->Size() == 4);
  auto* second = dynamic_cast<QORExchangeModelEdge*>((*edges)[2].GetImpl());
  ASSERT_NE(second, nullptr);
  auto unknown = model.Make<QORUnknownExchangeCurve>();
  second->SetCurve(unknown);

  auto input = InputOf({loop.Ptr()});
  StatusRecorder statuses;
  QORVRAXHandle document = QORMakeVRAXDocument();
  Import(document, input.Ptr());

  EXPECT_EQ(statuses.Status(loop.Ptr()), 4);
  EXPECT_TRUE(KeptBodies(document.Impl()).empty()) << "no datum feature";
}

// The curve a document is handed as the body becomes a wire of that one curve (on the edge's
// limits), as a point becomes a vertex body.
TEST_F(QORPartImportedWireTest, CurveHandedAsBody_BecomesAOneCurveWireBody) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  document->InitializeAsOutput(QORUnicodeString(_folder.File("curve").c_str()));
  QORGeoFactory_var container = document->GetGeometricContainer();
  ASSERT_TRUE(container);
  QORExchangeModel model;
  auto exchange =
      QORExchangeModelBuilder::MakeLineEdge(model, QORMathPoint(0, 0, 0), QORMathPoint(3, 4, 0));
  ASSERT_TRUE(exchange);
  QORBaseUnknown_var curve(static_cast<QORBaseUnknown*>(
      container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 4, 0))));
  ASSERT_TRUE(curve);
  QORBaseUnknown_var input(static_cast<QORBaseUnknown*>(exchange.Ptr()));
  QORIExchangeElement_var element(input);
  ASSERT_TRUE(element) << "every exchange element keeps its creation information";
  EXPECT_EQ(document->IsCreatedInBrastin(element.Ptr()), S_FALSE);
  EXPECT_EQ(document->CreateDatumFeatureM2Y7(curve, input, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, 0, QORBaseUnknown_var(), 0, nullptr),
            1);
  EXPECT_EQ(document->IsCreatedInBrastin(element.Ptr()), S_OK);
  const std::vector<QORBody*> bodies = KeptBodies(document.Impl());
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(EdgesOf(bodies[0]), 1);
  EXPECT_NEAR(LengthOf(bodies[0]), 5.0, 1e-9);
}

} // namespace
