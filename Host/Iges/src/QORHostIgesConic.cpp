// The hyperbola or parabola of an IGES conic arc's equation, in the arc's definition plane.
#include "QORHostIgesConic.h"

#include <cmath>

namespace {

// Coefficients below this share of the largest one are taken as zero.
constexpr double kRelativeZero = 1e-12;

bool AllFinite(const double c[6]) {
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(c[i]))
      return false;
  return true;
}

double Largest(const double c[6]) {
  double m = 0.0;
  for (int i = 0; i < 6; ++i)
    m = std::fmax(m, std::fabs(c[i]));
  return m;
}

gp_XY QuarterTurn(const gp_XY& v) { return gp_XY(-v.Y(), v.X()); }

// The quadratic part's own axes: the rotation by theta (tan 2 theta = B / (A - C)) removes the
// xy term; l1 and l2 are the coefficients of u^2 and v^2 along u = (cos, sin), v = u turned.
struct Axes {
  gp_XY u, v;
  double l1 = 0.0, l2 = 0.0;
};
Axes AxesOf(double a, double b, double c) {
  const double theta = 0.5 * std::atan2(b, a - c);
  const double cs = std::cos(theta), sn = std::sin(theta);
  Axes axes;
  axes.u = gp_XY(cs, sn);
  axes.v = QuarterTurn(axes.u);
  axes.l1 = a * cs * cs + b * cs * sn + c * sn * sn;
  axes.l2 = a * sn * sn - b * cs * sn + c * cs * cs;
  return axes;
}

// Makes the arc run with increasing parameter: the other quarter turn for Y reverses t.
bool Orient(QORHostIgesConic& conic) {
  if (!std::isfinite(conic.start) || !std::isfinite(conic.end) || conic.start == conic.end)
    return false;
  if (conic.start > conic.end) {
    conic.y = -conic.y;
    conic.start = -conic.start;
    conic.end = -conic.end;
  }
  return true;
}

} // namespace

bool QORHostIgesConic::Hyperbola(const double k[6], const gp_XY& start, const gp_XY& end,
                                 QORHostIgesConic& conic) {
  if (!AllFinite(k))
    return false;
  const double scale = Largest(k);
  const double det = 4.0 * k[0] * k[2] - k[1] * k[1];
  if (!(scale > 0.0) || !(det < -kRelativeZero * scale * scale))
    return false;
  // The centre, where both partial derivatives vanish, and the constant term there.
  const gp_XY centre((k[1] * k[4] - 2.0 * k[2] * k[3]) / det,
                     (k[1] * k[3] - 2.0 * k[0] * k[4]) / det);
  const double f = k[5] + 0.5 * (k[3] * centre.X() + k[4] * centre.Y());
  if (!(std::fabs(f) > kRelativeZero * scale))
    return false;
  const Axes axes = AxesOf(k[0], k[1], k[2]);
  // l1 u^2 + l2 v^2 = -f: the transverse axis is the one whose side has the points.
  const bool alongU = -f / axes.l1 > 0.0;
  const gp_XY transverse = alongU ? axes.u : axes.v;
  const double a2 = -f / (alongU ? axes.l1 : axes.l2);
  const double b2 = f / (alongU ? axes.l2 : axes.l1);
  if (!(a2 > 0.0) || !(b2 > 0.0))
    return false;
  // The branch of the arc: the side of the start point along the transverse axis.
  const double side = (start - centre).Dot(transverse);
  const double other = (end - centre).Dot(transverse);
  if (side == 0.0 || (side > 0.0) != (other > 0.0))
    return false;
  conic.origin = centre;
  conic.x = side > 0.0 ? transverse : -transverse;
  conic.y = QuarterTurn(conic.x);
  conic.a = std::sqrt(a2);
  conic.b = std::sqrt(b2);
  conic.start = std::asinh((start - centre).Dot(conic.y) / conic.b);
  conic.end = std::asinh((end - centre).Dot(conic.y) / conic.b);
  return Orient(conic);
}

bool QORHostIgesConic::Parabola(const double k[6], const gp_XY& start, const gp_XY& end,
                                QORHostIgesConic& conic) {
  if (!AllFinite(k))
    return false;
  const double scale = Largest(k);
  if (!(scale > 0.0))
    return false;
  const Axes axes = AxesOf(k[0], k[1], k[2]);
  // q is the quadratic direction (its coefficient l), p the axis across it.
  const bool quadraticU = std::fabs(axes.l1) >= std::fabs(axes.l2);
  const gp_XY q = quadraticU ? axes.u : axes.v;
  const gp_XY p = quadraticU ? axes.v : axes.u;
  const double l = quadraticU ? axes.l1 : axes.l2;
  const double lq = k[3] * q.X() + k[4] * q.Y();
  const double lp = k[3] * p.X() + k[4] * p.Y();
  if (!(std::fabs(l) > kRelativeZero * scale) || !(std::fabs(lp) > kRelativeZero * scale))
    return false;
  // l (w - w0)^2 + lp (z - z0) = 0 in the coordinates w along q and z along p.
  const double w0 = -lq / (2.0 * l);
  const double z0 = (lq * lq / (4.0 * l) - k[5]) / lp;
  const double curvature = -l / lp;
  conic.origin = p * z0 + q * w0;
  conic.x = curvature > 0.0 ? p : -p;
  conic.y = QuarterTurn(conic.x);
  conic.a = 1.0 / (4.0 * std::fabs(curvature));
  conic.b = 0.0;
  conic.start = (start - conic.origin).Dot(conic.y);
  conic.end = (end - conic.origin).Dot(conic.y);
  return Orient(conic);
}
