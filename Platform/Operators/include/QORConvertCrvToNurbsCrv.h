// Conversion of a curve into a NURBS curve over its current limits, keeping its parameter.
#pragma once

#include "QOROperator.h"

class QORCurve;
class QORNurbsCurve;

/// Makes the NURBS curve of a curve in the curve's container, over the curve's current limits
/// and keeping the curve's parameter: the B-spline's knots are mapped onto [low, high] of the
/// limits, and the result's limits are the curve's (start, end), reversed limits included, so it
/// starts where the curve starts. The conversion is exact where the kernel converts exactly
/// (lines, conics, B-splines and their trimmed pieces; edge curves whose components all are,
/// joined end to end); otherwise (offset curves, p-curves in 3D on a curved support, spline
/// curves) it is approximated within the container's resolution. A conic's own angle is then
/// not its B-spline's parameter: the knots are mapped linearly onto the limits.
///
/// Run answers QORRunOk (GetNurbsCurve is a new root of the container, held by the operator
/// too), QORRunInvalidInput (a curve without geometry or support, empty or NaN limits, a piece
/// shorter than the resolution), QORRunToleranceNotReached (no approximation within the
/// resolution) or QORRunKernelFailure; no curve after a failure.
class QORConvertCrvToNurbsCrv : public QOROperator {
  QOR_DECLARE_CLASS(QORConvertCrvToNurbsCrv)
public:
  ~QORConvertCrvToNurbsCrv() override;

  /// The NURBS curve of the last successful Run; null otherwise.
  QORNurbsCurve* GetNurbsCurve() const { return _result.Ptr(); }
  /// Whether the last result is an exact conversion.
  bool IsExact() const { return _exact; }
  /// The input (held by the operator).
  QORCurve* GetCurve() const { return _curve.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORConvertCrvToNurbsCrv* CreateConvertCrvToNurbsCrv(QORCurve*, int);
  QORConvertCrvToNurbsCrv(QORCurve* curve, int skill);

  QOR_var<QORCurve> _curve;
  QOR_var<QORNurbsCurve> _result;
  bool _exact = false;
};

/// A new conversion of curve (the operator holds it and its container); the caller removes it.
/// Null for a null curve or one outside any container.
QORConvertCrvToNurbsCrv* CreateConvertCrvToNurbsCrv(QORCurve* curve, int skill = QORSkillBasic);
/// The same factory under its other spelling.
inline QORConvertCrvToNurbsCrv* QORCreateConvertCrvToNurbsCrv(QORCurve* curve,
                                                              int skill = QORSkillBasic) {
  return CreateConvertCrvToNurbsCrv(curve, skill);
}
