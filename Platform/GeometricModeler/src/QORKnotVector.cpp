// Knot vector of a B-spline.
#include "QORKnotVector.h"

#include <BSplCLib.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

QORKnotVector::QORKnotVector(int degree, bool periodic, int nbKnots, const double* knots,
                             const int* multiplicities, int)
    : _degree(degree), _periodic(periodic) {
  if (!knots || !multiplicities || nbKnots < 2 || degree < 1 || degree > BSplCLib::MaxDegree())
    return;
  _knots.assign(knots, knots + nbKnots);
  _multiplicities.assign(multiplicities, multiplicities + nbKnots);
  for (int i = 0; i < nbKnots; ++i) {
    if (!std::isfinite(_knots[i]) || _multiplicities[i] < 1)
      return;
    if (i > 0 && !(_knots[i] > _knots[i - 1]))
      return;
    bool end = i == 0 || i == nbKnots - 1;
    int highest = end && !periodic ? degree + 1 : degree;
    if (_multiplicities[i] > highest)
      return;
  }
  if (periodic && _multiplicities.front() != _multiplicities.back())
    return;
  // OpenCASCADE's own count, so that a NURBS made on this vector takes exactly this many poles.
  TColStd_Array1OfInteger mults(1, nbKnots);
  for (int i = 0; i < nbKnots; ++i)
    mults(i + 1) = _multiplicities[i];
  try {
    _nbControlPoints = BSplCLib::NbPoles(degree, periodic, mults);
  } catch (const Standard_Failure&) {
    _nbControlPoints = -1;
  }
  _valid = _nbControlPoints >= 2;
}

double QORKnotVector::GetKnotValue(int i) const {
  if (!_valid || i < 1 || i > static_cast<int>(_knots.size()))
    return std::numeric_limits<double>::quiet_NaN();
  return _knots[i - 1];
}

int QORKnotVector::GetKnotMultiplicity(int i) const {
  if (!_valid || i < 1 || i > static_cast<int>(_multiplicities.size()))
    return 0;
  return _multiplicities[i - 1];
}

bool QORKnotVector::IsContinuousOnDomain(int order, int firstArc, int lastArc) const {
  if (!_valid || order < 0 || firstArc < 1 || lastArc < firstArc || lastArc > GetNumberOfArcs())
    return false;
  // The knots inside the domain are those that end arcs firstArc .. lastArc - 1 (1-based knot
  // index firstArc + 1 .. lastArc).
  for (int knot = firstArc + 1; knot <= lastArc; ++knot)
    if (_degree - _multiplicities[knot - 1] < order)
      return false;
  return true;
}

int QORKnotVector::SearchArcFromParameter(double t) const {
  if (!_valid || std::isnan(t) || (_periodic && std::isinf(t)))
    return 0;
  const double first = _knots.front(), last = _knots.back();
  const int nbArcs = GetNumberOfArcs();
  if (_periodic && (t < first || t >= last)) {
    double period = last - first;
    t = first + std::fmod(t - first, period);
    if (t < first)
      t += period;
    // fmod may land on the period itself through rounding.
    if (t >= last)
      t = first;
  }
  if (t < first)
    return 1;
  if (t >= last)
    return nbArcs;
  // The first knot above t ends the arc that holds it.
  auto above = std::upper_bound(_knots.begin(), _knots.end(), t);
  return static_cast<int>(above - _knots.begin());
}
