// The p-curve of an edge on a face's surface, made from the edge's 3D curve where the file gives
// none, so that the exchange face's loops can be integrated.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelPCurve.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

#include <vector>

class QORHostTranslation;
struct QORHostEntity;

/// Projects a 3D curve lying on a surface into the surface's (u, v): the curve is sampled, each
/// sample's (u, v) found by Newton steps from the previous one (so the p-curve stays on one sheet
/// of a periodic surface), and the p-curve is the cubic B-spline through them with the samples'
/// curve parameters for knots.
class QORHostPCurveMaker {
public:
  /// Where the next projection starts: the (u, v) the previous edge of a loop ended at, so that
  /// the edges of one loop land on the same turn of a periodic surface.
  struct Seed {
    bool set = false;
    double u = 0.0;
    double v = 0.0;
  };
  /// Samples per curve; the p-curve is the cubic through them, far inside the comparison's 0.5%.
  static constexpr int kSamples = 24;

  /// The p-curve of curve over [start, end] on surface, parametrised like the curve (p(t) is the
  /// (u, v) of curve(t), so an edge use's extents are its edge's parameters), continuous across a
  /// periodic surface's seam, stamped with entity's identity. Null when the curve does not lie on
  /// the surface within tolerance (mm), a value is not finite, or start >= end.
  static QOR_var<QORExchangeModelPCurve> Make(QORHostTranslation& translation,
                                              const QORHostEntity& entity,
                                              const QORExchangeModelCurve& curve, double start,
                                              double end, const QORExchangeModelSurface& surface,
                                              double tolerance, Seed* seed = nullptr,
                                              bool backwards = false);
  /// Gives every use of loop (in loop order, each projection starting where the previous ended)
  /// the p-curve of its edge on surface, and answers the loop running counter-clockwise in (u, v)
  /// when outer (clockwise when inner) where it closes in (u, v): loop itself, or a new loop of the
  /// same edges run the other way. Null when a use's edge cannot be projected.
  static QOR_var<QORExchangeModelLoop> FinishLoop(QORHostTranslation& translation,
                                                  QORExchangeModelLoop& loop,
                                                  QORExchangeModelSurface& surface,
                                                  const QORHostEntity& owner, bool outer);
  /// Loops of one face of which the file marks none as the outer one: each given its p-curves as
  /// FinishLoop does, the one round the largest (u, v) region taken as the outer loop (first in
  /// the answer, counter-clockwise) and the others as inner ones (clockwise). Empty when a use's
  /// edge cannot be projected.
  static std::vector<QOR_var<QORExchangeModelLoop>>
  FinishBounds(QORHostTranslation& translation, std::vector<QOR_var<QORExchangeModelLoop>> loops,
               QORExchangeModelSurface& surface, const QORHostEntity& owner);
  /// Gives every use of loop the p-curve of its edge on surface (FinishLoop without the sense);
  /// false when a use's edge cannot be projected.
  static bool ProjectLoop(QORHostTranslation& translation, QORExchangeModelLoop& loop,
                          QORExchangeModelSurface& surface, const QORHostEntity& owner);
  /// The signed area of the (u, v) polygon of loop's p-curves (positive counter-clockwise) and
  /// whether the loop closes in (u, v); false when a use has no p-curve or cannot be evaluated.
  static bool LoopArea(const QORExchangeModelLoop& loop, double& signedArea, bool& closed);
  /// loop (its p-curves made) running counter-clockwise in (u, v) when outer, clockwise when
  /// inner, where it closes in (u, v): loop itself or a new loop of the same edges run the other
  /// way. Null when a p-curve cannot be evaluated.
  static QOR_var<QORExchangeModelLoop> Orient(QORHostTranslation& translation,
                                              QORExchangeModelLoop& loop,
                                              const QORHostEntity& owner, bool outer);
  /// The (u, v) of point on surface, by a coarse search over the surface's range then Newton
  /// steps (from guess when set). false when no parameter lies within tolerance of the point.
  static bool Invert(const QORExchangeModelSurface& surface, const QORMathPoint& point,
                     double tolerance, const Seed& guess, double& u, double& v);
};
