// Checks of the data of the XGM kinds and the conversion of exchange B-spline knots.
#include "QORXGMData.h"

#include "QORMathConstants.h"

#include <cmath>

namespace {
// Angles within this relative part of a turn of a whole turn count as a whole turn, so that an
// arc given as 0 to 2 pi with rounding in its data is still one turn.
constexpr double kTurnTolerance = 1e-12;
} // namespace

// Folds the flat knots into distinct values with multiplicities, then accepts a reading only if
// its pole count equals nbPoles. For order 4 and knots 0 0 0 0 1 1 1 1 this gives values 0 and 1,
// each of multiplicity 4, and 8 - 4 = 4 poles.
QORKnotVector QORXGMKnotVectorFromFlatKnots(int order, int nbKnots, const double* knots,
                                            int nbPoles, bool periodic) {
  if (order < 2 || nbKnots < 2 || nbPoles < 2 || !QORXGMAreFinite(knots, nbKnots))
    return QORKnotVector();
  std::vector<double> distinct;
  std::vector<int> multiplicities;
  for (int i = 0; i < nbKnots; ++i) {
    // The comparison is exact, so two knots that differ only by rounding become separate knots of
    // their own multiplicity.
    if (!distinct.empty() && knots[i] == distinct.back()) {
      ++multiplicities.back();
      continue;
    }
    if (!distinct.empty() && knots[i] < distinct.back())
      return QORKnotVector();
    distinct.push_back(knots[i]);
    multiplicities.push_back(1);
  }
  const int degree = order - 1;
  const int count = static_cast<int>(distinct.size());
  // The periodic reading is tried first and falls through when its count does not fit. Knots 0 1 2
  // 3 4 of order 4 give 5 - 1 = 4 poles read as periodic, but 5 - 4 = 1 otherwise.
  if (periodic) {
    QORKnotVector vector(degree, true, count, distinct.data(), multiplicities.data());
    if (vector.IsValid() && vector.GetNumberOfControlPoints() == nbPoles)
      return vector;
  }
  QORKnotVector vector(degree, false, count, distinct.data(), multiplicities.data());
  if (!vector.IsValid() || vector.GetNumberOfControlPoints() != nbPoles)
    return QORKnotVector();
  return vector;
}

bool QORXGMAreFinite(const double* values, int count) {
  if (!values || count < 0)
    return false;
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i]))
      return false;
  return true;
}

bool QORXGMCopyWeights(bool rational, const double* weights, int nbPoles,
                       std::vector<double>& copy) {
  // Cleared before any check, so a refusal also leaves the copy empty rather than holding old
  // weights.
  copy.clear();
  if (!rational)
    return true;
  if (!QORXGMAreFinite(weights, nbPoles))
    return false;
  for (int i = 0; i < nbPoles; ++i)
    if (weights[i] <= 0.0)
      return false;
  copy.assign(weights, weights + nbPoles);
  return true;
}

bool QORXGMIsFinite(const QORMathPoint& point) {
  return std::isfinite(point.GetX()) && std::isfinite(point.GetY()) && std::isfinite(point.GetZ());
}

bool QORXGMIsFinite(const QORMathVector& vector) {
  return std::isfinite(vector.GetX()) && std::isfinite(vector.GetY()) &&
         std::isfinite(vector.GetZ());
}

bool QORXGMIsFinite(const QORMathPoint2D& point) {
  return std::isfinite(point.GetX()) && std::isfinite(point.GetY());
}

bool QORXGMIsFinite(const QORMathVector2D& vector) {
  return std::isfinite(vector.GetX()) && std::isfinite(vector.GetY());
}

bool QORXGMIsUsable(const QORMathPlane& plane) {
  const QORMathVector& first = plane.GetFirstDirection();
  const QORMathVector& second = plane.GetSecondDirection();
  if (!QORXGMIsFinite(plane.GetOrigin()) || !QORXGMIsFinite(first) || !QORXGMIsFinite(second))
    return false;
  // Only an exactly zero cross product is refused, as for (1,0,0) and (2,0,0). The directions need
  // not be unit length or perpendicular.
  return (first ^ second).Norm() > 0.0;
}

bool QORXGMIsUsable(const QORMathAxis& axis) {
  const QORMathVector& first = axis.GetFirstDirection();
  const QORMathVector& second = axis.GetSecondDirection();
  const QORMathVector& third = axis.GetThirdDirection();
  if (!QORXGMIsFinite(axis.GetOrigin()) || !QORXGMIsFinite(first) || !QORXGMIsFinite(second) ||
      !QORXGMIsFinite(third))
    return false;
  // The absolute value lets left-handed systems through: a third direction of (0,0,-1) with the
  // usual first two gives -1 and is accepted.
  return std::fabs((first ^ second) * third) > 0.0;
}

bool QORXGMIsUsableArc(double start, double end) {
  if (!QORXGMIsUsableRange(start, end))
    return false;
  // The absolute value also admits arcs that run backwards, such as 0 to -1.
  return std::fabs(end - start) <= QOR2PI * (1.0 + kTurnTolerance);
}

bool QORXGMIsUsableRange(double start, double end) {
  return std::isfinite(start) && std::isfinite(end) && start != end;
}
