// Circular cylinder of the modeler: u the arc length r angle around the axis, v the axial length.
#pragma once

#include "QORMathAxis.h"
#include "QORSurface.h"

/// P(u, v) = O + r cos(u / r) X + r sin(u / r) Y + v Z in the axis system (O, X, Y, Z), Z the
/// cylinder's axis: u is the arc length r angle (angle from X towards Y, radians), v the length
/// along Z. Periodic in u (period 2 pi r); v is unbounded (maximal limits [-M, M]). The normal
/// du ^ dv points away from the axis.
class QORCylinder : public QORSurface {
  QOR_DECLARE_CLASS(QORCylinder)
public:
  ~QORCylinder() override;

  /// Radius; NaN without geometry.
  double GetRadius() const;
  /// The axis system (O, X, Y, Z), orthonormal, left-handed when it was made so; NaN without
  /// geometry.
  QORMathAxis GetAxisSystem() const;
  /// Whether the kernel surface is a cylinder and u is its arc length.
  bool IsWellFormed() const override;

protected:
  QORCylinder();
};

/// The concrete cylinder (late type "QORCylinderHRX").
class QORCylinderHRX : public QORCylinder {
  QOR_DECLARE_CLASS(QORCylinderHRX)
public:
  QORCylinderHRX();
  ~QORCylinderHRX() override;
  /// QORKindCylinder.
  int GetKindCode() const override;
};

using QORCylinder_var = QOR_var<QORCylinder>;
using QORCylinderHRX_var = QOR_var<QORCylinderHRX>;
