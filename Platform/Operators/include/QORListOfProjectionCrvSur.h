// Normal projection of 3D curves onto a grid of surface patches: the parts of each curve within
// the tolerance of a patch become p-curves on it.
#pragma once

#include "QORCurve.h"
#include "QORMultiSurface.h"
#include "QOROperator.h"
#include "QORPCurve.h"
#include "QORSurface.h"

#include <vector>

class QORMathDirection;

/// Projects curves along the normals of a grid of patches (nbU x nbV, patch (iU, iV) counted
/// from 0 at list position iU x nbV + iV + 1, as QORMultiSurface reads it).
///
/// - The tolerance is the largest distance at which a part of a curve is projected: a projected
///   piece farther from its curve at any sample is not kept. With no tolerance set, any distance
///   is accepted.
/// - Each projected piece is one p-NURBS on its patch, made in the container, running in the
///   direction of its source curve with the source curve's own parameter; pieces shorter than the
///   resolution are dropped. Where patches share a border, a part of a curve is projected once, on
///   the first patch of the list that takes it. Every (u, v) is the modeler's.
/// - Results come in curve order, then along each curve, numbered from 1.
/// - Largest distance: the largest distance between a source curve and the surface points of its
///   pieces (sampled at max(20, 10 x arcs) parameters per piece), with the curve index (from 0)
///   and the patch's list position (from 1). Without a piece it is 0.0, with indices (-1, -1).
///
/// Run answers QORRunOk (at least one p-curve), QORRunNoSolution (none), QORRunInvalidInput (no
/// curve, a null curve or one without geometry, a grid that is not nbU x nbV patches with
/// geometry) or QORRunKernelFailure; after the last two there is no result. P-curves of an
/// earlier run stay in the container.
class QORListOfProjectionCrvSur : public QOROperator {
  QOR_DECLARE_CLASS(QORListOfProjectionCrvSur)
public:
  ~QORListOfProjectionCrvSur() override;

  /// Sets the tolerance (>= 0) for the next Run; a negative or NaN value is ignored.
  void SetTolerance(double tolerance);
  /// The tolerance set, or -1.0 when none is (any distance is accepted).
  double GetTolerance() const { return _tolerance; }

  /// Number of p-curves of the last Run.
  int GetNumberOfPCurves() const { return static_cast<int>(_results.size()); }
  /// P-curve i (1-based; a root of the container, held by the operator too); null out of range.
  QORPCurve* GetPCurve(int i) const;
  /// The index (from 0) of the curve p-curve i came from; -1 out of range.
  int GetFromCurveIndex(int i) const;
  /// The list position (from 1) of the patch p-curve i lies on; -1 out of range.
  int GetSurfaceIndex(int i) const;
  /// The largest distance of the last Run with its curve index and patch list position.
  double GetLargestDistance(int& curveIndex, int& surfaceIndex) const;
  /// Appends each p-curve of the last Run to lists[its curve index] (entries 0 to n - 1; a null
  /// entry gets a new list, owned by the caller); p-curves of curves from n on are not appended.
  /// Answers the number appended; 0 for a null array.
  int FillPCurveLists(QORListPtrQORPCurve** lists, int n) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORListOfProjectionCrvSur* QORCreateProjection(QORGeoFactory*, QORSoftwareConfiguration*,
                                                        const QORListPtrQORCurve*,
                                                        const QORListPtrQORSurface*, int, int,
                                                        const QORMathDirection*, int);
  QORListOfProjectionCrvSur(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                            const QORListPtrQORCurve& curves, QORMultiSurface* surfaces, int skill);
  int Project();

  struct Result {
    QORPCurve_var pcurve;
    int curveIndex;
    int surfaceIndex;
  };

  std::vector<QORCurve_var> _curves;
  QORMultiSurface_var _surfaces;
  double _tolerance = -1.0;
  std::vector<Result> _results;
  double _largestDistance = 0.0;
  int _largestCurve = -1, _largestSurface = -1;
};

/// A new normal projection of curves (the list is copied; the operator holds every curve) onto
/// the nbU x nbV surfaces of the list (held by the operator); the p-curves are made in container.
/// The caller removes the operator. Only the normal projection is made: direction must be null.
/// Null for a null container, curve or surface list, or a direction. A grid the surfaces cannot
/// make (counts below 1, fewer surfaces than nbU x nbV, a null surface) gives an operator whose
/// Run answers QORRunInvalidInput.
QORListOfProjectionCrvSur*
QORCreateProjection(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                    const QORListPtrQORCurve* curves, const QORListPtrQORSurface* surfaces, int nbU,
                    int nbV, const QORMathDirection* direction, int skill = QORSkillFull);
