// Sphere of the modeler: u the radius times the longitude, v the radius times the latitude.
#pragma once

#include "QORMathAxis.h"
#include "QORSurface.h"

/// P(u, v) = O + r cos(v / r) (cos(u / r) X + sin(u / r) Y) + r sin(v / r) Z in the axis system
/// (O, X, Y, Z), Z the polar axis: u is r times the longitude (from X towards Y, radians), v r
/// times the latitude (from the equator towards Z). Periodic in u (period 2 pi r); v lies in
/// [-pi r / 2, pi r / 2]. The normal du ^ dv points outwards; at the poles it is +-Z.
class QORSphere : public QORSurface {
  QOR_DECLARE_CLASS(QORSphere)
public:
  ~QORSphere() override;

  /// Radius; NaN without geometry.
  double GetRadius() const;
  /// The axis system (O, X, Y, Z), orthonormal, left-handed when it was made so; NaN without
  /// geometry.
  QORMathAxis GetAxisSystem() const;
  /// Whether the kernel surface is a sphere and u, v its arc lengths.
  bool IsWellFormed() const override;

protected:
  QORSphere();
};

/// The concrete sphere (late type "QORSphereHRX").
class QORSphereHRX : public QORSphere {
  QOR_DECLARE_CLASS(QORSphereHRX)
public:
  QORSphereHRX();
  ~QORSphereHRX() override;
  /// QORKindSphere.
  int GetKindCode() const override;
};

using QORSphere_var = QOR_var<QORSphere>;
using QORSphereHRX_var = QOR_var<QORSphereHRX>;
