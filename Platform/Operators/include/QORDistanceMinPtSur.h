// Smallest distance from a point to a piece of a surface, with the closest point and its (u, v).
#pragma once

#include "QORMathPoint.h"
#include "QOROperator.h"
#include "QORSurLimits.h"
#include "QORSurParam.h"

class QORPoint;
class QORSurface;

/// Where the point-to-surface distance searches (the mode argument of its factory).
enum QORDistanceSurfaceMode : int {
  QORDistanceOnCurrentLimits = 0, ///< the surface's current limits (or those of SetLimits)
  QORDistanceOnMaxLimits = 1,     ///< the surface's maximal limits (or those of SetLimits)
};

/// The distance from a point to a surface piece (a box of the surface's (u, v)) is the smallest
/// distance between the point and a point of the piece, its boundary included. The solution is
/// the closest point of the piece (one of them where several are equally close, as for a
/// sphere's centre) and its (u, v) in the surface's modeler parameters.
///
/// Run answers QORRunOk (one solution), QORRunInvalidInput (no point or surface, a NaN point, a
/// surface without geometry, an empty or NaN box) or QORRunKernelFailure. After a failure there
/// is no solution: GetDistance is NaN, GetPointOnSurface NaN and GetParam NaN.
class QORDistanceMinPtSur : public QOROperator {
  QOR_DECLARE_CLASS(QORDistanceMinPtSur)
public:
  ~QORDistanceMinPtSur() override;

  /// Replaces the point (held by the operator) for the next Run; null makes the next Run fail.
  void SetPoint(QORPoint* point);
  /// The box searched, in the surface's (u, v); empty limits go back to the mode's limits.
  void SetLimits(const QORSurLimits& limits);

  /// The smallest distance (>= 0); NaN without a solution.
  double GetDistance() const { return _distance; }
  /// Number of solutions: 1 after a successful Run, else 0.
  int GetNumberOfSolutions() const { return _solved ? 1 : 0; }
  bool HasSolution() const { return _solved; }
  /// The closest point of the surface; NaN without a solution.
  QORMathPoint GetPointOnSurface() const { return _foot; }
  /// Its (u, v); NaN without a solution.
  QORSurParam GetParam() const { return _param; }
  /// The inputs (held by the operator).
  QORPoint* GetPoint() const { return _point.Ptr(); }
  QORSurface* GetSurface() const { return _surface.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORDistanceMinPtSur* QORCreateDistanceMin(QORGeoFactory*, QORSoftwareConfiguration*,
                                                   QORPoint*, QORSurface*, int, int);
  QORDistanceMinPtSur(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                      QORPoint* point, QORSurface* surface, int mode, int skill);

  QOR_var<QORPoint> _point;
  QOR_var<QORSurface> _surface;
  int _mode;
  QORSurLimits _limits;
  bool _solved = false;
  double _distance;
  QORMathPoint _foot;
  QORSurParam _param;
};

/// A new point-to-surface distance operator (it holds its inputs) searching as mode says
/// (QORDistanceSurfaceMode; another value is taken as QORDistanceOnCurrentLimits); the caller
/// removes it. Null for a null surface (a null point is accepted: give one with SetPoint before
/// Run).
QORDistanceMinPtSur* QORCreateDistanceMin(QORGeoFactory* container,
                                          QORSoftwareConfiguration* configuration, QORPoint* point,
                                          QORSurface* surface,
                                          int mode = QORDistanceOnCurrentLimits,
                                          int skill = QORSkillFull);
