// Surface of revolution of the modeler: a profile curve turned about an axis; u runs along the
// profile, v is the angle times a factor.
#pragma once

#include "QORMathAxis.h"
#include "QORSurface.h"

class QORCurve;

/// P(u, v) = the profile's point at parameter u turned by the angle v / k about the axis (the
/// axis system's origin and Z, right-hand rule), k the V parameter factor (1 when made, see
/// SetVParamFactor). u is the profile's own parameter (the U-to-profile transformation is the
/// identity while the profile keeps its parametrisation); angle 0 is the profile itself. Periodic
/// in v (period 2 pi k); u ranges over the profile's maximal limits. The surface is made on the
/// profile's current limits and holds a reference on the profile.
///
/// The normal du ^ dv is profile tangent ^ turning direction: for a profile running along +Z it
/// points towards the axis.
class QORRevolutionSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORRevolutionSurface)
public:
  ~QORRevolutionSurface() override;

  /// The profile (held by the surface; no reference added); null without geometry.
  QORCurve* GetProfile() const;
  /// The axis system given at creation (orthonormal; its origin and Z are the axis); NaN without
  /// geometry.
  QORMathAxis GetAxisSystem() const;
  /// The angles (radians) of the current limits: their low and high v divided by k; NaN without
  /// geometry.
  double GetStartAngle() const;
  double GetEndAngle() const;
  /// Sets the V parameter factor: from then on v = k angle (the limits keep their angles, so
  /// their v values scale). False and nothing changed for k NaN, infinite or not positive, or
  /// without geometry.
  bool SetVParamFactor(double k);
  /// The V parameter factor k; NaN without geometry.
  double GetVParamFactor() const;
  /// The map from the surface's u to the profile's parameter t = a u + b; NaN without geometry.
  QORMathTransformation1D GetUToProfileTransformation() const;
  /// Whether the kernel surface is a surface of revolution with its profile and a positive k.
  bool IsWellFormed() const override;

protected:
  QORRevolutionSurface();
};

/// The concrete surface of revolution (late type "QORRevolutionSurfaceHRX").
class QORRevolutionSurfaceHRX : public QORRevolutionSurface {
  QOR_DECLARE_CLASS(QORRevolutionSurfaceHRX)
public:
  QORRevolutionSurfaceHRX();
  ~QORRevolutionSurfaceHRX() override;
  /// QORKindRevolutionSurface.
  int GetKindCode() const override;
};

using QORRevolutionSurface_var = QOR_var<QORRevolutionSurface>;
using QORRevolutionSurfaceHRX_var = QOR_var<QORRevolutionSurfaceHRX>;
