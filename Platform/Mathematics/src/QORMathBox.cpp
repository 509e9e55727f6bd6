// Axis-aligned bounding box of 3D space.
#include "QORMathBox.h"

#include <cmath>
#include <limits>

namespace {
// Keeps a box as low and high limits per axis, with emptiness encoded as low = +infinity and high
// = -infinity. Starting from that state, AddPoint and AddBox need no special first case, because
// the first minimum and maximum replace the infinities. Queries check IsEmpty before using the
// limits, except the two getters that hand them out raw.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
} // namespace

QORMathBox::QORMathBox() { SetToEmpty(); }

QORMathBox::QORMathBox(const QORMathPoint& a, const QORMathPoint& b) {
  SetToEmpty();
  double ca[kDimension];
  double cb[kDimension];
  a.GetCoord(ca);
  b.GetCoord(cb);
  // AddPoint would skip just the NaN point and leave a box around the other one; checking both
  // first makes the whole box empty instead.
  for (int i = 0; i < kDimension; ++i)
    if (std::isnan(ca[i]) || std::isnan(cb[i]))
      return;
  AddPoint(a);
  AddPoint(b);
}

bool QORMathBox::IsEmpty() const {
  // Only the empty state has a low corner above the high one; NaN never enters the limits.
  return _low[0] > _high[0];
}

void QORMathBox::SetToEmpty() {
  for (int i = 0; i < kDimension; ++i) {
    _low[i] = kInfinity;
    _high[i] = -kInfinity;
  }
}

// Discards the limits rather than swapping them.
void QORMathBox::Invert() { SetToEmpty(); }

void QORMathBox::AddPoint(const QORMathPoint& point) {
  double coords[kDimension];
  point.GetCoord(coords);
  // All coordinates are checked before any limit moves: fmin and fmax ignore NaN, so the other
  // axes would grow while this one stayed behind.
  for (int i = 0; i < kDimension; ++i)
    if (std::isnan(coords[i]))
      return;
  for (int i = 0; i < kDimension; ++i) {
    // Adding x = 5 to an empty box sets both x limits to 5, a valid box of zero width.
    _low[i] = std::fmin(_low[i], coords[i]);
    _high[i] = std::fmax(_high[i], coords[i]);
  }
}

void QORMathBox::AddBox(const QORMathBox& other) {
  if (other.IsEmpty())
    return;
  for (int i = 0; i < kDimension; ++i) {
    _low[i] = std::fmin(_low[i], other._low[i]);
    _high[i] = std::fmax(_high[i], other._high[i]);
  }
}

bool QORMathBox::IsContaining(const QORMathBox& other) const {
  if (IsEmpty() || other.IsEmpty())
    return false;
  // Shared faces count as inside, so a non-empty box contains itself.
  for (int i = 0; i < kDimension; ++i)
    if (other._low[i] < _low[i] || other._high[i] > _high[i])
      return false;
  return true;
}

bool QORMathBox::IsContaining(const QORMathPoint& point, double tolerance) const {
  if (IsEmpty())
    return false;
  double coords[kDimension];
  point.GetCoord(coords);
  // The tolerance widens each face separately; a NaN coordinate fails the negated test and is
  // reported outside.
  for (int i = 0; i < kDimension; ++i)
    if (!(coords[i] >= _low[i] - tolerance && coords[i] <= _high[i] + tolerance))
      return false;
  return true;
}

void QORMathBox::GetLimits(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin,
                           double& zmax) const {
  // An empty box hands out its infinities here, minimum above maximum.
  xmin = _low[0];
  xmax = _high[0];
  ymin = _low[1];
  ymax = _high[1];
  zmin = _low[2];
  zmax = _high[2];
}

void QORMathBox::GetExtremities(QORMathPoint& low, QORMathPoint& high) const {
  low.SetCoord(_low[0], _low[1], _low[2]);
  high.SetCoord(_high[0], _high[1], _high[2]);
}

// Without the guard an empty box would report a width of -infinity.
double QORMathBox::GetDX() const { return IsEmpty() ? 0.0 : _high[0] - _low[0]; }

double QORMathBox::GetDY() const { return IsEmpty() ? 0.0 : _high[1] - _low[1]; }

double QORMathBox::GetDZ() const { return IsEmpty() ? 0.0 : _high[2] - _low[2]; }

double QORMathBox::GetDiagonalLength() const {
  return IsEmpty() ? 0.0 : QORMathVector(GetDX(), GetDY(), GetDZ()).Norm();
}
