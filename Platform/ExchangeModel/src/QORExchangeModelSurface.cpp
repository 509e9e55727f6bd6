// Base of the surface kinds of the exchange model: evaluation, range and QORIExchangeSurface.
#include "QORExchangeModelSurface.h"

#include "QORExchangeModelFace.h"
#include "QORExchangeModelNumerics.h"
#include "QORExchangeModelTrimmedSurface.h"

#include <cmath>

// Builds the common queries of a surface (points, grids, normals, tangents and parameter range) on
// the Evaluate and NaturalRange of its kind. Evaluate fills d with the point, then Su and Sv, then
// the second derivatives, so callers size the array by the order they ask for. A range stored by
// SetRange overrides the natural one, and flags in _withheld make single interface queries fail.
QOR_IMPLEMENT_CLASS(QORExchangeModelSurface, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

namespace {
// Below this |Su x Sv| the normal is taken as degenerate (a pole or an apex).
constexpr double kDegenerateNormal = 1.0e-14;
} // namespace

void QORExchangeModelSurface::NaturalRange(double low[2], double high[2]) const {
  low[0] = low[1] = -QORExchangeModelUnboundedExtent;
  high[0] = high[1] = QORExchangeModelUnboundedExtent;
}

bool QORExchangeModelSurface::SetRange(double lowU, double lowV, double highU, double highV) {
  const double values[4] = {lowU, lowV, highU, highV};
  for (double value : values)
    if (!std::isfinite(value))
      return false;
  // Both directions need a positive extent. Values are stored only after all checks, so a refused
  // call keeps the earlier range.
  if (!(lowU < highU) || !(lowV < highV))
    return false;
  _low[0] = lowU;
  _low[1] = lowV;
  _high[0] = highU;
  _high[1] = highV;
  _hasRange = true;
  return true;
}

void QORExchangeModelSurface::GetRange(double low[2], double high[2]) const {
  if (!_hasRange) {
    NaturalRange(low, high);
    return;
  }
  low[0] = _low[0];
  low[1] = _low[1];
  high[0] = _high[0];
  high[1] = _high[1];
}

bool QORExchangeModelSurface::PointAt(double u, double v, QORMathPoint& point) const {
  QORMathVector d[1];
  if (!Evaluate(u, v, 0, d))
    return false;
  point.SetCoord(d[0].GetX(), d[0].GetY(), d[0].GetZ());
  return true;
}

bool QORExchangeModelSurface::EvaluateGrid(const std::vector<double>& us,
                                           const std::vector<double>& vs,
                                           std::vector<QORMathVector>& points,
                                           std::vector<bool>& ok) const {
  points.assign(us.size() * vs.size(), QORMathVector());
  ok.assign(points.size(), false);
  QORMathVector d[1];
  for (std::size_t i = 0; i < us.size(); ++i)
    for (std::size_t j = 0; j < vs.size(); ++j) {
      // The v index runs fastest: with 3 values in us and 4 in vs, i = 2 and j = 1 give 9. A
      // failed evaluation leaves a zero vector at k, so only ok tells it from a real point at the
      // origin.
      const std::size_t k = i * vs.size() + j;
      ok[k] = Evaluate(us[i], vs[j], 0, d);
      if (ok[k])
        points[k] = d[0];
    }
  return true;
}

bool QORExchangeModelSurface::NormalAt(double u, double v, QORMathVector& normal) const {
  QORMathVector d[3];
  if (!Evaluate(u, v, 1, d))
    return false;
  QORMathVector n = d[1] ^ d[2];
  const double norm = n.Norm();
  // Where Su x Sv vanishes there is no direction to normalise. On a unit sphere its length is cos
  // v, so v at pi / 2 is refused; the negated test refuses NaN too.
  if (!(norm > kDegenerateNormal))
    return false;
  normal = n / norm;
  return true;
}

HRESULT QORExchangeModelSurface::GetNormal(int count, const double* uv, double* normal) {
  if (count < 1 || !uv || !normal)
    return E_INVALIDARG;
  if (_withheld & QORExchangeModelWithholdNormal)
    return E_FAIL;
  QORMathVector n;
  if (!NormalAt(uv[0], uv[1], n))
    return E_FAIL;
  QORExchangeModelNumerics::Write(n, normal);
  return S_OK;
}

HRESULT QORExchangeModelSurface::GetTangents(int count, const double* uv, double* tangentU,
                                             double* tangentV) {
  if (count < 1 || !uv || !tangentU || !tangentV)
    return E_INVALIDARG;
  if (_withheld & QORExchangeModelWithholdTangents)
    return E_FAIL;
  QORMathVector d[3];
  if (!Evaluate(uv[0], uv[1], 1, d))
    return E_FAIL;
  QORExchangeModelNumerics::Write(d[1], tangentU);
  QORExchangeModelNumerics::Write(d[2], tangentV);
  return S_OK;
}

HRESULT QORExchangeModelSurface::GetSurfaceType(IID* type) {
  if (!type)
    return E_INVALIDARG;
  *type = TypedInterface();
  return S_OK;
}

HRESULT QORExchangeModelSurface::GetParamRangeRect(double* low, double* high,
                                                   QORBaseUnknown_var face) {
  if (!low || !high)
    return E_INVALIDARG;
  if (_withheld & QORExchangeModelWithholdParamRange)
    return E_FAIL;
  QORBaseUnknown* impl = face.GetImpl();
  // A face or trimmed surface narrows the answer to its own box, but only if it lies on this very
  // surface; otherwise, or if ParamBox fails, the range of the surface itself is used.
  if (auto* modelFace = dynamic_cast<QORExchangeModelFace*>(impl))
    if (modelFace->Surface() == this && modelFace->ParamBox(low, high))
      return S_OK;
  if (auto* trimmed = dynamic_cast<QORExchangeModelTrimmedSurface*>(impl))
    if (trimmed->Surface() == this && trimmed->ParamBox(low, high))
      return S_OK;
  GetRange(low, high);
  return S_OK;
}

HRESULT QORExchangeModelSurface::GetPointAtParam(int count, const double* uv, double* points) {
  // A count of 0 is accepted even with null arrays, since nothing is read or written.
  if (count < 0 || (count > 0 && (!uv || !points)))
    return E_INVALIDARG;
  for (int i = 0; i < count; ++i) {
    QORMathVector d[1];
    if (!Evaluate(uv[2 * i], uv[2 * i + 1], 0, d))
      return E_FAIL;
    // Input advances by two doubles per point and output by three, so i = 2 reads uv[4] and uv[5]
    // and writes from points[6]. A failure ends the loop with the earlier points already written.
    QORExchangeModelNumerics::Write(d[0], points + 3 * i);
  }
  return S_OK;
}
