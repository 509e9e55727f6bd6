// Smallest distance between two bodies.
#pragma once

#include "QORMathPoint.h"
#include "QOROperator.h"

class QORBody;

/// The distance between two bodies is the smallest distance between a point of one and a point
/// of the other; volumes are filled, so a body inside another's volume is at distance 0. The
/// solution is a pair of closest points.
///
/// Run answers QORRunOk, QORRunInvalidInput (a body missing or empty) or QORRunKernelFailure.
/// After a failure GetDistance and the points are NaN.
class QORDistanceMinBodyBody : public QOROperator {
  QOR_DECLARE_CLASS(QORDistanceMinBodyBody)
public:
  /// The operator on two bodies (it holds container, data and bodies; any may be null: Run
  /// then fails for a missing body). The caller deletes or removes it.
  QORDistanceMinBodyBody(QORGeoFactory* container, QORTopData* data, QORBody* first,
                         QORBody* second);
  ~QORDistanceMinBodyBody() override;

  /// Replaces the body of rank 1 or 2 (the second by default) for the next Run; returns false
  /// (nothing changed) for another rank.
  bool ReplaceBody(QORBody* body, int rank = 2);

  /// The smallest distance (>= 0); NaN after a failure or before Run.
  double GetDistance() const { return _distance; }
  /// The closest point on the body of rank 1 or 2; NaN after a failure or for another rank.
  QORMathPoint GetPointOnBody(int rank) const;
  /// The body of rank 1 or 2 (held by the operator); null for another rank.
  QORBody* GetBody(int rank) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  QOR_var<QORBody> _bodies[2];
  double _distance;
  QORMathPoint _points[2];
};
