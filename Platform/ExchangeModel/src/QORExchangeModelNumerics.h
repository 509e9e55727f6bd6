// Numerical helpers of the exchange model: Gauss-Legendre quadrature, the nearest-parameter search
// and small vector sums.
#pragma once

#include "QORMathVector.h"

#include <cmath>

namespace QORExchangeModelNumerics {

/// Number of nodes of the Gauss-Legendre rule used everywhere (exact for polynomials of degree 15).
constexpr int kGaussOrder = 8;
/// Nodes on [-1, 1] and their weights.
extern const double kGaussNodes[kGaussOrder];
extern const double kGaussWeights[kGaussOrder];

/// Integral of f over [a, b] cut into pieces equal parts, each integrated with the Gauss rule.
/// f is called with a parameter and returns a value that supports + and * double (double or
/// QORMathVector). pieces below 1 counts as 1.
template <class F, class Value>
Value Integrate(const F& f, double a, double b, int pieces, Value zero) {
  if (pieces < 1)
    pieces = 1;
  Value sum = zero;
  const double step = (b - a) / pieces;
  for (int p = 0; p < pieces; ++p) {
    const double mid = a + (p + 0.5) * step;
    const double half = 0.5 * step;
    for (int i = 0; i < kGaussOrder; ++i)
      sum = sum + f(mid + half * kGaussNodes[i]) * (half * kGaussWeights[i]);
  }
  return sum;
}

/// Samples of a range searched for the nearest point before the golden-section refinement.
constexpr int kNearestSamples = 64;
/// Golden-section steps on the bracket around the nearest sample (shrinks it by 0.618^80).
constexpr int kGoldenSteps = 80;

/// The parameter in [start, end] minimising squareDistance(t, ok): the nearest of evenly spaced
/// samples, refined by golden-section search on the bracket around it. false when an evaluation
/// fails (squareDistance sets ok to false).
template <class F>
bool NearestParameter(const F& squareDistance, double start, double end, double& t) {
  bool ok = true;
  const double step = (end - start) / kNearestSamples;
  int best = 0;
  double bestDistance = 0.0;
  for (int i = 0; i <= kNearestSamples && ok; ++i) {
    const double d = squareDistance(start + i * step, ok);
    if (i == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  double a = start + (best > 0 ? best - 1 : 0) * step;
  double b = start + (best < kNearestSamples ? best + 1 : kNearestSamples) * step;
  const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
  double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
  double f1 = squareDistance(x1, ok), f2 = squareDistance(x2, ok);
  for (int i = 0; i < kGoldenSteps && ok; ++i) {
    if (f1 < f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - ratio * (b - a);
      f1 = squareDistance(x1, ok);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + ratio * (b - a);
      f2 = squareDistance(x2, ok);
    }
  }
  if (!ok)
    return false;
  t = 0.5 * (a + b);
  return true;
}

/// Square distance from p to the point of curve at t: a 3D curve with a QORMathVector p, or a
/// p-curve with a QORMathVector2D (u, v) p. Where curve cannot be evaluated, sets ok to false and
/// answers 0 (the squareDistance NearestParameter expects).
template <class Curve, class Vector>
double SquareDistanceAt(const Curve& curve, double t, const Vector& p, bool& ok) {
  Vector d[1];
  if (!curve.Evaluate(t, 0, d)) {
    ok = false;
    return 0.0;
  }
  return (d[0] - p).SquareNorm();
}

/// True when every coordinate is finite.
inline bool IsFinite(const QORMathVector& v) {
  return std::isfinite(v.GetX()) && std::isfinite(v.GetY()) && std::isfinite(v.GetZ());
}

/// Writes v into out[0..2].
inline void Write(const QORMathVector& v, double* out) {
  out[0] = v.GetX();
  out[1] = v.GetY();
  out[2] = v.GetZ();
}

} // namespace QORExchangeModelNumerics
