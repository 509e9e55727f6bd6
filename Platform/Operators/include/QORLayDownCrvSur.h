// Lay-down of 3D curves onto a grid of surface patches: the parts of each curve that lie on a
// patch become p-curves on that patch.
#pragma once

#include "QORCurve.h"
#include "QORMultiSurface.h"
#include "QOROperator.h"
#include "QORPCurve.h"

#include <vector>

/// Lays curves that already lie on a grid of patches (boundary curves of a face) down onto the
/// patches, as p-curves.
///
/// - A part of a curve is laid on a patch when all of it lies within the lay-down tolerance of the
///   patch, inside the patch's limits. The lay-down tolerance is the container's join tolerance,
///   10 x resolution. A curve or piece shorter than the resolution is degenerate and is not laid.
///   Where patches share a border, a part of a curve is laid once, on the first patch of the grid
///   order that takes it.
/// - Each laid piece becomes one p-curve on its patch, made in the container: a p-line where the
///   image is a straight segment in (u, v) (a line on a plane, an iso-curve), a p-NURBS otherwise.
///   It runs in the direction of its source curve. A p-NURBS has the source curve's own parameter
///   over the piece, so that the pieces of one curve follow one another in parameter; a p-line's
///   parameter is its (u, v) distance, counted from the source curve's parameter at the piece's
///   start (the same parameter when the two speeds agree).
/// - Every (u, v) is the modeler's (a cylinder's u is radius x angle, and so on).
/// - Results come in curve order, then along each curve, numbered from 1.
/// - Curve indices count from 0 in list order. Patch rows iU and columns iV count from 0; patch
///   (iU, iV) is at list position iU x nbV + iV + 1 of the multi-surface.
/// - Global distance: the largest 3D gap between the end of one laid piece and the start of the
///   next, taken in curve order and across patches (and from the last piece back to the first
///   when the input loop closes within the tolerance). It is -1.0 when a part of some curve
///   longer than the tolerance could not be laid on any patch.
/// - Largest distance: over all pieces, the largest distance between the source curve's point
///   and the surface point of its p-curve at the same parameter, sampled at max(20, 10 x arcs)
///   parameters per piece, with the piece's curve index and patch (iU, iV). Without any piece it
///   is 0.0, with indices (-1, -1, -1).
///
/// Run answers QORRunOk (at least one p-curve), QORRunNoSolution (none; the distances are still
/// set), QORRunInvalidInput (no curve, a null curve or one without geometry, an empty or invalid
/// multi-surface, a patch without geometry) or QORRunKernelFailure; after the last two there is no
/// result, the global distance is -1.0 and the largest distance 0.0 with indices -1. P-curves of an
/// earlier run stay in the container.
class QORLayDownCrvSur : public QOROperator {
  QOR_DECLARE_CLASS(QORLayDownCrvSur)
public:
  ~QORLayDownCrvSur() override;

  /// The lay-down tolerance (10 x the container's resolution).
  double GetTolerance() const;

  /// Number of p-curves of the last Run.
  int GetNumberOfPCurves() const { return static_cast<int>(_results.size()); }
  /// P-curve i (1-based; a root of the container, held by the operator too); null out of range.
  QORPCurve* GetPCurve(int i) const;
  /// The index (from 0) of the curve p-curve i came from; -1 out of range.
  int GetFromCurveIndex(int i) const;
  /// The patch (row iU, column iV, from 0) p-curve i lies on; false (and -1, -1) out of range.
  bool GetPatchIndices(int i, int& iU, int& iV) const;

  /// The global distance of the last Run (see the class comment).
  double GetGlobalDistance() const { return _globalDistance; }
  /// The largest distance of the last Run, with the curve index and the patch row and column
  /// where it was found (see the class comment).
  double GetLargestDistance(int& curveIndex, int& iU, int& iV) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORLayDownCrvSur* CreateLayDownCrvSur(QORGeoFactory*, QORSoftwareConfiguration*,
                                               const QORListPtrQORCurve*, QORMultiSurface*, int);
  QORLayDownCrvSur(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                   const QORListPtrQORCurve& curves, QORMultiSurface* surfaces, int skill);
  int Lay();

  struct Result {
    QORPCurve_var pcurve;
    int curveIndex;
    int iU, iV;
  };

  std::vector<QORCurve_var> _curves;
  QORMultiSurface_var _surfaces;
  std::vector<Result> _results;
  double _globalDistance = -1.0;
  double _largestDistance = 0.0;
  int _largestCurve = -1, _largestU = -1, _largestV = -1;
};

/// A new lay-down of curves (the list is copied; the operator holds every curve) onto the grid
/// surfaces (held by the operator); the p-curves are made in container. The caller removes the
/// operator. Null for a null container, curve list or multi-surface.
QORLayDownCrvSur* CreateLayDownCrvSur(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration,
                                      const QORListPtrQORCurve* curves, QORMultiSurface* surfaces,
                                      int skill = QORSkillFull);
