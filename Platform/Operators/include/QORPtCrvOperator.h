// Base of the operators that find places of a curve for a point (inclusion, projection): their
// inputs, tolerance and solutions.
#pragma once

#include "QORCrvParam.h"
#include "QORMathPoint.h"
#include "QOROperator.h"

#include <vector>

class QORCurve;
class QORPoint;

/// What a point-curve operator keeps: the point and the curve it searches (held by the
/// operator), a tolerance, and the solutions of the last Run, numbered from 1, each with its
/// parameter on the curve, its distance to the point and a point of the container made on the
/// first request. Each operator says how it finds its solutions and what its tolerance means.
class QORPtCrvOperator : public QOROperator {
  QOR_DECLARE_CLASS(QORPtCrvOperator)
public:
  ~QORPtCrvOperator() override;

  /// Replaces the tolerance (>= 0) for the next Run.
  void SetTolerance(double tolerance) { _tolerance = tolerance; }
  /// The tolerance of the next Run.
  double GetTolerance() const { return _tolerance; }

  /// Number of solutions of the last Run.
  int GetNumberOfSolutions() const { return static_cast<int>(_solutions.size()); }
  /// Distance of solution i (1-based) to the point; NaN out of range.
  double GetDistance(int i) const;
  /// Parameter of solution i on the curve; empty out of range.
  QORCrvParam GetParam(int i) const;
  /// Position of solution i; NaN out of range.
  QORMathPoint GetPointCoordinates(int i) const;
  /// Solution i as a point of the container, made on the first call: a point on the curve at
  /// its parameter when the curve is in the operator's container, else a cartesian point. The
  /// container holds it (and the operator while it lives); the caller may remove it from the
  /// container. Null out of range.
  QORPoint* GetPoint(int i);

  /// The inputs (held by the operator).
  QORPoint* GetInputPoint() const { return _point.Ptr(); }
  QORCurve* GetCurve() const { return _curve.Ptr(); }

protected:
  QORPtCrvOperator(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                   QORPoint* point, QORCurve* curve, double tolerance, int skill);

  void ClearResults() override;

  /// The input point's position in origin when point, curve and tolerance (finite, >= 0) are
  /// usable and the position is not NaN; false otherwise.
  bool ReadInputs(QORMathPoint& origin) const;
  /// Appends a solution (after those found before: callers add them by increasing distance).
  void AddSolution(double distance, double param, const QORMathPoint& position);
  /// Position of solution i (1-based, in range).
  const QORMathPoint& SolutionPosition(int i) const { return _solutions[i - 1].position; }

  QOR_var<QORPoint> _point;
  QOR_var<QORCurve> _curve;
  double _tolerance;

private:
  struct Solution {
    double distance;
    double param;
    QORMathPoint position;
    QOR_var<QORPoint> made;
  };

  std::vector<Solution> _solutions;
};
