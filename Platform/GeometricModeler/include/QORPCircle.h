// P-circle of the modeler: a circle in the (u, v) of a support surface.
#pragma once

#include "QORPCurve.h"

/// (u, v)(t) = centre + r (cos t, sin t): t is the angle in (u, v) from the u axis towards the v
/// axis. Maximal limits [0, 2 pi]; the parameter is periodic, so any interval up to a turn is
/// accepted as limits.
class QORPCircle : public QORPCurve {
  QOR_DECLARE_CLASS(QORPCircle)
public:
  ~QORPCircle() override;

  /// Radius in (u, v); NaN without geometry.
  double GetRadius() const;
  /// Centre (u, v); NaN without geometry.
  QORSurParam GetCenter() const;
  /// The start and end angles: the current limits.
  double GetStartAngle() const;
  double GetEndAngle() const;

protected:
  QORPCircle();
};

/// The concrete p-circle (late type "QORPCircleHRX").
class QORPCircleHRX : public QORPCircle {
  QOR_DECLARE_CLASS(QORPCircleHRX)
public:
  QORPCircleHRX();
  ~QORPCircleHRX() override;
  /// QORKindPCircle.
  int GetKindCode() const override;
};

using QORPCircle_var = QOR_var<QORPCircle>;
using QORPCircleHRX_var = QOR_var<QORPCircleHRX>;
