// The projection of boundary curves with QORDXDisableProjectionAfterLayDown set (read once per
// process, so in its own executable): the operator runs and its distance is written, the lists
// are untouched and nothing is left in the container.
#include "QORPartCurveTools.h"

#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORNurbsSurface.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"

#include <gtest/gtest.h>

using namespace paxdrel_test;

// Projects a line lying 0.5 above a flat 10 by 10 patch and checks that the call reports the
// distance but keeps no p-curve. The outputs start at impossible values, so a count of 0 and the
// two indices must really have been written, while the list slot must stay null. The roots are
// counted after the inputs are made, which makes a leftover visible as a difference.
TEST(QORPartCurveToolsProjectionOffTest, RunsAndKeepsNothing) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORGeoFactory_var container = MakeContainer(0.001);
  QORTestDocument_var document = MakeDocument();
  document->SetContainer(container.Ptr());
  const int mults[] = {4, 4};
  const double knots[] = {0.0, 10.0};
  const QORKnotVector cubic(3, false, 2, knots, mults);
  QORMathPoint poles[16];
  // Evenly spaced poles on a single cubic arc make the patch linear: u equals x and v equals y
  // over [0, 10]. The plane z = 0 then puts the raised line at exactly 0.5.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      poles[i * 4 + j] = QORMathPoint(10.0 * i / 3.0, 10.0 * j / 3.0, 0.0);
  QORListPtrQORSurface patches;
  patches.Append(container->CreateNurbsSurface(cubic, cubic, poles, nullptr, 4, 4));
  QORListPtrQORCurve raised;
  raised.Append(container->CreateLine(QORMathPoint(1, 1, 0.5), QORMathPoint(9, 1, 0.5)));
  const int roots = container->GetRootCount();

  QORListPtrQORPCurve* lists[1] = {nullptr};
  int nbPCurves = -1, curveIndex = -7, surfaceIndex = -7;
  double largest = -7.0;
  EXPECT_EQ(QORPartCurveTools::GetInstance()->Projection(&patches, &raised, lists, 1, 1, &nbPCurves,
                                                         1.0, &largest, document.Ptr(), &curveIndex,
                                                         &surfaceIndex),
            0);
  EXPECT_NEAR(largest, 0.5, 1e-6);
  EXPECT_EQ(curveIndex, 0);
  EXPECT_EQ(surfaceIndex, 1);
  EXPECT_EQ(nbPCurves, 0);
  EXPECT_EQ(lists[0], nullptr) << "the lists are untouched";
  EXPECT_EQ(container->GetRootCount(), roots);
  EXPECT_TRUE(sink.Keys().empty());
  QORPartCurveTools::DeleteInstance();
}
