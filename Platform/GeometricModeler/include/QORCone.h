// Circular cone of the modeler: u the angle times the medium radius, v the length along the rule.
#pragma once

#include "QORMathAxis.h"
#include "QORSurface.h"

/// P(u, v) = O + (R + v sin a) (cos(u / Rm) X + sin(u / Rm) Y) + v cos a Z in the axis system
/// (O, X, Y, Z), Z the cone's axis: R is the radius at v = 0 (the reference circle, in the plane
/// of O), a the half angle (positive when the radius grows along Z), v the length along the rule
/// from the reference circle, and u the angle (from X towards Y, radians) times the medium
/// radius Rm. Rm is the radius at the middle of the rule-length interval the cone was made with,
/// |R + sin a (v0 + v1) / 2|; it is fixed at creation, later limits do not change it. Periodic in
/// u (period 2 pi Rm); v is unbounded (maximal limits [-M, M]) and crosses the apex at
/// v = -R / sin a. The normal du ^ dv points away from the axis (on both nappes).
class QORCone : public QORSurface {
  QOR_DECLARE_CLASS(QORCone)
public:
  ~QORCone() override;

  /// The medium radius Rm, the scale of u; NaN without geometry.
  double GetMediumRadius() const;
  /// The reference radius R (at v = 0); NaN without geometry.
  double GetRadius() const;
  /// The half angle a in radians, in (-pi/2, pi/2) and never 0; NaN without geometry.
  double GetHalfAngle() const;
  /// Whether the radius grows along Z (a > 0).
  bool IsExpanding() const;
  /// The axis system (O, X, Y, Z), orthonormal, left-handed when it was made so; NaN without
  /// geometry.
  QORMathAxis GetAxisSystem() const;
  /// The extents along Z of the current limits: v cos a at their low and high v; NaN without
  /// geometry.
  void GetAxialExtents(double& low, double& high) const;
  /// The rule lengths of the current limits (their low and high v); NaN without geometry.
  void GetRuleLengths(double& low, double& high) const;
  /// The angles (radians) of the current limits: their low and high u divided by Rm; NaN without
  /// geometry.
  double GetStartAngle() const;
  double GetEndAngle() const;
  /// Whether the kernel surface is a cone and the medium radius a positive scale.
  bool IsWellFormed() const override;

protected:
  QORCone();
};

/// The concrete cone (late type "QORConeHRX").
class QORConeHRX : public QORCone {
  QOR_DECLARE_CLASS(QORConeHRX)
public:
  QORConeHRX();
  ~QORConeHRX() override;
  /// QORKindCone.
  int GetKindCode() const override;
};

using QORCone_var = QOR_var<QORCone>;
using QORConeHRX_var = QOR_var<QORConeHRX>;
