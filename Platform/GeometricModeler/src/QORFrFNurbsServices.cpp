// Makers of free-form NURBS definitions from raw B-spline data.
#include "QORFrFNurbsServices.h"

#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORKnotVector.h"
#include "QORMathPoint.h"
#include "QORMathSetOfPoints.h"
#include "QORTolerance.h"

#include <climits>
#include <cmath>
#include <new>
#include <vector>

namespace {

// No multiplicity can pass the highest degree + 1; refusing larger ones before summing keeps the
// merged multiplicities far from overflow.
constexpr int kHighestMultiplicity = 26;

// The knot vector of raw data (see the header) for nbPoles poles: merged knots, then
// QORKnotVector's own checks. A periodic direction is read as one period when its knots count that
// way; otherwise as the non-periodic B-spline of the same knots, which is how exchange data write
// a periodic B-spline out (n + p + 1 knots, the first p poles repeated at the end). Invalid for any
// inconsistency.
QORKnotVector MergedKnotVector(int order, int nbKnots, const double* knots,
                               const int* multiplicities, bool periodic, int nbPoles,
                               double tolerance) {
  if (!knots || !multiplicities || nbKnots < 2 || !(tolerance >= 0) || std::isinf(tolerance))
    return QORKnotVector();
  std::vector<double> values;
  std::vector<int> merged;
  for (int i = 0; i < nbKnots; ++i) {
    const double knot = knots[i];
    const int multiplicity = multiplicities[i];
    if (!std::isfinite(knot) || multiplicity < 1 || multiplicity > kHighestMultiplicity)
      return QORKnotVector();
    if (i == 0) {
      values.push_back(knot);
      merged.push_back(multiplicity);
      continue;
    }
    const double step = knot - knots[i - 1];
    if (step < -tolerance)
      return QORKnotVector();
    if (step <= tolerance) {
      merged.back() += multiplicity;
      // The last value given stays the end of the range.
      if (i == nbKnots - 1)
        values.back() = knot;
      continue;
    }
    values.push_back(knot);
    merged.push_back(multiplicity);
  }
  const int count = static_cast<int>(values.size());
  if (periodic) {
    QORKnotVector onePeriod(order - 1, true, count, values.data(), merged.data());
    if (onePeriod.IsValid() && onePeriod.GetNumberOfControlPoints() == nbPoles)
      return onePeriod;
  }
  QORKnotVector vector(order - 1, false, count, values.data(), merged.data());
  if (!vector.IsValid() || vector.GetNumberOfControlPoints() != nbPoles)
    return QORKnotVector();
  return vector;
}

// Whether count x size fits an int (the arrays the makers read are that long).
bool FitsInt(long long count, long long size) {
  return count > 0 && size > 0 && count <= INT_MAX / size;
}

} // namespace

QORFrFNurbsMultiForm* QORFrFNurbsServices::MakeNurbsCurveClamped(
    int order, int nbKnots, const double* knots, const int* multiplicities, int dimension,
    bool rational, bool periodic, int nbCurves, int nbPoles, const double* poles,
    const double* weights, const QORTolerance& tolerance) {
  if (!poles || (rational && !weights) || (dimension != 2 && dimension != 3) || nbCurves < 1 ||
      nbPoles < 2 || !FitsInt(static_cast<long long>(nbCurves) * nbPoles, dimension))
    return nullptr;
  const QORKnotVector vector = MergedKnotVector(order, nbKnots, knots, multiplicities, periodic,
                                                nbPoles, tolerance.GetKnotTolerance());
  if (!vector.IsValid())
    return nullptr;
  QORMathSetOfPoints points;
  const int count = nbCurves * nbPoles;
  for (int p = 0; p < count; ++p) {
    const double* xyz = poles + static_cast<long long>(p) * dimension;
    points.Append(xyz[0], xyz[1], dimension == 3 ? xyz[2] : 0.0);
  }
  auto* form = new (std::nothrow) QORFrFNurbsMultiForm(nullptr, points, nbCurves, vector, dimension,
                                                       rational, weights, tolerance);
  if (form && !form->IsValid()) {
    delete form;
    return nullptr;
  }
  return form;
}

QORFrFNurbsBipar* QORFrFNurbsServices::MakeNurbsSurfaceClamped(
    int orderU, int nbKnotsU, const double* knotsU, const int* multiplicitiesU, int orderV,
    int nbKnotsV, const double* knotsV, const int* multiplicitiesV, bool rational, bool periodicU,
    bool periodicV, int nbPolesU, int nbPolesV, const double* poles, const double* weights,
    double knotEqualityTolerance) {
  if (!poles || (rational && !weights) || nbPolesU < 2 || nbPolesV < 2 ||
      !FitsInt(static_cast<long long>(nbPolesU) * nbPolesV, 3))
    return nullptr;
  const QORKnotVector vectorU = MergedKnotVector(orderU, nbKnotsU, knotsU, multiplicitiesU,
                                                 periodicU, nbPolesU, knotEqualityTolerance);
  const QORKnotVector vectorV = MergedKnotVector(orderV, nbKnotsV, knotsV, multiplicitiesV,
                                                 periodicV, nbPolesV, knotEqualityTolerance);
  if (!vectorU.IsValid() || !vectorV.IsValid())
    return nullptr;
  const int count = nbPolesU * nbPolesV;
  std::vector<QORMathPoint> points(count);
  for (int p = 0; p < count; ++p)
    points[p] = QORMathPoint(poles[3 * p], poles[3 * p + 1], poles[3 * p + 2]);
  auto* bipar = new (std::nothrow)
      QORFrFNurbsBipar(nullptr, vectorU, vectorV, points.data(), rational ? weights : nullptr,
                       nbPolesU, nbPolesV, QORGetDefaultTolerance());
  if (bipar && !bipar->IsValid()) {
    delete bipar;
    return nullptr;
  }
  return bipar;
}
