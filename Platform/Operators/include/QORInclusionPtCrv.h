// Inclusion of a point on a curve within a tolerance: where the curve passes near the point.
#pragma once

#include "QORCrvParam.h"
#include "QORMathPoint.h"
#include "QOROperator.h"

#include <vector>

class QORCurve;
class QORPoint;

/// Finds where a curve piece (its current limits; p-curves in 3D on their supports, edge curves
/// across their components) passes within the tolerance of a point. The solutions are the local
/// minima of the distance from the point to the piece (interior minima and the piece's ends
/// where the distance grows into the piece) whose distance is at most the tolerance; minima
/// whose points are closer to each other than the tolerance count once (the nearer kept). They
/// come by increasing distance, numbered from 1. A point at equal distance from a whole arc (a
/// circle's centre) gives the arc's ends only.
///
/// Run answers QORRunOk (at least one solution), QORRunNoSolution (none: the point is farther
/// than the tolerance), QORRunInvalidInput (no point or curve, a NaN point, a curve without
/// geometry, a tolerance that is NaN or negative) or QORRunKernelFailure; after anything but
/// QORRunOk there is no solution. SetTolerance and Run again to search anew; the points made by
/// an earlier run stay in the container.
class QORInclusionPtCrv : public QOROperator {
  QOR_DECLARE_CLASS(QORInclusionPtCrv)
public:
  ~QORInclusionPtCrv() override;

  /// Replaces the tolerance (>= 0; 0 keeps only points on the curve within the kernel's
  /// precision) for the next Run.
  void SetTolerance(double tolerance) { _tolerance = tolerance; }
  /// The tolerance of the next Run.
  double GetTolerance() const { return _tolerance; }

  /// Number of solutions of the last Run.
  int GetNumberOfSolutions() const { return static_cast<int>(_solutions.size()); }
  /// Distance of solution i (1-based); NaN out of range.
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
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORInclusionPtCrv* QORCreateInclusion(QORGeoFactory*, QORSoftwareConfiguration*, QORPoint*,
                                               QORCurve*, double, int);
  QORInclusionPtCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                    QORPoint* point, QORCurve* curve, double tolerance, int skill);

  struct Solution {
    double distance;
    double param;
    QORMathPoint position;
    QOR_var<QORPoint> made;
  };

  QOR_var<QORPoint> _point;
  QOR_var<QORCurve> _curve;
  double _tolerance;
  std::vector<Solution> _solutions;
};

/// A new inclusion of point on curve within tolerance (the operator holds its inputs; points it
/// makes go into container); the caller removes it. Null for a null container, point or curve.
QORInclusionPtCrv* QORCreateInclusion(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration, QORPoint* point,
                                      QORCurve* curve, double tolerance, int skill = QORSkillFull);
