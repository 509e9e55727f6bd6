// Smallest distance from a point to a piece of a surface.
#include "QORDistanceMinPtSur.h"

#include "QOROperatorKernel.h"
#include "QORPoint.h"
#include "QORSurface.h"

using namespace QOROperatorKernel;

// Finds the point of a surface nearest to a given point, with its distance and surface parameters.
// RunOperator settles which limits apply, leaves the search to ClosestOnSurface and copies the
// answer into the members only on success. Before that, distance, foot and parameters are NaN.
QOR_IMPLEMENT_CLASS(QORDistanceMinPtSur, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORDistanceMinPtSur::QORDistanceMinPtSur(QORGeoFactory* container,
                                         QORSoftwareConfiguration* configuration, QORPoint* point,
                                         QORSurface* surface, int mode, int skill)
    : QOROperator(container, configuration, nullptr, skill), _point(point), _surface(surface),
      _mode(mode == QORDistanceOnMaxLimits ? mode : QORDistanceOnCurrentLimits), _distance(kNaN),
      _foot(NaNPoint()), _param(kNaN, kNaN) {}

QORDistanceMinPtSur::~QORDistanceMinPtSur() = default;

void QORDistanceMinPtSur::SetPoint(QORPoint* point) { _point = point; }

void QORDistanceMinPtSur::SetLimits(const QORSurLimits& limits) { _limits = limits; }

void QORDistanceMinPtSur::ClearResults() {
  _solved = false;
  _distance = kNaN;
  _foot = NaNPoint();
  _param = QORSurParam(kNaN, kNaN);
}

int QORDistanceMinPtSur::RunOperator() {
  if (!_point || !SurfaceKernelOf(_surface))
    return QORRunInvalidInput;
  const QORMathPoint origin = _point->GetPoint();
  // Limits set by the caller come first. The mode matters only while they are empty: it then picks
  // the surface's maximum limits or its current ones.
  QORSurLimits limits = _limits;
  if (limits.IsEmpty())
    limits = _mode == QORDistanceOnMaxLimits ? _surface->GetMaxLimits() : _surface->GetLimits();
  if (!IsFinite(origin))
    return QORRunInvalidInput;
  // The search writes into locals, so a failing code leaves the members as they were.
  double distance = kNaN, u = kNaN, v = kNaN;
  gp_Pnt foot;
  const int code = ClosestOnSurface(ToGp(origin), _surface, limits, ResolutionOf(GetContainer()),
                                    distance, foot, u, v);
  if (code != QORRunOk)
    return code;
  _param = QORSurParam(u, v);
  _foot = FromGp(foot);
  _distance = distance;
  // Set once the other results are in place.
  _solved = true;
  return QORRunOk;
}

QORDistanceMinPtSur* QORCreateDistanceMin(QORGeoFactory* container,
                                          QORSoftwareConfiguration* configuration, QORPoint* point,
                                          QORSurface* surface, int mode, int skill) {
  // A null point is accepted here, as SetPoint can supply it before the run.
  if (!surface)
    return nullptr;
  return new QORDistanceMinPtSur(container, configuration, point, surface, mode, skill);
}
