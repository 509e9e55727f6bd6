// With QORDXFaceKO (read at load) the edge use's p-curve road gives its owner copies of the
// p-curves it made, for the KO geometry of a face that may fail later.
#include "QORPartImportedEdgeUse.h"

#include "QORPartImportedEdgeUseTestFixture.h"

namespace {

using namespace paxdrel_edge_test;

TEST_F(QORPartImportedEdgeUseTest, FaceKO_CopiesTheMadePCurvesIntoTheOwnersList) {
  QOR_var<QORExchangeModelEdge> edge = LineEdge(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QOR_var<QORExchangeModelEdgeUse> use = Use(edge.Ptr());
  auto importer =
      QOR_var<QORPartImportedEdgeUse>::Adopt(new QORPartImportedEdgeUse(Support(), NewLoop(), 2));
  QORListPtrQORGeometry made;
  importer->SetListForGeometry(&made);
  QORBaseUnknown_var input(use.Ptr());
  unsigned char flag = 0;
  auto* m2Edge = dynamic_cast<QORDXM2Edge*>(importer->CreateM2Y7(
      input, Engine(), flag, QORPartImportedEdgeUse::kSeveralEdgeUses, nullptr, 0));
  ASSERT_NE(m2Edge, nullptr);
  QORDXM2PCurve* pcurve = m2Edge->GetPCurve(1);
  ASSERT_NE(pcurve, nullptr);
  ASSERT_EQ(made.Size(), pcurve->GetNumberOfPieces());
  for (int i = 1; i <= made.Size(); ++i) {
    auto* copy = dynamic_cast<QORPCurve*>(made[i]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, pcurve->GetPiece(i)) << "a copy, not the piece the engine holds";
    EXPECT_NEAR(copy->GetStartPoint().DistanceTo(pcurve->GetPiece(i)->GetStartPoint()), 0.0,
                kTolerance);
  }
}

} // namespace
