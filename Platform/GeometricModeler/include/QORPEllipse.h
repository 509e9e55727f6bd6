// P-ellipse of the modeler: an ellipse in the (u, v) of a support surface.
#pragma once

#include "QORMathAxis2D.h"
#include "QORPCurve.h"

/// (u, v)(t) = O + r1 cos t D1 + r2 sin t D2, whether or not r1 >= r2: O and D1 are the 2D
/// axis's origin and first direction, D2 its second direction made orthogonal to D1 on its side
/// (a clockwise axis gives a clockwise ellipse). Maximal limits [0, 2 pi]; the parameter is
/// periodic, so any interval up to a turn is accepted as limits.
class QORPEllipse : public QORPCurve {
  QOR_DECLARE_CLASS(QORPEllipse)
public:
  ~QORPEllipse() override;

  /// r1 and r2, the radii along D1 and D2; NaN without geometry.
  double GetFirstRadius() const;
  double GetSecondRadius() const;
  /// Centre (u, v); NaN without geometry.
  QORSurParam GetCenter() const;
  /// The axis: origin the centre, directions D1 and D2 (unit, orthogonal).
  QORMathAxis2D GetAxis() const;
  /// The start and end angles: the current limits.
  double GetStartAngle() const;
  double GetEndAngle() const;

  /// [0, 2 pi] (empty without geometry).
  QORCrvLimits GetMaxLimits() const override;

protected:
  QORPEllipse();
};

/// The concrete p-ellipse (late type "QORPEllipseHRX").
class QORPEllipseHRX : public QORPEllipse {
  QOR_DECLARE_CLASS(QORPEllipseHRX)
public:
  QORPEllipseHRX();
  ~QORPEllipseHRX() override;
  /// QORKindPEllipse.
  int GetKindCode() const override;
};

using QORPEllipse_var = QOR_var<QORPEllipse>;
using QORPEllipseHRX_var = QOR_var<QORPEllipseHRX>;
