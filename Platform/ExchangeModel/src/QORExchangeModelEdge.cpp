// An edge of the exchange model.
#include "QORExchangeModelEdge.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelNumerics.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeVertex.h"

#include <cmath>

// Ties a 3D curve to two vertices, optional limits, tolerances and p-curves, and answers the edge
// interfaces from them. Limits decides the parameter interval, and the direction, the reported
// limits and the length are all derived from it. Limits are kept in increasing order, and reversal
// is applied only when start and end parameters are asked for. Optional interfaces are offered
// only while the edge has data for them.
QOR_IMPLEMENT_CLASS(QORExchangeModelEdge, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

namespace {
// Gauss pieces of the length integral (each with the 8-point rule).
constexpr int kLengthPieces = 32;
} // namespace

QORExchangeModelEdge::QORExchangeModelEdge() = default;
QORExchangeModelEdge::~QORExchangeModelEdge() = default;

void QORExchangeModelEdge::SetVertices(QORExchangeModelVertex* start, QORExchangeModelVertex* end) {
  _start = start;
  _end = end;
}

bool QORExchangeModelEdge::SetLimits(double low, double high) {
  // The strict low < high keeps the interval increasing; direction belongs in the reversal state,
  // not in swapped limits.
  if (!std::isfinite(low) || !std::isfinite(high) || !(low < high))
    return false;
  _limits[0] = low;
  _limits[1] = high;
  _hasLimits = true;
  return true;
}

void QORExchangeModelEdge::SetTolerances(double start, double end) {
  // A negative value stands for no tolerance: the matching getter then fails. Zero is a real
  // tolerance.
  _tolerance[0] = start;
  _tolerance[1] = end;
}

bool QORExchangeModelEdge::AddPCurve(QORExchangeModelPCurve* pcurve, int sense) {
  if (!pcurve)
    return false;
  // The two lists grow together, so the sense at an index belongs to the p-curve at the same
  // index.
  _pcurves.emplace_back(pcurve);
  _senses.push_back(sense);
  return true;
}

bool QORExchangeModelEdge::AnswersInterface(const IID& iid) const {
  // One tolerance is enough to offer the interface, so a caller may obtain it and still get E_FAIL
  // for the other end.
  if (iid == IID_QORIExchangeEdgeLimitsTolerance)
    return _tolerance[0] >= 0.0 || _tolerance[1] >= 0.0;
  if (iid == IID_QORIExchangeEdgeWithPCurves)
    return !_pcurves.empty();
  return QORExchangeModelElement::AnswersInterface(iid);
}

bool QORExchangeModelEdge::Limits(double& low, double& high) const {
  if (_hasLimits) {
    low = _limits[0];
    high = _limits[1];
    return true;
  }
  // Without limits of its own the edge spans the whole range of its curve, and it has none if the
  // curve is missing or unbounded.
  return _curve && _curve->GetRange(low, high);
}

bool QORExchangeModelEdge::StartEndParameters(double& start, double& end) const {
  double low = 0.0, high = 0.0;
  if (!Limits(low, high))
    return false;
  // For limits 2 and 5, a reversed edge starts at 5 and ends at 2. Only the value 1 counts as
  // reversed; other values keep the increasing order.
  start = _reversed == 1 ? high : low;
  end = _reversed == 1 ? low : high;
  return true;
}

QORIExchangeCurve_var QORExchangeModelEdge::GetCurve() {
  return QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(_curve.Ptr()));
}

QORIExchangeVertex_var QORExchangeModelEdge::GetStartVertex() {
  return QORIExchangeVertex_var(static_cast<QORBaseUnknown*>(_start.Ptr()));
}

QORIExchangeVertex_var QORExchangeModelEdge::GetEndVertex() {
  return QORIExchangeVertex_var(static_cast<QORBaseUnknown*>(_end.Ptr()));
}

HRESULT QORExchangeModelEdge::GetLimitsOnCv(double* limits) {
  if (!limits)
    return E_INVALIDARG;
  double low = 0.0, high = 0.0;
  if (!Limits(low, high))
    return E_FAIL;
  limits[0] = low;
  limits[1] = high;
  return S_OK;
}

int QORExchangeModelEdge::IsParamReversed() { return _reversed; }

HRESULT QORExchangeModelEdge::GetGeometricProperties(double& length) {
  double low = 0.0, high = 0.0;
  if (!_curve || !Limits(low, high))
    return E_FAIL;
  bool ok = true;
  const QORExchangeModelCurve& curve = *_curve;
  // Length is the integral of the speed |C'(t)| over the limits, so it does not depend on the
  // edge's direction.
  const double value = QORExchangeModelNumerics::Integrate(
      [&](double t) {
        QORMathVector d[2];
        if (!curve.Evaluate(t, 1, d)) {
          // The integrator expects a number from each call, so a failed evaluation returns 0 and
          // is remembered in ok; the sum is then discarded below.
          ok = false;
          return 0.0;
        }
        return d[1].Norm();
      },
      low, high, kLengthPieces, 0.0);
  if (!ok || !std::isfinite(value))
    return E_FAIL;
  length = value;
  return S_OK;
}

HRESULT QORExchangeModelEdge::GetStartTolerance(double& tolerance) {
  if (!(_tolerance[0] >= 0.0))
    return E_FAIL;
  tolerance = _tolerance[0];
  return S_OK;
}

HRESULT QORExchangeModelEdge::GetEndTolerance(double& tolerance) {
  if (!(_tolerance[1] >= 0.0))
    return E_FAIL;
  tolerance = _tolerance[1];
  return S_OK;
}

HRESULT QORExchangeModelEdge::GetPCurves(QORListValQORIExchangePCurve_var& pcurves) {
  // The list is emptied first so that a reused one does not keep entries from an earlier edge.
  // GetPCurveSenses does the same, which keeps the two lists aligned.
  pcurves.RemoveAll();
  for (const auto& pcurve : _pcurves)
    pcurves.Append(QORIExchangePCurve_var(static_cast<QORBaseUnknown*>(pcurve.Ptr())));
  return S_OK;
}

HRESULT QORExchangeModelEdge::GetPCurveSenses(QORListValint& senses) {
  senses.RemoveAll();
  for (int sense : _senses)
    senses.Append(sense);
  return S_OK;
}
