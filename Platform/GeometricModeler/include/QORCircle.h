// Circle of the modeler: a radius in a plane, parameter the angle about the plane's normal.
#pragma once

#include "QORCurve.h"
#include "QORMathPlane.h"

/// P(t) = centre + r (cos t X + sin t Y): t is the angle about the plane's normal (first ^ second
/// direction) from the plane's first direction X towards its second. Y is the second direction
/// made orthogonal to X on its side, so a plane with oblique directions gives the same circle as
/// its orthonormal frame. Maximal limits [0, 2 pi]; the parameter is periodic, so any interval up
/// to a turn is accepted as limits.
class QORCircle : public QORCurve {
  QOR_DECLARE_CLASS(QORCircle)
public:
  ~QORCircle() override;

  /// Radius; NaN without geometry.
  double GetRadius() const;
  /// Centre point; NaN without geometry.
  QORMathPoint GetCenter() const;
  /// The circle's plane: origin the centre, first direction X, second Y (orthonormal).
  QORMathPlane GetPlane() const;
  /// Unit normal of the plane, X ^ Y.
  QORMathVector GetNormal() const;
  /// The start and end angles: the current limits.
  double GetStartAngle() const;
  double GetEndAngle() const;

protected:
  QORCircle();
};

/// The concrete circle (late type "QORCircleHRX").
class QORCircleHRX : public QORCircle {
  QOR_DECLARE_CLASS(QORCircleHRX)
public:
  QORCircleHRX();
  ~QORCircleHRX() override;
  /// QORKindCircle.
  int GetKindCode() const override;
};

using QORCircle_var = QOR_var<QORCircle>;
using QORCircleHRX_var = QOR_var<QORCircleHRX>;
