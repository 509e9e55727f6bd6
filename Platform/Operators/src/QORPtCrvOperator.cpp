// Base of the point-curve operators: inputs, tolerance and solutions.
#include "QORPtCrvOperator.h"

#include "QORCartesianPoint.h"
#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"
#include "QORPointOnCurve.h"

#include <cmath>

using namespace QOROperatorKernel;

// Keeps the inputs and the solutions shared by operators on a point and a curve. A derived
// operator reads its point through ReadInputs, then stores each result with AddSolution; callers
// read them by index from 1. GetPoint creates the geometric point only when asked and keeps it for
// later calls.
QOR_IMPLEMENT_CLASS(QORPtCrvOperator, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORPtCrvOperator::QORPtCrvOperator(QORGeoFactory* container,
                                   QORSoftwareConfiguration* configuration, QORPoint* point,
                                   QORCurve* curve, double tolerance, int skill)
    : QOROperator(container, configuration, nullptr, skill), _point(point), _curve(curve),
      _tolerance(tolerance) {}

QORPtCrvOperator::~QORPtCrvOperator() = default;

double QORPtCrvOperator::GetDistance(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].distance : kNaN;
}

QORCrvParam QORPtCrvOperator::GetParam(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? QORCrvParam(_solutions[i - 1].param)
                                               : QORCrvParam();
}

QORMathPoint QORPtCrvOperator::GetPointCoordinates(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].position : NaNPoint();
}

QORPoint* QORPtCrvOperator::GetPoint(int i) {
  if (i < 1 || i > GetNumberOfSolutions())
    return nullptr;
  Solution& solution = _solutions[i - 1];
  if (!solution.made) {
    QORGeoFactory* container = GetContainer();
    QORPoint* made = nullptr;
    // A point on the curve can be made only in the curve's own container. In another one, or when
    // that creation fails, a plain point at the stored position takes its place.
    if (_curve->GetContainer() == container)
      made = container->CreatePointOnCurve(_curve, solution.param);
    if (!made)
      made = container->CreateCartesianPoint(solution.position.GetX(), solution.position.GetY(),
                                             solution.position.GetZ());
    solution.made = made;
  }
  return solution.made.Ptr();
}

void QORPtCrvOperator::ClearResults() { _solutions.clear(); }

bool QORPtCrvOperator::ReadInputs(QORMathPoint& origin) const {
  // Writing the test as a negated >= also rejects a NaN tolerance.
  if (!_point || !_curve || !(_tolerance >= 0.0) || !std::isfinite(_tolerance))
    return false;
  // The origin is written even when it is not finite, so callers must heed the returned value.
  origin = _point->GetPoint();
  return IsFinite(origin);
}

void QORPtCrvOperator::AddSolution(double distance, double param, const QORMathPoint& position) {
  // Solutions keep the order in which they are added; a derived operator that wants the nearest
  // first must sort beforehand.
  _solutions.push_back({distance, param, position, nullptr});
}
