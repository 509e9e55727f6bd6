// Inclusion of a point on a surface within a tolerance.
#include "QORInclusionPtSur.h"

#include "QORCartesianPoint.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"
#include "QORPointOnSurface.h"
#include "QORSurface.h"

#include <Precision.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

// Finds the position on a surface closest to a point and accepts it when it lies within the
// tolerance. There is at most one solution, so the accessors answer for index 1 after a successful
// run and otherwise give NaN or null. RunOperator stores plain values only; the point object is
// made from them when GetPoint is first called.
QOR_IMPLEMENT_CLASS(QORInclusionPtSur, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORInclusionPtSur::QORInclusionPtSur(QORGeoFactory* container,
                                     QORSoftwareConfiguration* configuration, QORPoint* point,
                                     QORSurface* surface, double tolerance, int skill)
    : QOROperator(container, configuration, nullptr, skill), _point(point), _surface(surface),
      _tolerance(tolerance), _distance(kNaN), _param(kNaN, kNaN), _position(NaNPoint()) {}

QORInclusionPtSur::~QORInclusionPtSur() = default;

double QORInclusionPtSur::GetDistance(int i) const { return _solved && i == 1 ? _distance : kNaN; }

QORSurParam QORInclusionPtSur::GetParam(int i) const {
  return _solved && i == 1 ? _param : QORSurParam(kNaN, kNaN);
}

QORMathPoint QORInclusionPtSur::GetPointCoordinates(int i) const {
  return _solved && i == 1 ? _position : NaNPoint();
}

QORPoint* QORInclusionPtSur::GetPoint(int i) {
  if (!_solved || i != 1)
    return nullptr;
  // The point is made once and kept in _made, so later calls return the same object until
  // ClearResults.
  if (!_made) {
    QORGeoFactory* container = GetContainer();
    QORPoint* made = nullptr;
    // A point tied to the surface is made only when the surface belongs to this operator's
    // container. Otherwise, or if that creation gives null, a Cartesian point at the same position
    // takes its place.
    if (_surface->GetContainer() == container)
      made = container->CreatePointOnSurface(_surface, _param);
    if (!made)
      made = container->CreateCartesianPoint(_position.GetX(), _position.GetY(), _position.GetZ());
    _made = made;
  }
  return _made.Ptr();
}

// _made has to go with the values, or GetPoint would return the point of an earlier run after a
// new solution.
void QORInclusionPtSur::ClearResults() {
  _solved = false;
  _distance = kNaN;
  _param = QORSurParam(kNaN, kNaN);
  _position = NaNPoint();
  _made = nullptr;
}

int QORInclusionPtSur::RunOperator() {
  // The negated comparison turns away NaN as well as negative tolerances, and isfinite adds
  // infinity.
  if (!_point || !_surface || !(_tolerance >= 0.0) || !std::isfinite(_tolerance))
    return QORRunInvalidInput;
  const QORMathPoint origin = _point->GetPoint();
  if (!IsFinite(origin))
    return QORRunInvalidInput;
  double distance = kNaN, u = kNaN, v = kNaN;
  gp_Pnt foot;
  const int code = ClosestOnSurface(ToGp(origin), _surface, _surface->GetLimits(),
                                    ResolutionOf(GetContainer()), distance, foot, u, v);
  if (code != QORRunOk)
    return code;
  // The kernel's precision is the floor: a tolerance of zero still accepts a foot up to
  // Precision::Confusion() away.
  if (distance > std::max(_tolerance, Precision::Confusion()))
    return QORRunNoSolution;
  // The fields are set only after the distance has passed, so a foot that is too far away never
  // reaches the accessors.
  _solved = true;
  _distance = distance;
  _param = QORSurParam(u, v);
  _position = FromGp(foot);
  return QORRunOk;
}

QORInclusionPtSur* QORCreateInclusion(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration, QORPoint* point,
                                      QORSurface* surface, double tolerance, int skill) {
  if (!container || !point || !surface)
    return nullptr;
  return new QORInclusionPtSur(container, configuration, point, surface, tolerance, skill);
}
