// Projection of a point onto a curve: the feet of the perpendiculars from the point to a piece of
// the curve, and the piece's ends where the point lies next to them.
#pragma once

#include "QORPtCrvOperator.h"

class QORCurve;
class QORMathDirection;
class QORPoint;

/// Projects a point onto a curve piece (its current limits; a p-curve in 3D on its support, an
/// edge curve component by component). The solutions are the feet of the perpendiculars from the
/// point to the piece (every point of the piece, ends excluded, where the piece's tangent is
/// orthogonal to the line to the point, at any distance), plus each end of the piece when the
/// point lies within the tolerance of that end and no foot is nearer. Feet closer to each other
/// than the kernel's precision count once. Solutions come by increasing distance, numbered from
/// 1, each with its parameter, its distance and a point of the container made on the first
/// request (as QORInclusionPtCrv makes its points).
///
/// The tolerance (>= 0) is the container's resolution until SetTolerance replaces it.
///
/// Run answers QORRunOk (at least one solution), QORRunNoSolution (none), QORRunInvalidInput (no
/// point or curve, a NaN point, a curve without geometry, a tolerance that is NaN or negative) or
/// QORRunKernelFailure; after anything but QORRunOk there is no solution. Points made by an
/// earlier run stay in the container.
class QORProjectionPtCrv : public QORPtCrvOperator {
  QOR_DECLARE_CLASS(QORProjectionPtCrv)
public:
  ~QORProjectionPtCrv() override;

protected:
  int RunOperator() override;

private:
  friend QORProjectionPtCrv* QORCreateProjection(QORGeoFactory*, QORSoftwareConfiguration*,
                                                 QORPoint*, QORCurve*, const QORMathDirection*,
                                                 int);
  QORProjectionPtCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                     QORPoint* point, QORCurve* curve, int skill);
};

/// A new projection of point onto curve (the operator holds its inputs; points it makes go into
/// container); the caller removes it. Only the normal projection is made: a direction must be
/// null. Null for a null container, point or curve, or a direction.
QORProjectionPtCrv* QORCreateProjection(QORGeoFactory* container,
                                        QORSoftwareConfiguration* configuration, QORPoint* point,
                                        QORCurve* curve, const QORMathDirection* direction,
                                        int skill = QORSkillFull);
