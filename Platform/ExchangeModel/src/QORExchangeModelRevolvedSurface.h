// Evaluation shared by the surface kinds turned about the Z axis of their frame: the cone (a
// cylinder is the cone of slope 0) and the torus (a sphere is the torus of major radius 0).
#pragma once

#include "QORExchangeModelFrame.h"
#include "QORMathVector.h"

#include <cmath>

namespace QORExchangeModelRevolvedSurface {

/// Writes S(u, v) = O + rho (cos u X + sin u Y) + v Z and its derivatives up to order (0 to 2) in
/// the layout of QORExchangeModelSurface::Evaluate, where rho is the radius at height v and grows
/// by slope per unit of v. The caller checked the arguments and gives rho at v (a cylinder gives
/// its radius and slope 0).
inline void EvaluateCone(const QORExchangeModelFrame& frame, double rho, double slope, double u,
                         double v, int order, QORMathVector* d) {
  const double c = std::cos(u), s = std::sin(u);
  // With slope 0 (a cylinder) Sv is the axis itself and Suv is 0: they are written as such, not
  // as products with 0 (which would carry a NaN cos u, sin u of an infinite u into them).
  const bool straight = slope == 0.0;
  d[0] = frame.At(rho * c, rho * s, v);
  if (order >= 1) {
    d[1] = frame.x * (-rho * s) + frame.y * (rho * c);
    d[2] = straight ? frame.z : frame.x * (slope * c) + frame.y * (slope * s) + frame.z;
  }
  if (order >= 2) {
    d[3] = frame.x * (-rho * c) + frame.y * (-rho * s);
    d[4] = straight ? QORMathVector() : frame.x * (-slope * s) + frame.y * (slope * c);
    d[5] = QORMathVector();
  }
}

/// Writes S(u, v) = O + (R + r cos v)(cos u X + sin u Y) + r sin v Z, R the major and r the minor
/// radius, and its derivatives up to order (0 to 2) in the layout of
/// QORExchangeModelSurface::Evaluate. The caller checked the arguments.
inline void EvaluateTorus(const QORExchangeModelFrame& frame, double majorRadius,
                          double minorRadius, double u, double v, int order, QORMathVector* d) {
  const double cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
  const double rho = majorRadius + minorRadius * cv;
  const QORMathVector radial = frame.x * cu + frame.y * su; // unit, in the equator's plane
  const QORMathVector turn = frame.x * (-su) + frame.y * cu;
  d[0] = frame.At(0.0, 0.0, 0.0) + radial * rho + frame.z * (minorRadius * sv);
  if (order >= 1) {
    d[1] = turn * rho;
    d[2] = radial * (-minorRadius * sv) + frame.z * (minorRadius * cv);
  }
  if (order >= 2) {
    d[3] = radial * (-rho);
    d[4] = turn * (-minorRadius * sv);
    d[5] = radial * (-minorRadius * cv) + frame.z * (-minorRadius * sv);
  }
}

} // namespace QORExchangeModelRevolvedSurface
