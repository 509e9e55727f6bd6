// Smallest distance between two curve pieces (two lines among them), with the closest points.
#pragma once

#include "QORCrvParam.h"
#include "QORMathPoint.h"
#include "QOROperator.h"

class QORCurve;

/// The distance between two curves is the smallest distance between a point of the first and a
/// point of the second, each curve on its current limits (ends included; p-curves in 3D on their
/// supports, edge curves across their components). The solution is a pair of closest points
/// (one of the pairs where several are equally close, as for two overlapping parallel lines) and
/// their parameters on their curves.
///
/// Run answers QORRunOk (one solution), QORRunInvalidInput (a null curve or one without
/// geometry or limits) or QORRunKernelFailure. After a failure there is no solution: GetDistance
/// is NaN, the points NaN and the parameters empty.
class QORDistanceMinCrvCrv : public QOROperator {
  QOR_DECLARE_CLASS(QORDistanceMinCrvCrv)
public:
  ~QORDistanceMinCrvCrv() override;

  /// The smallest distance (>= 0); NaN without a solution.
  double GetDistance() const { return _distance; }
  /// Number of solutions: 1 after a successful Run, else 0.
  int GetNumberOfSolutions() const { return _solved ? 1 : 0; }
  bool HasSolution() const { return _solved; }
  /// The closest point on the first (rank 1) or the second (rank 2) curve; NaN without a
  /// solution or for another rank.
  QORMathPoint GetPointOnCurve(int rank) const;
  /// Its parameter on that curve; empty without a solution or for another rank.
  QORCrvParam GetParam(int rank) const;
  /// Whether the closest pieces were found parallel (two parallel lines): the distance is then
  /// the same along their common part and the solution one pair of it.
  bool IsParallel() const { return _parallel; }
  /// The inputs (held by the operator), rank 1 or 2; null for another rank.
  QORCurve* GetCurve(int rank) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORDistanceMinCrvCrv* QORCreateDistanceMin(QORGeoFactory*, QORSoftwareConfiguration*,
                                                    QORCurve*, QORCurve*, int);
  QORDistanceMinCrvCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                       QORCurve* first, QORCurve* second, int skill);

  QOR_var<QORCurve> _curves[2];
  bool _solved = false;
  bool _parallel = false;
  double _distance;
  QORMathPoint _points[2];
  double _params[2] = {0.0, 0.0};
};

/// A new curve-to-curve distance operator (it holds both curves); the caller removes it. Null
/// for a null curve.
QORDistanceMinCrvCrv* QORCreateDistanceMin(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration, QORCurve* first,
                                           QORCurve* second, int skill = QORSkillBasic);
/// The same without container or configuration (two lines, for instance).
inline QORDistanceMinCrvCrv* QORCreateDistanceMin(QORCurve* first, QORCurve* second,
                                                  int skill = QORSkillBasic) {
  return QORCreateDistanceMin(nullptr, nullptr, first, second, skill);
}
