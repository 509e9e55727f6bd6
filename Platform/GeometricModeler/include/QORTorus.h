// Torus of the modeler: u the major radius times the angle around the axis, v the minor radius
// times the angle around the tube; also the degenerated (apple and lemon) tori.
#pragma once

#include "QORMathAxis.h"
#include "QORSurface.h"

/// Part flags of QORGeoFactory::CreateDegeneratedTorus.
enum QORTorusPart {
  QORTorusApple = 0, ///< the outer part of a torus whose minor radius exceeds its major one
  QORTorusLemon = 1, ///< the inner part, beyond the axis
};

/// P(u, v) = O + (R + r cos(v / r)) (cos(u / R) X + sin(u / R) Y) + r sin(v / r) Z in the axis
/// system (O, X, Y, Z), Z the torus's axis: u is R times the angle around Z (from X towards Y,
/// radians), v r times the angle around the tube (0 on the outer equator, growing towards Z).
/// Periodic in u (period 2 pi R) and in v (period 2 pi r). The normal du ^ dv points out of the
/// tube.
///
/// A degenerated torus has r > R: its tube circle crosses the axis at the tube angles +-w,
/// w = acos(-R / r). Its apple part is the outer arc, tube angles [-w, w]; its lemon part the arc
/// beyond the axis, [w, 2 pi - w]. It keeps the same parametrisation; on the lemon part, whose
/// points lie beyond the axis, du ^ dv points into the tube (into the lemon).
class QORTorus : public QORSurface {
  QOR_DECLARE_CLASS(QORTorus)
public:
  ~QORTorus() override;

  /// Major radius R and minor radius r; NaN without geometry.
  double GetMajorRadius() const;
  double GetMinorRadius() const;
  /// The axis system (O, X, Y, Z), orthonormal, left-handed when it was made so; NaN without
  /// geometry.
  QORMathAxis GetAxisSystem() const;
  /// Whether the torus was made by CreateDegeneratedTorus.
  bool IsDegenerated() const;
  /// Whether it is the apple part of a degenerated torus (false for the lemon part and for a full
  /// torus).
  bool IsApplePart() const;
  /// Whether the kernel surface is a torus and u, v its arc lengths.
  bool IsWellFormed() const override;

protected:
  QORTorus();
};

/// The concrete torus (late type "QORTorusHRX").
class QORTorusHRX : public QORTorus {
  QOR_DECLARE_CLASS(QORTorusHRX)
public:
  QORTorusHRX();
  ~QORTorusHRX() override;
  /// QORKindTorus.
  int GetKindCode() const override;
};

using QORTorus_var = QOR_var<QORTorus>;
using QORTorusHRX_var = QOR_var<QORTorusHRX>;
