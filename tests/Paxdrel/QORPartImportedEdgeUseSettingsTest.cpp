// The settings the edge use reads once per process: the same tests run in three executables, one
// without either setting, one with QORDXOldID_EdgeUse and one with QORDXDontSplitMonoCurveLoops.
#include "QORPartImportedEdgeUse.h"

#include "QORPartImportedEdgeUseTestFixture.h"

#include <cstdlib>

namespace {

using namespace paxdrel_edge_test;

bool Defined(const char* name) { return std::getenv(name) != nullptr; }

// A single-edge loop closes on itself: its one p-curve is cut in two so that the engine can put
// a vertex between them, unless the setting keeps it whole.
TEST_F(QORPartImportedEdgeUseTest, SingleEdgeLoopOfOnePCurve_IsSplitUnlessTheSettingSaysNo) {
  SetLevel(2);
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  use->SetPCurve(nullptr);
  auto* made = dynamic_cast<QORDXM2Edge*>(Import(use.Ptr(), NewLoop(), 1));
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetNumberOfPCurves(), 1);
  EXPECT_TRUE(HasText("[7951] !! Loop with only one PCurve (1814) !!! To Split !!! "));
  if (Defined("QORDXDontSplitMonoCurveLoops")) {
    EXPECT_EQ(made->GetPCurve(1)->GetNumberOfPieces(), 1);
    EXPECT_EQ(Count("QORPartImportedEdgeUse.Info.PCurveSplit"), 0);
    return;
  }
  ASSERT_EQ(made->GetPCurve(1)->GetNumberOfPieces(), 2);
  EXPECT_EQ(Count("QORPartImportedEdgeUse.Info.PCurveSplit"), 1);
  QORPCurve* first = made->GetPCurve(1)->GetPiece(1);
  QORPCurve* second = made->GetPCurve(1)->GetPiece(2);
  EXPECT_NEAR(first->GetEndPoint().DistanceTo(second->GetStartPoint()), 0.0, kTolerance)
      << "the halves follow one another";
  EXPECT_NEAR(first->GetStartPoint().DistanceTo(QORMathPoint(0, 0, 0)), 0.0, kTolerance);
  EXPECT_NEAR(second->GetEndPoint().DistanceTo(QORMathPoint(10, 0, 0)), 0.0, kTolerance);
}

// With the former identifiers each use of an edge is numbered after itself, so two faces no
// longer share the edge.
TEST_F(QORPartImportedEdgeUseTest, TwoUsesOfOneEdge_ShareItsM2EdgeUnlessOldIdentifiers) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  edge->SetId(12);
  QOR_var<QORExchangeModelEdgeUse> first = Use(edge.Ptr(), false);
  QOR_var<QORExchangeModelEdgeUse> second = Use(edge.Ptr(), true);
  first->SetId(101);
  second->SetId(102);
  first->SetPCurve(nullptr);
  second->SetPCurve(nullptr);
  QORMMMObject* a = Import(first.Ptr(), NewLoop());
  QORMMMObject* b = Import(second.Ptr(), NewLoop());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  if (Defined("QORDXOldID_EdgeUse")) {
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetId(), 101u);
    EXPECT_EQ(b->GetId(), 102u);
    return;
  }
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetId(), 12u);
}

} // namespace
