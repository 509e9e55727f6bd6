// Projection of a point onto a curve: the feet of the perpendiculars from the point to a piece of
// the curve, and the piece's ends where the point lies next to them.
#pragma once

#include "QORCrvParam.h"
#include "QORMathPoint.h"
#include "QOROperator.h"

#include <vector>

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
/// The tolerance is the container's resolution until SetTolerance replaces it.
///
/// Run answers QORRunOk (at least one solution), QORRunNoSolution (none), QORRunInvalidInput (no
/// point or curve, a NaN point, a curve without geometry, a tolerance that is NaN or negative) or
/// QORRunKernelFailure; after anything but QORRunOk there is no solution. Points made by an
/// earlier run stay in the container.
class QORProjectionPtCrv : public QOROperator {
  QOR_DECLARE_CLASS(QORProjectionPtCrv)
public:
  ~QORProjectionPtCrv() override;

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
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORProjectionPtCrv* QORCreateProjection(QORGeoFactory*, QORSoftwareConfiguration*,
                                                 QORPoint*, QORCurve*, const QORMathDirection*,
                                                 int);
  QORProjectionPtCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                     QORPoint* point, QORCurve* curve, int skill);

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

/// A new projection of point onto curve (the operator holds its inputs; points it makes go into
/// container); the caller removes it. Only the normal projection is made: a direction must be
/// null. Null for a null container, point or curve, or a direction.
QORProjectionPtCrv* QORCreateProjection(QORGeoFactory* container,
                                        QORSoftwareConfiguration* configuration, QORPoint* point,
                                        QORCurve* curve, const QORMathDirection* direction,
                                        int skill = QORSkillFull);
