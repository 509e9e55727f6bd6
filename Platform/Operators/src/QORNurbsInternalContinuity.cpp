// The continuity of a NURBS surface across one of its inner knots.
#include "QORNurbsInternalContinuity.h"

#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsKernel.h"

#include <Precision.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

// Grades how smoothly a NURBS surface passes across an inner knot, by comparing the polynomials on
// both sides of it at samples along the knot line. RunOperator stores two answers: _first, the
// grade from 0 to 5 reached at the worst sample under the tolerances, and _second, the continuity
// that follows from degree and knot multiplicity alone. SetContinuityParameters sets the highest
// grade, sampling density and tolerances, and must precede the run to affect it.
QOR_IMPLEMENT_CLASS(QORNurbsInternalContinuity, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

// The derivatives of one knot span's polynomial at (u, v).
struct Jet {
  gp_Pnt point;
  gp_Vec du, dv, duu, dvv, duv;
};

// Whether a and b agree within tolerance, relative to the larger of the two when relative; a
// difference within the kernel's confusion tolerance is none (two vanishing derivatives agree).
bool Agree(const gp_Vec& a, const gp_Vec& b, double tolerance, bool relative) {
  // With tolerance 0.01, parallel vectors of length 200 and 199 differ by 1: relative, the limit
  // is 2 and they agree; absolute, it is 0.01 and they do not.
  const double scale = relative ? std::max(a.Magnitude(), b.Magnitude()) : 1.0;
  const double difference = (a - b).Magnitude();
  return difference <= tolerance * scale || difference <= Precision::Confusion();
}

} // namespace

// The operator works on its own copy, so the caller's object need not outlive the constructor;
// null is replaced by a default one.
QORNurbsInternalContinuity::QORNurbsInternalContinuity(const QORFrFNurbsBipar* bipar)
    : QOROperator(nullptr, nullptr),
      _bipar(std::make_unique<QORFrFNurbsBipar>(bipar ? *bipar : QORFrFNurbsBipar())) {}

QORNurbsInternalContinuity::~QORNurbsInternalContinuity() = default;

// Everything is checked before anything is stored, so a refused call leaves the earlier settings
// whole. The pair first holds the position and angle tolerances, second those for first and second
// derivatives.
bool QORNurbsInternalContinuity::SetContinuityParameters(int highest, int perSpan, int relative,
                                                         const double first[2],
                                                         const double second[2]) {
  if (highest < 1 || highest > 5 || perSpan < 1 || (relative != 0 && relative != 1) || !first ||
      !second)
    return false;
  for (double tolerance : {first[0], first[1], second[0], second[1]})
    if (!(tolerance >= 0) || !std::isfinite(tolerance))
      return false;
  _highest = highest;
  _perSpan = perSpan;
  _relative = relative == 1;
  _position = first[0];
  _angle = first[1];
  _firstDerivative = second[0];
  _secondDerivative = second[1];
  return true;
}

void QORNurbsInternalContinuity::ClearResults() { _first = _second = -1; }

int QORNurbsInternalContinuity::RunOperator() {
  if (!_bipar->IsValid() || (_direction != 1 && _direction != 2))
    return QORRunInvalidInput;
  // Work along U: a V knot is a U knot of the exchanged surface.
  Handle(Geom_BSplineSurface) surface = QORFrFNurbsKernel::SurfaceOf(*_bipar);
  if (_direction == 2) {
    // ExchangeUV changes the surface in place, hence the copy.
    surface = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
    surface->ExchangeUV();
  }
  // The kernel counts knots from 1.
  const int knot = _index + 1;
  // An outer knot has a span on one side only. With 4 knots, _index may be 1 or 2, which are
  // kernel knots 2 and 3.
  if (knot < 2 || knot > surface->NbUKnots() - 1)
    return QORRunInvalidInput;
  const double u = surface->UKnot(knot);
  // Starts at the highest grade asked for and can only fall; at 0 both loops stop, as no sample
  // could lower it further.
  int order = _highest;
  for (int span = 1; span < surface->NbVKnots() && order > 0; ++span) {
    const double v0 = surface->VKnot(span), v1 = surface->VKnot(span + 1);
    for (int s = 0; s <= _perSpan && order > 0; ++s) {
      // Both ends of the span are sampled: _perSpan = 4 over [0, 1] gives 0, 0.25, 0.5, 0.75 and
      // 1.
      const double v = v0 + (v1 - v0) * s / _perSpan;
      Jet left, right;
      // The knot range selects whose polynomial is evaluated, here the span before the knot. Both
      // calls use the same u, so the comparison is between the one-sided values.
      surface->LocalD2(u, v, knot - 1, knot, span, span + 1, left.point, left.du, left.dv,
                       left.duu, left.dvv, left.duv);
      surface->LocalD2(u, v, knot, knot + 1, span, span + 1, right.point, right.du, right.dv,
                       right.duu, right.dvv, right.duv);
      // Each grade requires the ones below it: 1 position, 2 normals, 3 both first derivatives, 4
      // the second derivative across the knot, 5 the remaining second derivatives.
      int here = 0;
      if (left.point.Distance(right.point) <= _position) {
        here = 1;
        const gp_Vec nl = left.du.Crossed(left.dv), nr = right.du.Crossed(right.dv);
        const bool degenerate =
            nl.Magnitude() <= gp::Resolution() || nr.Magnitude() <= gp::Resolution();
        // The angle is undefined for a vanishing normal, so a degenerate sample stays at grade 1.
        if (!degenerate && nl.Angle(nr) <= _angle) {
          here = 2;
          if (Agree(left.du, right.du, _firstDerivative, _relative) &&
              Agree(left.dv, right.dv, _firstDerivative, _relative)) {
            here = 3;
            if (Agree(left.duu, right.duu, _secondDerivative, _relative)) {
              here = 4;
              if (Agree(left.duv, right.duv, _secondDerivative, _relative) &&
                  Agree(left.dvv, right.dvv, _secondDerivative, _relative))
                here = 5;
            }
          }
        }
      }
      order = std::min(order, here);
    }
  }
  _first = order;
  // A cubic with a double knot gives 3 - 2 = 1. After the exchange, U stands for the original V
  // here.
  _second = surface->UDegree() - surface->UMultiplicity(knot);
  return QORRunOk;
}
