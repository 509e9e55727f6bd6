// Offset curve of the modeler: a 3D curve moved by a constant distance, a kind no exchange
// format carries as such.
#pragma once

#include "QORCurve.h"

/// P(t) = B(t) + d N(t) with N(t) = (B'(t) ^ V) / |B'(t) ^ V|: the basis curve B moved by the
/// distance d along the normal made from its tangent and the reference direction V (for a basis
/// in a plane of normal V, d > 0 moves to the right of the walk, outwards on a counter-clockwise
/// circle). The parameter is the basis's; the offset keeps its own copy of the basis geometry.
class QOROffsetCurve : public QORCurve {
  QOR_DECLARE_CLASS(QOROffsetCurve)
public:
  ~QOROffsetCurve() override;

  /// The distance d; NaN without geometry.
  double GetDistance() const;
  /// The unit reference direction V; NaN without geometry.
  QORMathVector GetReferenceDirection() const;

protected:
  QOROffsetCurve();
};

/// The concrete offset curve (late type "QOROffsetCurveHRX").
class QOROffsetCurveHRX : public QOROffsetCurve {
  QOR_DECLARE_CLASS(QOROffsetCurveHRX)
public:
  QOROffsetCurveHRX();
  ~QOROffsetCurveHRX() override;
  /// QORKindOffsetCurve.
  int GetKindCode() const override;
};

using QOROffsetCurve_var = QOR_var<QOROffsetCurve>;
using QOROffsetCurveHRX_var = QOR_var<QOROffsetCurveHRX>;
