// Plane of the modeler: an origin and two orthonormal directions, (u, v) the lengths along them.
#pragma once

#include "QORMathDirection.h"
#include "QORMathPlane.h"
#include "QORSurface.h"

/// P(u, v) = origin + u X + v Y, X and Y the plane's first and second directions (orthonormal);
/// the normal is X ^ Y. Both directions are unbounded: maximal limits [-M, M] x [-M, M], M the
/// container's model size; a plane is made with those limits.
class QORPlane : public QORSurface {
  QOR_DECLARE_CLASS(QORPlane)
public:
  ~QORPlane() override;

  /// The plane: origin, first direction X, second Y; NaN without geometry.
  QORMathPlane GetPlane() const;
  /// The origin point and the unit normal X ^ Y in one query; NaN without geometry.
  void GetOriginAndNormal(QORMathPoint& origin, QORMathDirection& normal) const;
  /// Whether the kernel surface is a plane.
  bool IsWellFormed() const override;

protected:
  QORPlane();
};

/// The concrete plane (late type "QORPlaneHRX").
class QORPlaneHRX : public QORPlane {
  QOR_DECLARE_CLASS(QORPlaneHRX)
public:
  QORPlaneHRX();
  ~QORPlaneHRX() override;
  /// QORKindPlane.
  int GetKindCode() const override;
};

using QORPlane_var = QOR_var<QORPlane>;
using QORPlaneHRX_var = QOR_var<QORPlaneHRX>;
