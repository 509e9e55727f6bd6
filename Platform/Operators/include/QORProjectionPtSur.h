// Projection of a point onto a surface: the feet of the perpendiculars from the point to a piece
// of the surface, walked as an iterator.
#pragma once

#include "QORMathPoint.h"
#include "QOROperator.h"
#include "QORSurParam.h"

#include <vector>

class QORMathDirection;
class QORPoint;
class QORPointOnSurface;
class QORSurface;

/// Projects a point onto a surface piece (its current limits). The solutions are the feet of the
/// perpendiculars from the point to the piece: the points of the piece where the line to the
/// point is normal to the surface, at any distance. Feet closer to each other than the kernel's
/// precision count once. Solutions come by increasing distance, numbered from 1, each with its
/// (u, v) in the surface's modeler parameters and its distance.
///
/// The solutions are also walked as an iterator: BeginningSolution places the walk before the
/// first, each NextSolution moves to the next; GetPointOnSurface answers the current one.
///
/// Run answers QORRunOk (at least one solution), QORRunNoSolution (none: the point's normal
/// foot lies outside the piece), QORRunInvalidInput (no point or surface, a NaN point, a surface
/// without geometry or with an empty box) or QORRunKernelFailure; after anything but QORRunOk
/// there is no solution and the walk is at its end. Points made by an earlier run stay in the
/// container.
class QORProjectionPtSur : public QOROperator {
  QOR_DECLARE_CLASS(QORProjectionPtSur)
public:
  ~QORProjectionPtSur() override;

  /// Number of solutions of the last Run.
  int GetNumberOfSolutions() const { return static_cast<int>(_solutions.size()); }
  /// Distance of solution i (1-based) to the point; NaN out of range.
  double GetDistance(int i) const;
  /// (u, v) of solution i; NaN out of range.
  QORSurParam GetParam(int i) const;
  /// Position of solution i; NaN out of range.
  QORMathPoint GetPointCoordinates(int i) const;

  /// Places the walk before the first solution; returns the number of solutions.
  int BeginningSolution();
  /// Moves the walk to the next solution: 1 when there is one, 0 at the end (the walk stays
  /// there).
  int NextSolution();
  /// The current solution of the walk as a point of the container on the surface at its
  /// (u, v), made on the first request for that solution; the container holds it (and the
  /// operator while it lives), the caller may remove it from the container. Null before the first
  /// NextSolution, at the end, or when the surface is not in the operator's container.
  QORPointOnSurface* GetPointOnSurface();

  /// The inputs (held by the operator).
  QORPoint* GetInputPoint() const { return _point.Ptr(); }
  QORSurface* GetSurface() const { return _surface.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORProjectionPtSur* QORCreateProjection(QORGeoFactory*, QORSoftwareConfiguration*,
                                                 QORPoint*, QORSurface*, const QORMathDirection*,
                                                 int);
  QORProjectionPtSur(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                     QORPoint* point, QORSurface* surface, int skill);

  struct Solution {
    double distance;
    QORSurParam param;
    QORMathPoint position;
    QOR_var<QORPointOnSurface> made;
  };

  QOR_var<QORPoint> _point;
  QOR_var<QORSurface> _surface;
  std::vector<Solution> _solutions;
  /// The walk: 0 before the first solution, i on solution i, count + 1 at the end.
  int _current = 0;
};

/// A new projection of point onto surface (the operator holds its inputs; points it makes go into
/// container); the caller removes it. Only the normal projection is made: a direction must be
/// null. Null for a null container, point or surface, or a direction.
QORProjectionPtSur* QORCreateProjection(QORGeoFactory* container,
                                        QORSoftwareConfiguration* configuration, QORPoint* point,
                                        QORSurface* surface, const QORMathDirection* direction,
                                        int skill = QORSkillFull);
