// Surface integrals over the (u, v) region bounded by loops: area, centroid and the flux terms
// giving volumes (private to the library).
#pragma once

#include "QORExchangeModelLoop.h"
#include "QORMathVector.h"

#include <algorithm>
#include <vector>

class QORExchangeModelSurface;

/// The (u, v) box of loops (pointers or handles, none null): false when there is none or a loop
/// has a use without p-curve.
template <class Loops>
bool QORExchangeModelLoopsParamBox(const Loops& loops, double low[2], double high[2]) {
  bool first = true;
  for (const auto& loop : loops) {
    double l[2], h[2];
    if (!loop || !loop->ParamBox(l, h))
      return false;
    for (int k = 0; k < 2; ++k) {
      low[k] = first ? l[k] : std::min(low[k], l[k]);
      high[k] = first ? h[k] : std::max(high[k], h[k]);
    }
    first = false;
  }
  return !first;
}

/// Integrals over a face region D of the surface S, with n = Su x Sv:
/// area = int |n|, first = int S |n| (area-weighted position), flux = int S . n (three times the
/// volume contribution), square = int (x^2 nx, y^2 ny, z^2 nz) (twice the first moment of
/// volume), all over du dv with the surface's normal n.
struct QORExchangeModelFaceMoments {
  double area = 0.0;
  QORMathVector first;
  double flux = 0.0;
  QORMathVector square;

  QORExchangeModelFaceMoments operator+(const QORExchangeModelFaceMoments& o) const {
    return {area + o.area, first + o.first, flux + o.flux, square + o.square};
  }
  QORExchangeModelFaceMoments operator*(double k) const {
    return {area * k, first * k, flux * k, square * k};
  }
};

/// Integrates over the region of surface bounded by loops (their uses' p-curves between their
/// extents), by Green's theorem: int_D h du dv = the boundary integral of H dv with
/// H(u, v) = int_{u0}^{u} h(s, v) ds, both by Gauss quadrature. The loops' common sense is found
/// from the sign of the area, so outer loops may run either way as long as inner loops run the
/// other. false when there is no loop, a use has no p-curve or extents, or the surface cannot be
/// evaluated on the way.
bool QORExchangeModelIntegrateFace(const QORExchangeModelSurface& surface,
                                   const std::vector<const QORExchangeModelLoop*>& loops,
                                   QORExchangeModelFaceMoments& moments);
