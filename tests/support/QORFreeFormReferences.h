// Reference free-form inputs of the NURBS tests, built through the raw-data makers from
// written-out knots as exchange data give them: curves A, B and the octagon O, surfaces S2, S1
// and S1c on [0, 2] x [0, 1], the planar S3, the rational half cylinder S4 and the non-square
// net S5.
#pragma once

#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsServices.h"
#include "QORMathPoint.h"
#include "QORTolerance.h"

#include <cmath>
#include <memory>
#include <vector>

namespace QORFreeFormReferences {

// A cubic curve from written-out knots (each given with multiplicity 1, as exchange data give
// them) and 3D poles.
inline std::unique_ptr<QORFrFNurbsMultiForm> Cubic(const std::vector<double>& knots,
                                                   const std::vector<double>& poles, bool periodic,
                                                   const QORTolerance& tolerance) {
  const std::vector<int> ones(knots.size(), 1);
  return std::unique_ptr<QORFrFNurbsMultiForm>(QORFrFNurbsServices::MakeNurbsCurveClamped(
      4, static_cast<int>(knots.size()), knots.data(), ones.data(), 3, false, periodic, 1,
      static_cast<int>(poles.size() / 3), poles.data(), nullptr, tolerance));
}

// Curve B and curve A (B with the knot 1 inserted once: C1 by its knots, geometrically C2).
inline std::unique_ptr<QORFrFNurbsMultiForm> CurveB(const QORTolerance& t) {
  return Cubic({0, 0, 0, 0, 1, 2, 2, 2, 2}, {0, 0, 0, 1, 2, 0, 3, 3, 0, 5, 1, 0, 6, 0, 0}, false,
               t);
}
inline std::unique_ptr<QORFrFNurbsMultiForm> CurveA(const QORTolerance& t) {
  return Cubic({0, 0, 0, 0, 1, 1, 2, 2, 2, 2},
               {0, 0, 0, 1, 2, 0, 2, 2.5, 0, 4, 2, 0, 5, 1, 0, 6, 0, 0}, false, t);
}
// The octagon O: periodic cubic written out with its first three poles repeated, range [3, 11].
inline std::unique_ptr<QORFrFNurbsMultiForm> Octagon(const QORTolerance& t) {
  std::vector<double> knots, poles;
  for (int k = 0; k <= 14; ++k)
    knots.push_back(k);
  for (int k = 0; k < 11; ++k)
    poles.insert(poles.end(), {2 * std::cos(k * M_PI / 4), 2 * std::sin(k * M_PI / 4), 0.0});
  return Cubic(knots, poles, true, t);
}

// Length of a form on [a, b] by a fine polygon (enough for comparisons at 1e-6).
inline double Length(const QORFrFNurbsMultiForm& form, double a, double b) {
  double length = 0.0;
  QORMathPoint previous = form.Evaluate(a);
  for (int i = 1; i <= 4000; ++i) {
    const QORMathPoint next = form.Evaluate(a + (b - a) * i / 4000);
    length += previous.DistanceTo(next);
    previous = next;
  }
  return length;
}

// Bicubic surfaces on [0, 2] x [0, 1]. S2: U knots 0,0,0,0,1,2,2,2,2, V 0,0,0,0,1,1,1,1, pole
// (i, j) at (i/2, j/3, 0.1 (i - 2)^2 + 0.05 j^2). S1: S2 with the U knot 1 doubled by Boehm's
// insertion (rows P0, P1, (P1 + P2)/2, (P2 + P3)/2, P3, P4). S1c: S1 with row 3 raised by 0.1.
// Poles (x, y, z each) and weights (empty when not rational) with the V index fastest: pole
// (i, j) from 0 at i nbV + j.
struct Net {
  std::vector<double> knotsU, knotsV, poles;
  int nbU = 0, nbV = 0;
  int degreeU = 3, degreeV = 3;
  std::vector<double> weights{};
  std::unique_ptr<QORFrFNurbsBipar> Make() const {
    const std::vector<int> onesU(knotsU.size(), 1), onesV(knotsV.size(), 1);
    return std::unique_ptr<QORFrFNurbsBipar>(QORFrFNurbsServices::MakeNurbsSurfaceClamped(
        degreeU + 1, static_cast<int>(knotsU.size()), knotsU.data(), onesU.data(), degreeV + 1,
        static_cast<int>(knotsV.size()), knotsV.data(), onesV.data(), !weights.empty(), false,
        false, nbU, nbV, poles.data(), weights.empty() ? nullptr : weights.data(), 1e-6));
  }
  QORMathPoint Pole(int i, int j) const {
    const size_t at = 3 * (static_cast<size_t>(i) * nbV + j);
    return QORMathPoint(poles[at], poles[at + 1], poles[at + 2]);
  }
};

inline QORMathPoint S2Pole(int i, int j) {
  return QORMathPoint(i / 2.0, j / 3.0, 0.1 * (i - 2) * (i - 2) + 0.05 * j * j);
}

inline Net S2() {
  Net net{{0, 0, 0, 0, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 1, 1}, {}, 5, 4};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      net.poles.insert(net.poles.end(),
                       {S2Pole(i, j).GetX(), S2Pole(i, j).GetY(), S2Pole(i, j).GetZ()});
  return net;
}

inline Net S1(double raise = 0.0) {
  Net net{{0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 1, 1}, {}, 6, 4};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) {
      QORMathPoint p;
      if (i <= 1)
        p = S2Pole(i, j);
      else if (i <= 3)
        p = QORMathPoint((S2Pole(i - 1, j).GetX() + S2Pole(i, j).GetX()) / 2,
                         (S2Pole(i - 1, j).GetY() + S2Pole(i, j).GetY()) / 2,
                         (S2Pole(i - 1, j).GetZ() + S2Pole(i, j).GetZ()) / 2);
      else
        p = S2Pole(i - 1, j);
      net.poles.insert(net.poles.end(), {p.GetX(), p.GetY(), p.GetZ() + (i == 3 ? raise : 0.0)});
    }
  return net;
}

// S3: the bilinear planar patch of poles (0,0,0), (2,0,0), (0,3,0), (2,3,0), knots 0,0,1,1 each
// way (area 6).
inline Net S3() {
  Net net{{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 0, 3, 0, 2, 0, 0, 2, 3, 0}, 2, 2, 1, 1};
  return net;
}

// S4: the rational half cylinder of radius 2 and height 3 (area 6 pi): U quadratic through
// (2,0), (2,2), (0,2), (-2,2), (-2,0) with weights 1, sqrt 2 / 2, 1, sqrt 2 / 2, 1 on knots
// 0,0,0,1,1,2,2,2; V linear from z = 0 to z = 3.
inline Net S4() {
  Net net{{0, 0, 0, 1, 1, 2, 2, 2}, {0, 0, 1, 1}, {}, 5, 2, 2, 1};
  const double xy[5][2] = {{2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}};
  const double w[5] = {1, std::sqrt(2.0) / 2, 1, std::sqrt(2.0) / 2, 1};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 2; ++j) {
      net.poles.insert(net.poles.end(), {xy[i][0], xy[i][1], 3.0 * j});
      net.weights.push_back(w[i]);
    }
  return net;
}

// S5: a 4 x 3 net of distinct poles, cubic in U and quadratic in V, one arc each way.
inline Net S5() {
  Net net{{0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, {}, 4, 3, 3, 2};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      net.poles.insert(net.poles.end(), {1.0 * i, 2.0 * j, 0.3 * i * j - 0.2 * j * j + 0.1 * i});
  return net;
}

} // namespace QORFreeFormReferences
