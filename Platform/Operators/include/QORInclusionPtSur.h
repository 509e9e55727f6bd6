// Inclusion of a point on a surface within a tolerance: the nearest point of the surface.
#pragma once

#include "QORMathPoint.h"
#include "QOROperator.h"
#include "QORSurParam.h"

class QORPoint;
class QORSurface;

/// Finds whether a surface piece (its current limits, boundary included) passes within the
/// tolerance of a point. The one solution, when there is one, is the piece's closest point to
/// the point, with its distance and its (u, v).
///
/// Run answers QORRunOk (one solution), QORRunNoSolution (the point is farther than the
/// tolerance), QORRunInvalidInput (no point or surface, a NaN point, a surface without
/// geometry, a tolerance that is NaN or negative) or QORRunKernelFailure; after anything but
/// QORRunOk there is no solution.
class QORInclusionPtSur : public QOROperator {
  QOR_DECLARE_CLASS(QORInclusionPtSur)
public:
  ~QORInclusionPtSur() override;

  /// Replaces the tolerance (>= 0) for the next Run.
  void SetTolerance(double tolerance) { _tolerance = tolerance; }
  /// The tolerance of the next Run.
  double GetTolerance() const { return _tolerance; }

  /// Number of solutions of the last Run: 0 or 1.
  int GetNumberOfSolutions() const { return _solved ? 1 : 0; }
  /// Distance of solution i (only 1); NaN otherwise.
  double GetDistance(int i) const;
  /// (u, v) of solution i; NaN otherwise.
  QORSurParam GetParam(int i) const;
  /// Position of solution i; NaN otherwise.
  QORMathPoint GetPointCoordinates(int i) const;
  /// Solution i as a point of the container, made on the first call: a point on the surface at
  /// its (u, v) when the surface is in the operator's container, else a cartesian point. The
  /// container holds it (and the operator while it lives). Null otherwise.
  QORPoint* GetPoint(int i);

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORInclusionPtSur* QORCreateInclusion(QORGeoFactory*, QORSoftwareConfiguration*, QORPoint*,
                                               QORSurface*, double, int);
  QORInclusionPtSur(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                    QORPoint* point, QORSurface* surface, double tolerance, int skill);

  QOR_var<QORPoint> _point;
  QOR_var<QORSurface> _surface;
  double _tolerance;
  bool _solved = false;
  double _distance;
  QORSurParam _param;
  QORMathPoint _position;
  QOR_var<QORPoint> _made;
};

/// A new inclusion of point on surface within tolerance (the operator holds its inputs; the
/// point it makes goes into container); the caller removes it. Null for a null container, point
/// or surface.
QORInclusionPtSur* QORCreateInclusion(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration, QORPoint* point,
                                      QORSurface* surface, double tolerance,
                                      int skill = QORSkillFull);
