// An offset curve of the exchange model.
#include "QORExchangeModelOffsetCurve.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelNumerics.h"
#include "QORIExchangeCurve.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORExchangeModelOffsetCurve, QORClassPlain, QORExchangeModelCurve,
                    QORNullLateType, "ExchangeModel")

namespace {
// Below this |B' x V| the offset direction is undefined.
constexpr double kDegenerate = 1.0e-14;
// Relative step of the central difference giving the second derivative.
constexpr double kDifferenceStep = 1.0e-5;
} // namespace

QORExchangeModelOffsetCurve::QORExchangeModelOffsetCurve() = default;
QORExchangeModelOffsetCurve::~QORExchangeModelOffsetCurve() = default;

bool QORExchangeModelOffsetCurve::SetOffset(QORExchangeModelCurve* basis, double distance,
                                            const QORMathVector& direction) {
  QORMathVector v = direction;
  if (!basis || !std::isfinite(distance) || !QORExchangeModelNumerics::IsFinite(v) ||
      !v.Normalize())
    return false;
  // A basis that is, or is an offset of, this curve would make every evaluation recurse without
  // end; the chain below a basis is itself free of cycles, since each link was checked so.
  for (const QORExchangeModelCurve* link = basis; link;) {
    if (link == this)
      return false;
    const auto* offset = dynamic_cast<const QORExchangeModelOffsetCurve*>(link);
    link = offset ? offset->Basis() : nullptr;
  }
  _basis = basis;
  _distance = distance;
  _direction = v;
  return true;
}

// Point and exact first derivative (d[0], d[1]): with w = B' x V, N = w / |w| and
// N' = (w' - N (N . w')) / |w|, w' = B'' x V.
bool QORExchangeModelOffsetCurve::EvaluateFirst(double t, QORMathVector* d) const {
  QORMathVector b[3];
  if (!_basis || !_basis->Evaluate(t, 2, b))
    return false;
  const QORMathVector w = b[1] ^ _direction;
  const double norm = w.Norm();
  if (!(norm > kDegenerate))
    return false;
  const QORMathVector n = w / norm;
  const QORMathVector dw = b[2] ^ _direction;
  const QORMathVector dn = (dw - n * (n * dw)) / norm;
  d[0] = b[0] + n * _distance;
  d[1] = b[1] + dn * _distance;
  return true;
}

bool QORExchangeModelOffsetCurve::Evaluate(double t, int order, QORMathVector* d) const {
  if (!d || order < 0 || order > 2 || !std::isfinite(t) || !IsValid())
    return false;
  QORMathVector first[2];
  if (!EvaluateFirst(t, first))
    return false;
  d[0] = first[0];
  if (order >= 1)
    d[1] = first[1];
  if (order < 2)
    return true;
  const double h = kDifferenceStep * (1.0 + std::fabs(t));
  QORMathVector before[2], after[2];
  if (!EvaluateFirst(t - h, before) || !EvaluateFirst(t + h, after))
    return false;
  d[2] = (after[1] - before[1]) / (2.0 * h);
  return true;
}

const IID& QORExchangeModelOffsetCurve::TypedInterface() const {
  return IID_QORIExchangeOffsetCurve;
}

bool QORExchangeModelOffsetCurve::NaturalRange(double& start, double& end) const {
  return _basis && _basis->GetRange(start, end);
}

HRESULT QORExchangeModelOffsetCurve::GetOffsetCurveData(QORIExchangeCurve_var& basis,
                                                        double& distance, double* direction,
                                                        double* limits) {
  if (!direction || !limits)
    return E_INVALIDARG;
  double start = 0.0, end = 0.0;
  if (!_basis || !GetRange(start, end))
    return E_FAIL;
  basis = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(_basis.Ptr()));
  distance = _distance;
  // The interface carries the direction W with the offset along unit(W x B'): for this curve's
  // B + d unit(B' x V) that is -V.
  (-_direction).GetCoord(direction);
  limits[0] = start;
  limits[1] = end;
  return S_OK;
}
