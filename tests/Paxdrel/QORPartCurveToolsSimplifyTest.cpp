// The lay-down with QORDXSimplifyPNurbsWithFitting set (read at load, so in its own executable):
// a dense laid p-NURBS is replaced by its fit.
#include "QORPartCurveTools.h"

#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORNurbsCurve.h"
#include "QORNurbsSurface.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {

// Lays a short wavy cubic on a flat patch and checks that the p-curve kept in the container is a
// fit close to the source. Texts caught by the sink supply the arc count and density of the
// p-curve first laid, which is no longer there to be inspected. The helpers build the source curve
// and look for an object among the container's roots.
bool IsRoot(QORGeoFactory* container, const QORIHRXObject* object) {
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    if (root == object)
      return true;
  return false;
}

// A planar cubic B-spline of `arcs` arcs from (1, 1) along x, about 0.02 long.
QORCurve* Cubic(QORGeoFactory* container, int arcs) {
  // The multiplicities add up to arcs + 7, so a cubic needs arcs + 3 poles: 3 arcs take 6. The
  // wave in y is 0.0005 high, half the container's resolution of 0.001.
  std::vector<double> knots;
  std::vector<int> mults;
  for (int i = 0; i <= arcs; ++i) {
    knots.push_back(i);
    mults.push_back(i == 0 || i == arcs ? 4 : 1);
  }
  std::vector<QORMathPoint> poles;
  const int n = arcs + 3;
  for (int i = 0; i < n; ++i)
    poles.emplace_back(1.0 + 0.02 * i / (n - 1), 1.0 + (i % 2 ? 0.0005 : 0.0), 0.0);
  return container->CreateNurbsCurve(QORKnotVector(3, false, arcs + 1, knots.data(), mults.data()),
                                     poles.data(), nullptr, n);
}

} // namespace

TEST(QORPartCurveToolsSimplifyTest, DenseLaidPNurbs_ReplacedByItsFit) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  QORGeoFactory_var container = MakeContainer(0.001);
  QORTestDocument_var document = MakeDocument();
  document->SetContainer(container.Ptr());
  const int mults[] = {4, 4};
  const double knots[] = {0.0, 10.0};
  const QORKnotVector cubic(3, false, 2, knots, mults);
  QORMathPoint poles[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      poles[i * 4 + j] = QORMathPoint(10.0 * i / 3.0, 10.0 * j / 3.0, 0.0);
  QORListPtrQORSurface patches;
  patches.Append(container->CreateNurbsSurface(cubic, cubic, poles, nullptr, 4, 4));
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();

  for (const int arcs : {3}) {
    SCOPED_TRACE(arcs);
    sink.Clear();
    QORListPtrQORCurve curves;
    curves.Append(Cubic(container.Ptr(), arcs));
    ASSERT_NE(curves[1], nullptr);
    QORListPtrQORPCurve* lists[1] = {nullptr};
    int nb = 0, flag = 0, index = 0, surfaceIndex = 0;
    double largest = 0;
    // Taken after the source curve is made, so the only root the lay-down may add is the kept
    // p-curve.
    const int roots = container->GetRootCount();
    ASSERT_EQ(tools->Posage(&patches, &curves, lists, 1, 1, &nb, &flag, document.Ptr(), &largest,
                            &index, &surfaceIndex),
              1);
    ASSERT_NE(lists[0], nullptr);
    ASSERT_EQ(lists[0]->Size(), 1);
    QORPCurve* kept = (*lists[0])[1];
    EXPECT_TRUE(IsRoot(container.Ptr(), kept));
    EXPECT_EQ(container->GetRootCount(), roots + 1) << "a replaced p-curve leaves the container";
    // The texts give the laid p-curve's arcs and density.
    std::string posage;
    for (const std::string& text : sink.Texts())
      if (text.find(">>>>>>>>>>> POSAGE >> PCurve No.") != std::string::npos)
        posage = text;
    ASSERT_FALSE(posage.empty());
    int laidArcs = 0;
    // The marker is three chevrons and two spaces, hence the step of 5. The heading's own chevrons
    // are followed by a single space and do not match. The first marker precedes the arc count,
    // the last one the density.
    std::sscanf(posage.c_str() + posage.find(">>>  ") + 5, "%d", &laidArcs);
    const double density = std::stod(posage.substr(posage.rfind(">>>  ") + 5));
    {
      EXPECT_GT(laidArcs, 1);
      EXPECT_GT(density, 100.0);
      // The fit lies within r of the curve it replaced.
      for (double s : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        // Each curve is sampled at the same fraction of its own limits, since the fit need not
        // share the source's parameter range.
        const QORCrvLimits limits = kept->GetLimits();
        const QORMathPoint p =
            kept->EvalPoint(limits.GetStart() + s * (limits.GetEnd() - limits.GetStart()));
        const QORCrvLimits source = curves[1]->GetLimits();
        const QORMathPoint q =
            curves[1]->EvalPoint(source.GetStart() + s * (source.GetEnd() - source.GetStart()));
        EXPECT_LT(p.DistanceTo(q), 0.001) << s;
      }
    }
    // The list was created by the lay-down and is released here by the caller.
    delete lists[0];
  }
  QORPartCurveTools::DeleteInstance();
}
