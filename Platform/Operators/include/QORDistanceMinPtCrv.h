// Smallest distance from a point to a piece of a curve, with the closest point and its parameter.
#pragma once

#include "QORCrvLimits.h"
#include "QORCrvParam.h"
#include "QORMathPoint.h"
#include "QOROperator.h"

class QORCurve;
class QORPoint;

/// The distance from a point to a curve piece (its current limits unless SetLimits chose
/// others) is the smallest distance between the point and a point of the piece, ends included.
/// A p-curve is measured in 3D on its support, an edge curve across its components. The
/// solution is the closest point of the piece (one of them where several are equally close, as
/// for a circle's centre) and its parameter on the curve.
///
/// Run answers QORRunOk (one solution), QORRunInvalidInput (no point or curve, a NaN point, a
/// curve without geometry, empty or NaN limits) or QORRunKernelFailure. After a failure there is
/// no solution: GetDistance is NaN, GetPointOnCurve NaN and GetParam empty.
class QORDistanceMinPtCrv : public QOROperator {
  QOR_DECLARE_CLASS(QORDistanceMinPtCrv)
public:
  ~QORDistanceMinPtCrv() override;

  /// Replaces the point (held by the operator) for the next Run; null makes the next Run fail.
  void SetPoint(QORPoint* point);
  /// The piece of the curve searched, in either order; empty limits go back to the current
  /// limits of the curve.
  void SetLimits(const QORCrvLimits& limits);

  /// The smallest distance (>= 0); NaN without a solution.
  double GetDistance() const { return _distance; }
  /// Number of solutions: 1 after a successful Run, else 0.
  int GetNumberOfSolutions() const { return _solved ? 1 : 0; }
  bool HasSolution() const { return _solved; }
  /// The closest point of the curve; NaN without a solution.
  QORMathPoint GetPointOnCurve() const { return _foot; }
  /// Its parameter on the curve; empty without a solution.
  QORCrvParam GetParam() const { return _solved ? QORCrvParam(_param) : QORCrvParam(); }
  /// The inputs (held by the operator).
  QORPoint* GetPoint() const { return _point.Ptr(); }
  QORCurve* GetCurve() const { return _curve.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORDistanceMinPtCrv* QORCreateDistanceMin(QORGeoFactory*, QORSoftwareConfiguration*,
                                                   QORPoint*, QORCurve*, int);
  QORDistanceMinPtCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                      QORPoint* point, QORCurve* curve, int skill);

  QOR_var<QORPoint> _point;
  QOR_var<QORCurve> _curve;
  QORCrvLimits _limits;
  bool _solved = false;
  double _distance;
  QORMathPoint _foot;
  double _param = 0.0;
};

/// A new point-to-curve distance operator (it holds its inputs); the caller removes it. Null for
/// a null curve (a null point is accepted: give one with SetPoint before Run).
QORDistanceMinPtCrv* QORCreateDistanceMin(QORGeoFactory* container,
                                          QORSoftwareConfiguration* configuration, QORPoint* point,
                                          QORCurve* curve, int skill = QORSkillBasic);
/// The same without a configuration.
inline QORDistanceMinPtCrv* QORCreateDistanceMin(QORGeoFactory* container, QORPoint* point,
                                                 QORCurve* curve, int skill = QORSkillBasic) {
  return QORCreateDistanceMin(container, nullptr, point, curve, skill);
}
/// The same under its other spelling.
inline QORDistanceMinPtCrv* CreateDistanceMin(QORGeoFactory* container, QORPoint* point,
                                              QORCurve* curve, int skill = QORSkillBasic) {
  return QORCreateDistanceMin(container, nullptr, point, curve, skill);
}
