// Inclusion of a point on a curve within a tolerance: where the curve passes near the point.
#pragma once

#include "QORPtCrvOperator.h"

class QORCurve;
class QORPoint;

/// Finds where a curve piece (its current limits; p-curves in 3D on their supports, edge curves
/// across their components) passes within the tolerance of a point. The solutions are the local
/// minima of the distance from the point to the piece (interior minima and the piece's ends
/// where the distance grows into the piece) whose distance is at most the tolerance; minima
/// whose points are closer to each other than the tolerance count once (the nearer kept). They
/// come by increasing distance, numbered from 1. The tolerance (>= 0; 0 keeps only points on the
/// curve within the kernel's precision) is the one given to QORCreateInclusion until
/// SetTolerance replaces it. A point at equal distance from a whole arc (a
/// circle's centre) gives the arc's ends only.
///
/// Run answers QORRunOk (at least one solution), QORRunNoSolution (none: the point is farther
/// than the tolerance), QORRunInvalidInput (no point or curve, a NaN point, a curve without
/// geometry, a tolerance that is NaN or negative) or QORRunKernelFailure; after anything but
/// QORRunOk there is no solution. SetTolerance and Run again to search anew; the points made by
/// an earlier run stay in the container.
class QORInclusionPtCrv : public QORPtCrvOperator {
  QOR_DECLARE_CLASS(QORInclusionPtCrv)
public:
  ~QORInclusionPtCrv() override;

protected:
  int RunOperator() override;

private:
  friend QORInclusionPtCrv* QORCreateInclusion(QORGeoFactory*, QORSoftwareConfiguration*, QORPoint*,
                                               QORCurve*, double, int);
  QORInclusionPtCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                    QORPoint* point, QORCurve* curve, double tolerance, int skill);
};

/// A new inclusion of point on curve within tolerance (the operator holds its inputs; points it
/// makes go into container); the caller removes it. Null for a null container, point or curve.
QORInclusionPtCrv* QORCreateInclusion(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration, QORPoint* point,
                                      QORCurve* curve, double tolerance, int skill = QORSkillFull);
