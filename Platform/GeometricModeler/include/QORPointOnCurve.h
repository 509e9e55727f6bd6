// Point of the modeler defined by a curve and a parameter on it.
#pragma once

#include "QORCrvParam.h"
#include "QORPoint.h"

class QORCurve;

/// The point of a curve at a parameter; the point holds a reference on its curve, so it follows
/// the curve if the curve changes. Its position is the curve's point at the parameter
/// (QORCurve::EvalPoint, extended beyond the curve's limits).
class QORPointOnCurve : public QORPoint {
  QOR_DECLARE_CLASS(QORPointOnCurve)
public:
  ~QORPointOnCurve() override;

  /// The curve (held by the point, no reference added); null without geometry.
  QORCurve* GetCurve() const;
  /// The parameter on the curve.
  QORCrvParam GetParam() const;
  /// The curve's point at the parameter.
  QORMathPoint GetPoint() const override;
  /// The curve.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QORPointOnCurve();
};

/// The concrete point on a curve (late type "QORPointOnCurveHRX").
class QORPointOnCurveHRX : public QORPointOnCurve {
  QOR_DECLARE_CLASS(QORPointOnCurveHRX)
public:
  QORPointOnCurveHRX();
  ~QORPointOnCurveHRX() override;
  /// QORKindPointOnCurve.
  int GetKindCode() const override;
};

using QORPointOnCurve_var = QOR_var<QORPointOnCurve>;
using QORPointOnCurveHRX_var = QOR_var<QORPointOnCurveHRX>;
