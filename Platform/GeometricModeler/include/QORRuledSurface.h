// Ruled surface of the modeler: the straight rulings between two curves.
#pragma once

#include "QORCrvLimits.h"
#include "QORSurface.h"

class QORCurve;

/// P(u, v) = (1 - v) C1(s1(u)) + v C2(s2(u)), u and v in [0, 1]: C1 and C2 the first and second
/// curve, s1 and s2 running over their pieces from start to end (s(u) = start + u (end - start)
/// for lines and B-spline curves; for a conic the B-spline form's own rational parameter, which
/// meets the same points at u = 0 and 1). v = 0 is the first curve, v = 1 the second; the rulings
/// are the lines u = constant. The kernel surface is a B-spline of degree 1 in v, so maximal and
/// made limits are [0, 1] x [0, 1]. The surface holds a reference on both curves.
class QORRuledSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORRuledSurface)
public:
  ~QORRuledSurface() override;

  /// The first and second curve (held by the surface; no reference added); null without
  /// geometry.
  QORCurve* GetFirstCurve() const;
  QORCurve* GetSecondCurve() const;
  /// The pieces of the first and second curve the rulings join (start to start); empty without
  /// geometry.
  QORCrvLimits GetFirstCurveLimits() const;
  QORCrvLimits GetSecondCurveLimits() const;
  /// Whether the kernel surface is a B-spline with its two curves.
  bool IsWellFormed() const override;

protected:
  QORRuledSurface();
};

/// The concrete ruled surface (late type "QORRuledSurfaceHRX"), made on the current limits of
/// its curves.
class QORRuledSurfaceHRX : public QORRuledSurface {
  QOR_DECLARE_CLASS(QORRuledSurfaceHRX)
public:
  QORRuledSurfaceHRX();
  ~QORRuledSurfaceHRX() override;
  /// QORKindRuledSurface.
  int GetKindCode() const override;
};

using QORRuledSurface_var = QOR_var<QORRuledSurface>;
using QORRuledSurfaceHRX_var = QOR_var<QORRuledSurfaceHRX>;
