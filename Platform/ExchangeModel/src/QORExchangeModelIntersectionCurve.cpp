// An intersection curve of two surfaces of the exchange model.
#include "QORExchangeModelIntersectionCurve.h"

#include "QORExchangeInterfaceIds.h"
#include "QORIExchangeSurface.h"
#include "QORRawColldouble.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Represents the intersection of two surfaces by a chain of points with increasing parameters,
// evaluated as straight segments between neighbours. SetPoints establishes the rules that Evaluate
// leans on: at least two points, one parameter for each and no empty interval. The surfaces, value
// pair, flag and end tolerances are optional extras, and their getters return E_FAIL while they
// are not set.
QOR_IMPLEMENT_CLASS(QORExchangeModelIntersectionCurve, QORClassPlain, QORExchangeModelCurve,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelIntersectionCurve::QORExchangeModelIntersectionCurve() = default;
QORExchangeModelIntersectionCurve::~QORExchangeModelIntersectionCurve() = default;

void QORExchangeModelIntersectionCurve::SetSurfaces(QORExchangeModelSurface* first,
                                                    QORExchangeModelSurface* second) {
  _first = first;
  _second = second;
}

bool QORExchangeModelIntersectionCurve::SetPoints(const std::vector<QORMathPoint>& points,
                                                  const std::vector<double>& parameters) {
  // An empty parameter list is allowed and means that parameters are made up below.
  if (points.size() < 2 || (!parameters.empty() && parameters.size() != points.size()))
    return false;
  for (const QORMathPoint& p : points)
    if (!std::isfinite(p.GetX()) || !std::isfinite(p.GetY()) || !std::isfinite(p.GetZ()))
      return false;
  std::vector<double> t = parameters;
  // Without given parameters the point's index serves: three points get 0, 1 and 2.
  if (t.empty())
    for (std::size_t i = 0; i < points.size(); ++i)
      t.push_back(static_cast<double>(i));
  // Strict increase keeps the span that Evaluate divides by above zero; two equal parameters are
  // refused.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!std::isfinite(t[i]) || (i > 0 && !(t[i] > t[i - 1])))
      return false;
  // Reached only when everything has passed, so a refused call leaves the earlier points and
  // parameters in place.
  _points = points;
  _parameters.swap(t);
  ClearRange();
  return true;
}

void QORExchangeModelIntersectionCurve::SetValuePair(double first, double second) {
  _valuePair[0] = first;
  _valuePair[1] = second;
  _hasValuePair = true;
}

void QORExchangeModelIntersectionCurve::SetFlagCode(short flag) {
  _flag = flag;
  _hasFlag = true;
}

void QORExchangeModelIntersectionCurve::SetTolerances(double start, double end) {
  _startTolerance = start;
  _endTolerance = end;
}

bool QORExchangeModelIntersectionCurve::AnswersInterface(const IID& iid) const {
  // A negative tolerance means none. One end is enough to answer the interface, so the getter for
  // the other end may still return E_FAIL.
  if (iid == IID_QORIExchangeEdgeLimitsTolerance)
    return _startTolerance >= 0.0 || _endTolerance >= 0.0;
  return QORExchangeModelCurve::AnswersInterface(iid);
}

bool QORExchangeModelIntersectionCurve::Evaluate(double t, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || !std::isfinite(t))
    return false;
  // The segment whose parameter interval holds t; outside, the first or last one extended.
  const auto next = std::upper_bound(_parameters.begin(), _parameters.end(), t);
  // upper_bound finds the first parameter greater than t, and the segment starts one before it.
  // With parameters 0, 1, 3 and t = 1 it finds the 3, giving i = 1; t = -2 finds the 0 and stays
  // at i = 0.
  std::size_t i =
      next == _parameters.begin() ? 0 : static_cast<std::size_t>(next - _parameters.begin()) - 1;
  // At or past the last parameter the search gives the last point, which starts no segment: with
  // three points i = 2 becomes 1.
  i = std::min(i, _points.size() - 2);
  const double span = _parameters[i + 1] - _parameters[i];
  // Dividing by the span makes this the derivative by t: points 6 apart over parameters 1 to 3
  // give a length of 3.
  const QORMathVector step = (_points[i + 1] - _points[i]) / span;
  const QORMathPoint& a = _points[i];
  d[0] = QORMathVector(a.GetX(), a.GetY(), a.GetZ()) + step * (t - _parameters[i]);
  if (order >= 1)
    d[1] = step;
  // Each segment is straight, so the second derivative is zero; the jump of direction at a point
  // does not show here.
  if (order >= 2)
    d[2] = QORMathVector();
  return true;
}

const IID& QORExchangeModelIntersectionCurve::TypedInterface() const {
  return IID_QORIExchangeIntersectionCurve;
}

bool QORExchangeModelIntersectionCurve::NaturalRange(double& start, double& end) const {
  if (!IsValid())
    return false;
  start = _parameters.front();
  end = _parameters.back();
  return true;
}

HRESULT QORExchangeModelIntersectionCurve::GetSurfaces(QORIExchangeSurface_var& first,
                                                       QORIExchangeSurface_var& second) {
  if (!_first || !_second)
    return E_FAIL;
  first = QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_first.Ptr()));
  second = QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_second.Ptr()));
  return S_OK;
}

HRESULT QORExchangeModelIntersectionCurve::GetPoints(double& count, double*& points) {
  if (_points.empty())
    return E_FAIL;
  // The array comes from malloc and no pointer to it is kept: the receiver owns it and has to
  // release it with free.
  auto* array = static_cast<double*>(std::malloc(3 * _points.size() * sizeof(double)));
  if (!array)
    return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < _points.size(); ++i)
    _points[i].GetCoord(array + 3 * i);
  // A count given through SetHandedCount changes only the number reported; the array still holds
  // three doubles for each stored point.
  count = _hasHandedCount ? _handedCount : static_cast<double>(_points.size());
  points = array;
  return S_OK;
}

void QORExchangeModelIntersectionCurve::SetHandedCount(double count) {
  _handedCount = count;
  _hasHandedCount = true;
}

HRESULT QORExchangeModelIntersectionCurve::GetPointParameters(QORRawColldouble& parameters) {
  if (_parameters.empty())
    return E_FAIL;
  // Appends without emptying the collection first, so entries already there stay in front.
  for (double t : _parameters)
    parameters.Append(t);
  return S_OK;
}

HRESULT QORExchangeModelIntersectionCurve::GetValuePair(double& first, double& second) {
  if (!_hasValuePair)
    return E_FAIL;
  first = _valuePair[0];
  second = _valuePair[1];
  return S_OK;
}

HRESULT QORExchangeModelIntersectionCurve::GetFlagCode(short& flag) {
  if (!_hasFlag)
    return E_FAIL;
  flag = _flag;
  return S_OK;
}

HRESULT QORExchangeModelIntersectionCurve::GetStartTolerance(double& tolerance) {
  if (!(_startTolerance >= 0.0))
    return E_FAIL;
  tolerance = _startTolerance;
  return S_OK;
}

HRESULT QORExchangeModelIntersectionCurve::GetEndTolerance(double& tolerance) {
  if (!(_endTolerance >= 0.0))
    return E_FAIL;
  tolerance = _endTolerance;
  return S_OK;
}
