// Intersection of two grids of patches along the branch that guiding points give, as edge curves.
#pragma once

#include "QOREdgeCurve.h"
#include "QORListPtr.h"
#include "QORMathPoint.h"
#include "QOROperator.h"
#include "QORVar.h"

#include <vector>

class QORMultiSurface;

using QORListPtrQORMathPoint = QORListPtr<QORMathPoint>;
using QORListPtrQOREdgeCurve = QORListPtr<QOREdgeCurve>;

/// Intersects multi-surface 1 with multi-surface 2 along one branch: the one passing through the
/// guiding points (SetPoints: the guiding points in the order the curve passes them, then its
/// start point, then its end point). For each pair of patches whose boxes meet near the points,
/// the kernel's surface-surface intersection (GeomInt_IntSS) is started from a guiding point lying
/// on both patches (projected on each with GeomAPI_ProjectPointOnSurf); the curves passing within
/// ten tolerances of a guiding point are kept, with those continuing them across patch pairs
/// that hold no guiding point. The branch is walked from the point nearest the start point to the
/// point nearest the end point (a whole turn when they coincide on a closed branch), oriented
/// from start to end; the pieces of consecutive patch pairs become the components of one edge
/// curve (QORGeoFactory::CreateEdgeCurve on NURBS pieces of the container), and a gap in the
/// branch starts a new edge curve.
///
/// With SetBlendBoundSurface (true, k), the boundary iso-curves of multi-surface k (0 or 1) that
/// lie on the other multi-surface within the resolution are the curves walked instead: where a
/// blend meets its support the two are tangent, and the kernel's intersection is ill-conditioned.
///
/// End flags (SetEndFlags): a flag true asks the curve to end on that point within its vertex
/// tolerance (SetInitTolerance, SetExitTolerance; the container's resolution when not set), else
/// Run fails with QORRunToleranceNotReached; false lets it end at the point of the branch nearest
/// to it. Before answering, Run checks that each piece lies within the resolution of both
/// multi-surfaces at sampled parameters (QORRunToleranceNotReached otherwise).
///
/// Run answers QORRunOk (GetEdgeCurves gives the edge curves, roots of the container held by the
/// operator too), QORRunInvalidInput (fewer than two points, a NaN point or tolerance),
/// QORRunNoSolution (no branch through the points), QORRunToleranceNotReached or
/// QORRunKernelFailure, with no result after a failure. The NURBS pieces of a failed run are
/// removed from the container.
class QORIntersectionMultiSurface : public QOROperator {
  QOR_DECLARE_CLASS(QORIntersectionMultiSurface)
public:
  ~QORIntersectionMultiSurface() override;

  /// The tolerance of the start vertex (a finite length not below 0; another value is ignored).
  void SetInitTolerance(double tolerance);
  /// The tolerance of the end vertex (the same rules).
  void SetExitTolerance(double tolerance);
  /// Copies the points: the guiding points, then the start, then the end (null entries are
  /// skipped).
  void SetPoints(const QORListPtrQORMathPoint& points);
  /// With on true, walks the boundary iso-curves of multi-surface index (0 or 1; another index
  /// gives QORRunInvalidInput at Run); on false goes back to the surfaces' intersection.
  void SetBlendBoundSurface(bool on, int index);
  /// Whether the curve must end on its start point and on its end point.
  void SetEndFlags(bool startFlag, bool endFlag);

  /// Appends the edge curves of the last successful run, in the branch's order.
  void GetEdgeCurves(QORListPtrQOREdgeCurve& curves) const;
  int GetNumberOfEdgeCurves() const { return static_cast<int>(_result.size()); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORIntersectionMultiSurface* QORCreateIntersectionMultiSurface(QORGeoFactory*,
                                                                        QORSoftwareConfiguration*,
                                                                        QORMultiSurface*,
                                                                        QORMultiSurface*, int, int);
  QORIntersectionMultiSurface(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                              QORMultiSurface* first, QORMultiSurface* second);

  QOR_var<QORMultiSurface> _grids[2];
  std::vector<QORMathPoint> _points;
  bool _hasTolerance[2] = {false, false};
  double _tolerances[2] = {0.0, 0.0};
  bool _blendBound = false;
  int _blendIndex = 0;
  bool _endFlags[2] = {false, false};
  std::vector<QOREdgeCurve_var> _result;
};

/// A new intersection operator of first and second in container, or null for a null container,
/// a null or empty multi-surface, or a patch of another container. The two integers are kept for
/// compatibility (callers pass 0) and not used.
QORIntersectionMultiSurface*
QORCreateIntersectionMultiSurface(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                                  QORMultiSurface* first, QORMultiSurface* second,
                                  int reserved1 = 0, int reserved2 = 0);
