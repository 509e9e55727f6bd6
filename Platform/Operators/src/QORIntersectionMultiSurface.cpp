// Intersection of two grids of patches along the branch that guiding points give.
#include "QORIntersectionMultiSurface.h"

#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORMultiSurface.h"
#include "QORNurbsCurve.h"
#include "QOROperatorKernel.h"
#include "QORSurfaceIntersectionKernel.h"
#include "QORSurfaceKernel.h"

#include <cmath>

// Intersects two grids of surface patches along the branch picked out by guiding points and gives
// the result as edge curves. RunOperator packs the kernel patches, points, tolerances and flags
// into a Request, and Compute answers with chains of B-splines. Each chain becomes one edge curve
// in the container, held in _result until ClearResults. SetPoints must supply at least two points
// before the run; a tolerance that was not set falls back to the container's resolution.
QOR_IMPLEMENT_CLASS(QORIntersectionMultiSurface, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

using namespace QORSurfaceIntersectionKernel;

// The factory function applies this to both grids before constructing the operator. RunOperator
// relies on it and dereferences the grids without a null check of its own.
bool IsUsableGrid(const QORGeoFactory* container, const QORMultiSurface* grid) {
  if (!grid || !grid->IsValid())
    return false;
  for (int i = 1; i <= grid->GetNbU(); ++i)
    for (int j = 1; j <= grid->GetNbV(); ++j) {
      const QORSurface* patch = grid->GetPatch(i, j);
      if (!patch || patch->GetContainer() != container)
        return false;
    }
  return true;
}

/// The kernel patches of a grid over the boxes they take part with; false for a patch without
/// geometry or with an empty box.
bool KernelGrid(const QORMultiSurface& grid, std::vector<Patch>& patches) {
  // Patches are appended with v running fastest: in a grid of 2 by 3, patch (2, 1) lands at index
  // 3 of an empty vector. On a false answer the vector keeps the patches added so far, so the
  // caller must not use it.
  for (int i = 1; i <= grid.GetNbU(); ++i)
    for (int j = 1; j <= grid.GetNbV(); ++j) {
      const QORSurfaceKernel* kernel = QOROperatorKernel::SurfaceKernelOf(grid.GetPatch(i, j));
      Patch patch;
      if (!kernel || kernel->surface.IsNull() ||
          !QOROperatorKernel::KernelBoxOf(*kernel, grid.GetPatchLimits(i, j), patch.u1, patch.u2,
                                          patch.v1, patch.v2))
        return false;
      patch.surface = kernel->surface;
      patches.push_back(patch);
    }
  return true;
}

} // namespace

QORIntersectionMultiSurface::QORIntersectionMultiSurface(QORGeoFactory* container,
                                                         QORSoftwareConfiguration* configuration,
                                                         QORMultiSurface* first,
                                                         QORMultiSurface* second)
    : QOROperator(container, configuration) {
  _grids[0] = first;
  _grids[1] = second;
}

QORIntersectionMultiSurface::~QORIntersectionMultiSurface() = default;

// A negative or non-finite value is ignored and leaves an earlier setting in force. The flag tells
// a tolerance set to zero from one never set.
void QORIntersectionMultiSurface::SetInitTolerance(double tolerance) {
  if (!std::isfinite(tolerance) || tolerance < 0.0)
    return;
  _tolerances[0] = tolerance;
  _hasTolerance[0] = true;
}

void QORIntersectionMultiSurface::SetExitTolerance(double tolerance) {
  if (!std::isfinite(tolerance) || tolerance < 0.0)
    return;
  _tolerances[1] = tolerance;
  _hasTolerance[1] = true;
}

// Replaces the earlier points with copies. Null entries are skipped, so the number RunOperator
// checks can be smaller than the size of the list.
void QORIntersectionMultiSurface::SetPoints(const QORListPtrQORMathPoint& points) {
  _points.clear();
  for (int i = 1; i <= points.Size(); ++i)
    if (points[i])
      _points.push_back(*points[i]);
}

// The index is not checked here: RunOperator rejects anything but 0 or 1, and only while the
// option is on.
void QORIntersectionMultiSurface::SetBlendBoundSurface(bool on, int index) {
  _blendBound = on;
  _blendIndex = index;
}

void QORIntersectionMultiSurface::SetEndFlags(bool startFlag, bool endFlag) {
  _endFlags[0] = startFlag;
  _endFlags[1] = endFlag;
}

// The curves are appended to whatever the caller's list already holds, and _result keeps its own
// references.
void QORIntersectionMultiSurface::GetEdgeCurves(QORListPtrQOREdgeCurve& curves) const {
  for (const QOREdgeCurve_var& curve : _result)
    curves.Append(curve.Ptr());
}

void QORIntersectionMultiSurface::ClearResults() { _result.clear(); }

int QORIntersectionMultiSurface::RunOperator() {
  QORGeoFactory* container = GetContainer();
  if (_points.size() < 2 || (_blendBound && _blendIndex != 0 && _blendIndex != 1))
    return QORRunInvalidInput;
  Request request;
  if (!KernelGrid(*_grids[0], request.first) || !KernelGrid(*_grids[1], request.second))
    return QORRunInvalidInput;
  // The last two points are the start and the end, and those before them are guides. Of five
  // points, indices 0 to 2 guide, 3 is the start and 4 the end; with just two points there are no
  // guides. Adding 2 to i, rather than subtracting from the unsigned size, avoids wrap-around.
  for (std::size_t i = 0; i + 2 < _points.size(); ++i)
    request.guides.push_back(QOROperatorKernel::ToGp(_points[i]));
  request.start = QOROperatorKernel::ToGp(_points[_points.size() - 2]);
  request.end = QOROperatorKernel::ToGp(_points.back());
  request.resolution = container->GetResolution();
  request.startTolerance = _hasTolerance[0] ? _tolerances[0] : request.resolution;
  request.endTolerance = _hasTolerance[1] ? _tolerances[1] : request.resolution;
  request.startFlag = _endFlags[0];
  request.endFlag = _endFlags[1];
  // -1 stands for the option being off; otherwise the index has already been checked to be 0 or 1.
  request.boundGrid = _blendBound ? _blendIndex : -1;

  std::vector<Chain> chains;
  const int code = Compute(request, chains);
  if (code != QORRunOk)
    return code;

  // Holds the curves of all chains, not just the current one, so that a failure on a later chain
  // can still remove every curve adopted before it.
  std::vector<QOR_var<QORCurve>> pieces;
  auto dropPieces = [&] {
    for (const QOR_var<QORCurve>& piece : pieces)
      container->Remove(piece.Ptr());
  };
  for (const Chain& chain : chains) {
    std::vector<QORCurve*> curves;
    std::vector<QORCrvLimits> limits;
    std::vector<int> senses;
    for (const Handle(Geom_BSplineCurve) & bspline : chain) {
      QORNurbsCurveHRX* nurbs = new QORNurbsCurveHRX;
      QORCurveKernel* kernel = QORKernelOf(nurbs);
      // The kernel curve and its limits are filled in before the container adopts the object, so
      // it never enters the container empty.
      kernel->curve = bspline;
      kernel->limits = QORCrvLimits(bspline->FirstParameter(), bspline->LastParameter());
      container->AdoptRoot(nurbs);
      pieces.emplace_back(nurbs);
      curves.push_back(nurbs);
      // curves, limits and senses run in parallel, one entry per B-spline. Each B-spline is used
      // over its whole range and in its own direction.
      limits.push_back(kernel->limits);
      senses.push_back(1);
    }
    QOREdgeCurve* edge = container->CreateEdgeCurve(static_cast<int>(curves.size()), curves.data(),
                                                    limits.data(), senses.data());
    if (!edge) {
      // The result is all or nothing. Edge curves finished for earlier chains are removed first,
      // then the B-spline curves they were built on, including those of the chain that failed.
      for (const QOREdgeCurve_var& made : _result)
        container->Remove(made.Ptr());
      _result.clear();
      dropPieces();
      return QORRunKernelFailure;
    }
    _result.emplace_back(edge);
  }
  return QORRunOk;
}

QORIntersectionMultiSurface*
QORCreateIntersectionMultiSurface(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                                  QORMultiSurface* first, QORMultiSurface* second, int, int) {
  // Null is the only sign of an unusable grid or a missing container. The two unnamed integers are
  // accepted but have no effect.
  if (!container || !IsUsableGrid(container, first) || !IsUsableGrid(container, second))
    return nullptr;
  return new QORIntersectionMultiSurface(container, configuration, first, second);
}
