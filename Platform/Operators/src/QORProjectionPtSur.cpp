// Projection of a point onto a surface.
#include "QORProjectionPtSur.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"
#include "QORPointOnSurface.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Precision.hxx>

#include <algorithm>

using namespace QOROperatorKernel;

// Projects a point onto the part of a surface inside its limits and keeps the feet of the
// perpendiculars, nearest first. RunOperator searches in kernel parameters and stores each foot
// with its parameters converted back to those of the surface. The indexed getters count from 1,
// while GetPointOnSurface works on a cursor: BeginningSolution puts it before the first solution,
// so NextSolution must be called before a point can be fetched.
QOR_IMPLEMENT_CLASS(QORProjectionPtSur, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORProjectionPtSur::QORProjectionPtSur(QORGeoFactory* container,
                                       QORSoftwareConfiguration* configuration, QORPoint* point,
                                       QORSurface* surface, int skill)
    : QOROperator(container, configuration, nullptr, skill), _point(point), _surface(surface) {}

QORProjectionPtSur::~QORProjectionPtSur() = default;

double QORProjectionPtSur::GetDistance(int i) const {
  // An index out of range answers NaN rather than raising, which also covers an operator without
  // solutions.
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].distance : kNaN;
}

QORSurParam QORProjectionPtSur::GetParam(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].param : QORSurParam(kNaN, kNaN);
}

QORMathPoint QORProjectionPtSur::GetPointCoordinates(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].position : NaNPoint();
}

int QORProjectionPtSur::BeginningSolution() {
  _current = 0;
  return GetNumberOfSolutions();
}

int QORProjectionPtSur::NextSolution() {
  // The cursor stops one past the last solution, so further calls keep answering 0. With two
  // solutions the answers are 1, 1, 0, 0.
  if (_current <= GetNumberOfSolutions())
    ++_current;
  return _current <= GetNumberOfSolutions() ? 1 : 0;
}

QORPointOnSurface* QORProjectionPtSur::GetPointOnSurface() {
  if (_current < 1 || _current > GetNumberOfSolutions())
    return nullptr;
  Solution& solution = _solutions[_current - 1];
  QORGeoFactory* container = GetContainer();
  // The point is made on first request and kept with its solution. It needs a surface of the
  // operator's own container; otherwise the answer is null.
  if (!solution.made && _surface->GetContainer() == container)
    solution.made = container->CreatePointOnSurface(_surface, solution.param);
  return solution.made.Ptr();
}

void QORProjectionPtSur::ClearResults() {
  _solutions.clear();
  _current = 0;
}

int QORProjectionPtSur::RunOperator() {
  if (!_point || !_surface)
    return QORRunInvalidInput;
  const QORMathPoint origin = _point->GetPoint();
  if (!IsFinite(origin))
    return QORRunInvalidInput;
  const QORSurfaceKernel* kernel = SurfaceKernelOf(_surface);
  double u1, u2, v1, v2;
  if (!kernel || kernel->surface.IsNull() ||
      !KernelBoxOf(*kernel, _surface->GetLimits(), u1, u2, v1, v2))
    return QORRunInvalidInput;
  const gp_Pnt p = ToGp(origin);
  GeomAPI_ProjectPointOnSurf projection(p, kernel->surface, u1, u2, v1, v2);
  // The kernel answers "not done" when it found no foot inside the box.
  if (!projection.IsDone())
    return QORRunNoSolution;
  // The feet are gathered locally, so _solutions is replaced only when the run succeeds.
  std::vector<Solution> found;
  for (int i = 1; i <= projection.NbPoints(); ++i) {
    double a = 0.0, b = 0.0;
    projection.Parameters(i, a, b);
    const gp_Pnt foot = projection.Point(i);
    // Feet at the same place in space count once, even if their parameters differ, as on the seam
    // of a closed surface; the first one found keeps its parameters.
    const bool seen = std::any_of(found.begin(), found.end(), [&](const Solution& s) {
      return ToGp(s.position).Distance(foot) <= Precision::Confusion();
    });
    if (seen)
      continue;
    double u = 0.0, v = 0.0;
    kernel->FromKernel(a, b, u, v);
    found.push_back({p.Distance(foot), QORSurParam(u, v), FromGp(foot), nullptr});
  }
  // Solution 1 is thus the nearest foot, and feet at equal distance keep the order in which the
  // kernel gave them.
  std::stable_sort(found.begin(), found.end(),
                   [](const Solution& a, const Solution& b) { return a.distance < b.distance; });
  if (found.empty())
    return QORRunNoSolution;
  _solutions = std::move(found);
  return QORRunOk;
}

QORProjectionPtSur* QORCreateProjection(QORGeoFactory* container,
                                        QORSoftwareConfiguration* configuration, QORPoint* point,
                                        QORSurface* surface, const QORMathDirection* direction,
                                        int skill) {
  // A projection along a given direction is refused with null; only the perpendicular one is made.
  if (!container || !point || !surface || direction)
    return nullptr;
  return new QORProjectionPtSur(container, configuration, point, surface, skill);
}
