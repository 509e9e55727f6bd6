// Shared pieces of the B-spline curve importer's tests: the reference inputs as exchange curves,
// a faulty exchange B-spline reporting the counts it is given, and the measures of what an
// import made.
#pragma once

#include "QORCartesianPoint.h"
#include "QORCurve.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORFreeFormReferences.h"
#include "QORGeoFactory.h"
#include "QORMassProperties1D.h"
#include "QORMathPoint.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportedBSplineCurve.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORProjectionPtCrv.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace paxdrel_bspline_test {

/// An exchange B-spline of the model from written-out knots.
inline QOR_var<QORExchangeModelBSplineCurve> MakeCurve(QORExchangeModel& model, int degree,
                                                       const std::vector<QORMathPoint>& poles,
                                                       const std::vector<double>& knots,
                                                       bool periodic = false) {
  QOR_var<QORExchangeModelBSplineCurve> curve = model.Make<QORExchangeModelBSplineCurve>();
  curve->SetBSpline(degree, poles, knots);
  curve->SetPeriodic(periodic);
  return curve;
}

inline QOR_var<QORExchangeModelBSplineCurve> CurveA(QORExchangeModel& model) {
  return MakeCurve(model, 3,
                   {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0), QORMathPoint(2, 2.5, 0),
                    QORMathPoint(4, 2, 0), QORMathPoint(5, 1, 0), QORMathPoint(6, 0, 0)},
                   {0, 0, 0, 0, 1, 1, 2, 2, 2, 2});
}

inline QOR_var<QORExchangeModelBSplineCurve> CurveB(QORExchangeModel& model) {
  return MakeCurve(model, 3,
                   {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0), QORMathPoint(3, 3, 0),
                    QORMathPoint(5, 1, 0), QORMathPoint(6, 0, 0)},
                   {0, 0, 0, 0, 1, 2, 2, 2, 2});
}

/// The octagon O: periodic, written out with its first three poles repeated, range [3, 11].
inline QOR_var<QORExchangeModelBSplineCurve> Octagon(QORExchangeModel& model) {
  std::vector<QORMathPoint> poles;
  std::vector<double> knots;
  for (int k = 0; k < 11; ++k)
    poles.emplace_back(2 * std::cos(k * M_PI / 4), 2 * std::sin(k * M_PI / 4), 0.0);
  for (int k = 0; k <= 14; ++k)
    knots.push_back(k);
  return MakeCurve(model, 3, poles, knots, true);
}

/// Length of a modeler curve on its limits (the mass-properties operator).
inline double LengthOf(QORCurve* curve) {
  auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, curve));
  return length ? length->GetLength() : -1.0;
}

/// Distance from p to the nearest of curves (the projection operator, the curves' ends counted).
inline double DistanceTo(QORGeoFactory* container, const QORMathPoint& p,
                         const std::vector<QORCurve*>& curves) {
  double best = std::numeric_limits<double>::infinity();
  QORCartesianPoint* point = container->CreateCartesianPoint(p.GetX(), p.GetY(), p.GetZ());
  for (QORCurve* curve : curves) {
    best =
        std::min({best, p.DistanceTo(curve->GetStartPoint()), p.DistanceTo(curve->GetEndPoint())});
    QORProjectionPtCrv* projection = QORCreateProjection(container, nullptr, point, curve, nullptr);
    if (!projection)
      continue;
    if (projection->Run() == QORRunOk)
      for (int i = 1; i <= projection->GetNumberOfSolutions(); ++i)
        best = std::min(best, projection->GetDistance(i));
    projection->Remove();
  }
  container->Remove(point);
  return best;
}

/// The largest distance of samples of reference on [a, b] to curves.
inline double Deviation(QORGeoFactory* container, const QORFrFNurbsMultiForm& reference, double a,
                        double b, const std::vector<QORCurve*>& curves) {
  double worst = 0.0;
  for (int i = 0; i <= 20; ++i)
    worst =
        std::max(worst, DistanceTo(container, reference.Evaluate(a + (b - a) * i / 20), curves));
  return worst;
}

} // namespace paxdrel_bspline_test
