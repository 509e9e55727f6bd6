// Checks of the surface importer tests: the mapping of exchange (u, v) onto the grid of patches.
#pragma once

#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelSurface.h"
#include "QORFreeFormReferences.h"
#include "QORMathPoint.h"
#include "QORPartImportedSurface.h"
#include "QORSurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace paxdrel_import_test {

/// For samples (u, v) of [uLow, uHigh] x [vLow, vHigh] of the exchange surface: the patch that
/// the grid order (U-major) and the breaking knots select for GetNewParams (u, v) holds that
/// parameter within its limits (to tolerance), and its point there lies within tolerance of the
/// exchange point S(u, v).
inline void ExpectMappingInvariant(QORPartImportedSurface& importer,
                                   const QORExchangeModelSurface& exchange, double uLow,
                                   double vLow, double uHigh, double vHigh, double tolerance,
                                   int samples = 7) {
  QORListPtrQORSurface grid;
  int nbU = 0;
  int nbV = 0;
  ASSERT_EQ(importer.GetC2Surfaces(grid, nbU, nbV), S_OK);
  ASSERT_GT(nbU, 0);
  ASSERT_GT(nbV, 0);
  int countU = 0;
  int countV = 0;
  double* knotsU = nullptr;
  double* knotsV = nullptr;
  importer.GetBreakingKnots(1, countU, knotsU);
  importer.GetBreakingKnots(2, countV, knotsV);
  ASSERT_EQ(countU, nbU - 1) << "one U knot between each two patches";
  ASSERT_EQ(countV, nbV - 1) << "one V knot between each two patches";
  for (int a = 0; a <= samples; ++a)
    for (int b = 0; b <= samples; ++b) {
      const double u = uLow + (uHigh - uLow) * a / samples;
      const double v = vLow + (vHigh - vLow) * b / samples;
      double mapped[2] = {u, v};
      importer.GetNewParams(1, mapped, mapped);
      int i = 0;
      while (i < countU && mapped[0] > knotsU[i])
        ++i;
      int j = 0;
      while (j < countV && mapped[1] > knotsV[j])
        ++j;
      QORSurface* patch = grid[i * nbV + j + 1];
      ASSERT_NE(patch, nullptr);
      const QORSurParam low = patch->GetLowParam();
      const QORSurParam high = patch->GetHighParam();
      EXPECT_GE(mapped[0], low.GetParamU() - tolerance) << "u " << u << " v " << v;
      EXPECT_LE(mapped[0], high.GetParamU() + tolerance) << "u " << u << " v " << v;
      EXPECT_GE(mapped[1], low.GetParamV() - tolerance) << "u " << u << " v " << v;
      EXPECT_LE(mapped[1], high.GetParamV() + tolerance) << "u " << u << " v " << v;
      QORMathPoint expected;
      ASSERT_TRUE(exchange.PointAt(u, v, expected));
      const QORMathPoint got = patch->EvalPoint(patch->CreateParam(mapped[0], mapped[1]));
      EXPECT_LE(got.DistanceTo(expected), tolerance) << "u " << u << " v " << v;
    }
}

/// The exchange B-spline surface of a reference net of model (its poles re-read with the U index
/// fastest, as the exchange gives them).
inline QOR_var<QORExchangeModelBSplineSurface>
MakeExchangeBSpline(QORExchangeModel& model, const QORFreeFormReferences::Net& net) {
  QOR_var<QORExchangeModelBSplineSurface> surface = model.Make<QORExchangeModelBSplineSurface>();
  std::vector<QORMathPoint> poles;
  std::vector<double> weights;
  for (int j = 0; j < net.nbV; ++j)
    for (int i = 0; i < net.nbU; ++i) {
      poles.push_back(net.Pole(i, j));
      if (!net.weights.empty())
        weights.push_back(net.weights[static_cast<size_t>(i) * net.nbV + j]);
    }
  EXPECT_TRUE(surface->SetBSpline(net.degreeU, net.degreeV, net.nbU, net.nbV, poles, net.knotsU,
                                  net.knotsV, weights));
  return surface;
}

} // namespace paxdrel_import_test
