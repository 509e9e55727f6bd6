// Ellipse of the modeler: two radii along the directions of a plane, parameter an angle.
#pragma once

#include "QORCurve.h"
#include "QORMathPlane.h"

/// P(t) = centre + r1 cos t D1 + r2 sin t D2, whether or not r1 >= r2: D1 is the plane's first
/// direction and D2 its second made orthogonal to D1 on its side; t turns about D1 ^ D2 from D1
/// towards D2. Maximal limits [0, 2 pi]; the parameter is periodic, so any interval up to a turn
/// is accepted as limits.
class QOREllipse : public QORCurve {
  QOR_DECLARE_CLASS(QOREllipse)
public:
  ~QOREllipse() override;

  /// r1, the radius along the first direction; NaN without geometry.
  double GetFirstRadius() const;
  /// r2, the radius along the second direction; NaN without geometry.
  double GetSecondRadius() const;
  /// The larger and the smaller of r1 and r2.
  double GetMajorRadius() const;
  double GetMinorRadius() const;
  /// Centre point; NaN without geometry.
  QORMathPoint GetCenter() const;
  /// The ellipse's plane: origin the centre, first direction D1, second D2 (orthonormal).
  QORMathPlane GetPlane() const;
  /// The start and end angles: the current limits.
  double GetStartAngle() const;
  double GetEndAngle() const;

  /// [0, 2 pi] (empty without geometry).
  QORCrvLimits GetMaxLimits() const override;

protected:
  QOREllipse();
};

/// The concrete ellipse (late type "QOREllipseHRX").
class QOREllipseHRX : public QOREllipse {
  QOR_DECLARE_CLASS(QOREllipseHRX)
public:
  QOREllipseHRX();
  ~QOREllipseHRX() override;
  /// QORKindEllipse.
  int GetKindCode() const override;
};

using QOREllipse_var = QOR_var<QOREllipse>;
using QOREllipseHRX_var = QOR_var<QOREllipseHRX>;
