// Surface integrals over the (u, v) region bounded by loops: area, centroid and the flux terms
// giving volumes (private to the library).
#include "QORExchangeModelFaceIntegrator.h"

#include "QORExchangeModelLoop.h"
#include "QORExchangeModelNumerics.h"
#include "QORExchangeModelSurface.h"
#include "QORMathPoint.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Gauss pieces along each edge use, and at most along the inner u integral (fewer for short
// spans). Exact for the plane and cylinder on polygonal loops; 1e-12 relative for smooth ones.
constexpr int kBoundaryPieces = 16;
constexpr int kInnerPieces = 8;
// A loop whose ends lie further apart than this share of its face's (u, v) box is open in (u, v).
constexpr double kOpenLoop = 1e-6;
} // namespace

bool QORExchangeModelIntegrateFace(const QORExchangeModelSurface& surface,
                                   const std::vector<const QORExchangeModelLoop*>& loops,
                                   QORExchangeModelFaceMoments& moments) {
  double low[2] = {0.0, 0.0}, high[2] = {0.0, 0.0};
  if (!QORExchangeModelLoopsParamBox(loops, low, high))
    return false;
  const double u0 = low[0];
  const double width = high[0] - low[0];
  bool ok = true;
  const QORExchangeModelFaceMoments zero;

  auto integrand = [&](double u, double v) {
    QORMathVector d[3];
    if (!surface.Evaluate(u, v, 1, d)) {
      ok = false;
      return zero;
    }
    const QORMathVector n = d[1] ^ d[2];
    const QORMathVector& s = d[0];
    const QORMathVector square(s.GetX() * s.GetX() * n.GetX(), s.GetY() * s.GetY() * n.GetY(),
                               s.GetZ() * s.GetZ() * n.GetZ());
    const double g = n.Norm();
    return QORExchangeModelFaceMoments{g, s * g, s * n, square};
  };
  auto inner = [&](double u, double v) {
    int pieces =
        width > 0.0 ? static_cast<int>(std::ceil(kInnerPieces * std::fabs(u - u0) / width)) : 1;
    pieces = std::max(1, std::min(pieces, kInnerPieces));
    return QORExchangeModelNumerics::Integrate([&](double s) { return integrand(s, v); }, u0, u,
                                               pieces, zero);
  };

  QORExchangeModelFaceMoments total;
  for (const QORExchangeModelLoop* loop : loops)
    for (int i = 1; i <= loop->Count() && ok; ++i) {
      const QORExchangeModelEdgeUse* use = loop->Use(i);
      const QORExchangeModelPCurve* pcurve = use->PCurve();
      double a = 0.0, b = 0.0;
      if (!pcurve || !use->Extents(a, b))
        return false;
      total = total + QORExchangeModelNumerics::Integrate(
                          [&](double t) {
                            QORMathVector2D p[2];
                            if (!pcurve->Evaluate(t, 1, p)) {
                              ok = false;
                              return zero;
                            }
                            if (p[1].GetY() == 0.0)
                              return zero; // no dv: nothing to add (and no inner integral)
                            return inner(p[0].GetX(), p[0].GetY()) * p[1].GetY();
                          },
                          a, b, kBoundaryPieces, zero);
    }
  // A band round a periodic surface (a cylinder between two circles, a torus ring) is bounded by
  // two loops that each run once round the period and so do not close in (u, v); the seam the
  // file leaves out joins them. Its two crossings (from each loop's end to the other's start)
  // close the region; where they run does not matter, as their contributions differ only by the
  // period.
  std::vector<std::pair<QORMathPoint2D, QORMathPoint2D>> open;
  for (const QORExchangeModelLoop* loop : loops) {
    QORMathPoint2D start, end, ignored;
    if (loop->Count() == 0 || !loop->Use(1)->EndUVs(start, ignored) ||
        !loop->Use(loop->Count())->EndUVs(ignored, end))
      continue;
    const double size = std::max(high[0] - low[0], high[1] - low[1]);
    if (std::hypot(end.GetU() - start.GetU(), end.GetV() - start.GetV()) > kOpenLoop * size)
      open.emplace_back(start, end);
  }
  auto crossing = [&](const QORMathPoint2D& from, const QORMathPoint2D& to) {
    const double du = to.GetU() - from.GetU(), dv = to.GetV() - from.GetV();
    if (dv == 0.0)
      return zero;
    return QORExchangeModelNumerics::Integrate(
        [&](double s) { return inner(from.GetU() + s * du, from.GetV() + s * dv) * dv; }, 0.0, 1.0,
        kBoundaryPieces, zero);
  };
  if (open.size() == 2) {
    total =
        total + crossing(open[0].second, open[1].first) + crossing(open[1].second, open[0].first);
  } else if (open.size() == 1) {
    // One loop round the period closes at the surface's one degenerate side (a cone's apex):
    // down to it, along it (where nothing is added) and back up.
    double natural[2][2];
    surface.NaturalRange(natural[0], natural[1]);
    auto degenerate = [&](double v) {
      QORMathPoint a, b, c;
      if (!surface.PointAt(low[0], v, a) || !surface.PointAt(0.5 * (low[0] + high[0]), v, b) ||
          !surface.PointAt(high[0], v, c))
        return false;
      const double scale = 1.0 + (a - QORMathPoint()).Norm();
      return (a - b).Norm() <= 1e-9 * scale && (a - c).Norm() <= 1e-9 * scale;
    };
    const bool atLow =
        std::fabs(natural[0][1]) < QORExchangeModelUnboundedExtent && degenerate(natural[0][1]);
    const bool atHigh =
        std::fabs(natural[1][1]) < QORExchangeModelUnboundedExtent && degenerate(natural[1][1]);
    if (atLow != atHigh) {
      const double v = atLow ? natural[0][1] : natural[1][1];
      const QORMathPoint2D& start = open[0].first;
      const QORMathPoint2D& end = open[0].second;
      total = total + crossing(end, QORMathPoint2D(end.GetU(), v)) +
              crossing(QORMathPoint2D(start.GetU(), v), start);
    }
  }
  if (!ok || !std::isfinite(total.area))
    return false;
  moments = total * (total.area < 0.0 ? -1.0 : 1.0);
  return true;
}
