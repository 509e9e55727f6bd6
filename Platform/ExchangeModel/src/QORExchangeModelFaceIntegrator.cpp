// Surface integrals over the (u, v) region bounded by loops: area, centroid and the flux terms
// giving volumes (private to the library).
#include "QORExchangeModelFaceIntegrator.h"

#include "QORExchangeModelLoop.h"
#include "QORExchangeModelNumerics.h"
#include "QORExchangeModelSurface.h"

#include <algorithm>
#include <cmath>

namespace {
// Gauss pieces along each edge use, and at most along the inner u integral (fewer for short
// spans). Exact for the plane and cylinder on polygonal loops; 1e-12 relative for smooth ones.
constexpr int kBoundaryPieces = 16;
constexpr int kInnerPieces = 8;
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
  if (!ok || !std::isfinite(total.area))
    return false;
  moments = total * (total.area < 0.0 ? -1.0 : 1.0);
  return true;
}
