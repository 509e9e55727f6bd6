// One use of an edge by a loop or a wire of the exchange model.
#include "QORExchangeModelEdgeUse.h"

#include "QORIExchangeEdge.h"
#include "QORIExchangePCurve.h"

#include <cmath>

// Describes how a loop or wire runs along an edge: in which direction, over which parameters and
// along which p-curve. Extents is the centre of it, since both the reported parameters and the end
// points in (u, v) come from there. It looks at explicit extents first, then at the edge and last
// at the p-curve.
QOR_IMPLEMENT_CLASS(QORExchangeModelEdgeUse, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelEdgeUse::QORExchangeModelEdgeUse() = default;
QORExchangeModelEdgeUse::~QORExchangeModelEdgeUse() = default;

bool QORExchangeModelEdgeUse::SetParamExtents(double start, double end) {
  // Start may be greater than end, because these extents carry direction; only an empty interval
  // is refused.
  if (!std::isfinite(start) || !std::isfinite(end) || start == end)
    return false;
  _extents[0] = start;
  _extents[1] = end;
  _hasExtents = true;
  return true;
}

bool QORExchangeModelEdgeUse::Extents(double& start, double& end) const {
  // Explicit extents are returned as given, without applying _reversed, so the caller of
  // SetParamExtents must supply them already in the direction of use.
  if (_hasExtents) {
    start = _extents[0];
    end = _extents[1];
    return true;
  }
  double a = 0.0, b = 0.0;
  if (_edge && _edge->StartEndParameters(a, b)) {
    // The edge has already applied its own reversal, and this use swaps on top of it. A reversed
    // edge with limits 0 and 5 yields 5 and 0, and a reversed use of it yields 0 and 5.
    start = _reversed ? b : a;
    end = _reversed ? a : b;
    return true;
  }
  // A p-curve range knows nothing of the edge's direction, so only the reversal of this use is
  // applied.
  if (_pcurve && _pcurve->GetRange(a, b)) {
    start = _reversed ? b : a;
    end = _reversed ? a : b;
    return true;
  }
  return false;
}

bool QORExchangeModelEdgeUse::EndUVs(QORMathPoint2D& start, QORMathPoint2D& end) const {
  double a = 0.0, b = 0.0;
  return _pcurve && Extents(a, b) && _pcurve->UVAt(a, start) && _pcurve->UVAt(b, end);
}

QORIExchangeEdge_var QORExchangeModelEdgeUse::GetEdge() {
  return QORIExchangeEdge_var(static_cast<QORBaseUnknown*>(_edge.Ptr()));
}

int QORExchangeModelEdgeUse::GetOrientation() { return _reversed ? 1 : 0; }

QORIExchangePCurve_var QORExchangeModelEdgeUse::GetPCurve() {
  return QORIExchangePCurve_var(static_cast<QORBaseUnknown*>(_pcurve.Ptr()));
}

HRESULT QORExchangeModelEdgeUse::GetParamExtents(double* start, double* end) {
  if (!start || !end)
    return E_INVALIDARG;
  double a = 0.0, b = 0.0;
  if (!Extents(a, b))
    return E_FAIL;
  *start = a;
  *end = b;
  return S_OK;
}

HRESULT QORExchangeModelEdgeUse::GetEndPoints(double* start, double* end) {
  if (!start || !end)
    return E_INVALIDARG;
  QORMathPoint2D a, b;
  // The end points are surface parameters, so each output array receives two numbers, not a 3D
  // point.
  if (!EndUVs(a, b))
    return E_FAIL;
  a.GetCoord(start);
  b.GetCoord(end);
  return S_OK;
}
