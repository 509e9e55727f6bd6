// Limits of a surface.
#include "QORSurLimits.h"

#include "QORMathPoint2D.h"
#include "QORMathTransformation2D.h"

#include <algorithm>
#include <cmath>

// Keeps a rectangle in (u, v) together with a flag that says whether it is empty, and offers
// containment, union, intersection and transformation on it. The flag decides before the bounds
// are looked at: an empty rectangle contains nothing, adds nothing to a union and makes an
// intersection empty. A rectangle reduced to a point is not empty.
QORSurLimits::QORSurLimits(const QORSurParam& low, const QORSurParam& high, int verification)
    : QORSurLimits(low.GetParamU(), low.GetParamV(), high.GetParamU(), high.GetParamV()) {
  if (verification == 1 &&
      (std::isnan(_uMin) || std::isnan(_vMin) || std::isnan(_uMax) || std::isnan(_vMax)))
    _empty = true;
}

// Corners may come in either order: u values 5 and 2 are stored as 2 to 5.
QORSurLimits::QORSurLimits(double uMin, double vMin, double uMax, double vMax)
    : _uMin(std::min(uMin, uMax)), _vMin(std::min(vMin, vMax)), _uMax(std::max(uMin, uMax)),
      _vMax(std::max(vMin, vMax)), _empty(false) {}

void QORSurLimits::SetLow(const QORSurParam& low) {
  _uMin = low.GetParamU();
  _vMin = low.GetParamV();
  // The old bounds mean nothing while empty, so the rectangle becomes the single point given.
  if (_empty) {
    _uMax = _uMin;
    _vMax = _vMin;
  }
  _empty = false;
}

void QORSurLimits::SetHigh(const QORSurParam& high) {
  _uMax = high.GetParamU();
  _vMax = high.GetParamV();
  if (_empty) {
    _uMin = _uMax;
    _vMin = _vMax;
  }
  _empty = false;
}

void QORSurLimits::GetExtremities(double& uMin, double& vMin, double& uMax, double& vMax) const {
  uMin = _uMin;
  vMin = _vMin;
  uMax = _uMax;
  vMax = _vMax;
}

bool QORSurLimits::IsContaining(const QORSurLimits& other, double tolerance) const {
  if (_empty || other._empty)
    return false;
  // The tolerance widens each side: 0 to 1 with 0.1 accepts -0.05 to 1.05.
  return other._uMin >= _uMin - tolerance && other._uMax <= _uMax + tolerance &&
         other._vMin >= _vMin - tolerance && other._vMax <= _vMax + tolerance;
}

bool QORSurLimits::IsContaining(const QORSurParam& p, double tolerance) const {
  if (_empty)
    return false;
  return p.GetParamU() >= _uMin - tolerance && p.GetParamU() <= _uMax + tolerance &&
         p.GetParamV() >= _vMin - tolerance && p.GetParamV() <= _vMax + tolerance;
}

void QORSurLimits::AddInside(const QORSurLimits& other) {
  if (other._empty)
    return;
  // Taken over whole, so that bounds left from the empty state cannot enter the minimum and
  // maximum.
  if (_empty) {
    *this = other;
    return;
  }
  _uMin = std::min(_uMin, other._uMin);
  _vMin = std::min(_vMin, other._vMin);
  _uMax = std::max(_uMax, other._uMax);
  _vMax = std::max(_vMax, other._vMax);
}

void QORSurLimits::AddInside(const QORSurParam& p) {
  // A NaN coordinate would spoil the comparisons, so such a point leaves the rectangle as it was.
  if (std::isnan(p.GetParamU()) || std::isnan(p.GetParamV()))
    return;
  AddInside(QORSurLimits(p.GetParamU(), p.GetParamV(), p.GetParamU(), p.GetParamV()));
}

void QORSurLimits::SetToIntersection(const QORSurLimits& other) {
  if (_empty || other._empty) {
    _empty = true;
    return;
  }
  double uMin = std::max(_uMin, other._uMin), uMax = std::min(_uMax, other._uMax);
  double vMin = std::max(_vMin, other._vMin), vMax = std::min(_vMax, other._vMax);
  // Touching rectangles still meet: u ranges 0 to 1 and 1 to 2 give 1 to 1. Ranges 0 to 1 and 2 to
  // 3 give 2 above 1, hence empty.
  if (uMin > uMax || vMin > vMax) {
    _empty = true;
    return;
  }
  *this = QORSurLimits(uMin, vMin, uMax, vMax);
}

void QORSurLimits::ApplyTransformation2D(const QORMathTransformation2D& t) {
  if (_empty)
    return;
  // The result is the upright rectangle around the four transformed corners. A quarter turn
  // counterclockwise about the origin takes u 0 to 2, v 0 to 1 into u -1 to 0, v 0 to 2. At other
  // angles it is larger than the turned rectangle.
  QORSurLimits result;
  const double us[2] = {_uMin, _uMax}, vs[2] = {_vMin, _vMax};
  for (double u : us)
    for (double v : vs) {
      QORMathPoint2D image = t * QORMathPoint2D(u, v);
      result.AddInside(QORSurParam(image.GetU(), image.GetV()));
    }
  *this = result;
}
