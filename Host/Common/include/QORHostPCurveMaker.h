// The p-curve of an edge on a face's surface, made from the edge's 3D curve where the file gives
// none, so that the exchange face's loops can be integrated.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelPCurve.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

class QORHostTranslation;
struct QORHostEntity;

/// Projects a 3D curve lying on a surface into the surface's (u, v).
class QORHostPCurveMaker {
public:
  /// The p-curve of curve over [start, end] on surface, parametrised like the curve (p(t) is the
  /// (u, v) of curve(t), so an edge use's extents are its edge's parameters), continuous across a
  /// periodic surface's seam, stamped with entity's identity. Null when the curve does not lie on
  /// the surface within tolerance (mm), a value is not finite, or start >= end.
  static QOR_var<QORExchangeModelPCurve> Make(QORHostTranslation& translation,
                                              const QORHostEntity& entity,
                                              const QORExchangeModelCurve& curve, double start,
                                              double end, const QORExchangeModelSurface& surface,
                                              double tolerance);
};
