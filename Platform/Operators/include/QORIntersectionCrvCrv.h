// Intersection of two curves: the points where two curve pieces meet, with their parameters on
// both curves.
#pragma once

#include "QORMathPoint.h"
#include "QOROperator.h"

#include <vector>

class QORCurve;

/// Intersects two curve pieces (their current limits; p-curves in 3D on their supports, edge
/// curves component by component); the second may be an axis (an unbounded line). The
/// tolerance is the length tolerance of the first curve's container.
///
/// The points are where the two pieces come within the tolerance of each other: the extrema of
/// the distance between them at a distance within the tolerance, and the ends of either piece
/// that lie within the tolerance of the other. Points closer to each other than the tolerance
/// count once, and a common segment (pieces that run together) counts as its two end points.
/// Points come ordered by their parameter on the first curve, numbered from 1, each with its
/// parameter on both curves. They are values, not container objects: nothing needs removing.
///
/// Run answers QORRunOk (the points found, possibly none), QORRunInvalidInput (a missing curve,
/// a curve without geometry or with empty limits) or QORRunKernelFailure; after a failure there
/// is no point.
class QORIntersectionCrvCrv : public QOROperator {
  QOR_DECLARE_CLASS(QORIntersectionCrvCrv)
public:
  ~QORIntersectionCrvCrv() override;

  /// The tolerance of the runs.
  double GetTolerance() const { return _tolerance; }
  /// Number of points of the last Run.
  int GetNumberOfPoints() const { return static_cast<int>(_points.size()); }
  /// Point i (1-based), on the first curve; NaN out of range.
  QORMathPoint GetPoint(int i) const;
  /// Parameter of point i on the first and on the second curve; NaN out of range.
  double GetParamOnFirst(int i) const;
  double GetParamOnSecond(int i) const;

  /// The inputs (held by the operator).
  QORCurve* GetFirstCurve() const { return _first.Ptr(); }
  QORCurve* GetSecondCurve() const { return _second.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORIntersectionCrvCrv* QORCreateIntersection(QORSoftwareConfiguration*, QORCurve*,
                                                      QORCurve*, int);
  QORIntersectionCrvCrv(QORSoftwareConfiguration* configuration, QORCurve* first, QORCurve* second,
                        int skill);

  struct Meeting {
    QORMathPoint position;
    double onFirst;
    double onSecond;
  };

  QOR_var<QORCurve> _first;
  QOR_var<QORCurve> _second;
  double _tolerance;
  std::vector<Meeting> _points;
};

/// A new intersection of first and second (the operator holds them, and the first curve's
/// container); the caller removes it. Null for a null curve or a first curve outside any
/// container.
QORIntersectionCrvCrv* QORCreateIntersection(QORSoftwareConfiguration* configuration,
                                             QORCurve* first, QORCurve* second,
                                             int skill = QORSkillBasic);
/// The same without a configuration.
inline QORIntersectionCrvCrv* QORCreateIntersection(QORCurve* first, QORCurve* second,
                                                    int skill = QORSkillBasic) {
  return QORCreateIntersection(nullptr, first, second, skill);
}
