// A ruled surface of the exchange model.
#include "QORExchangeModelRuledSurface.h"

#include "QORExchangeInterfaceIds.h"

#include <cmath>

// Blends two boundary curves linearly: at a given u, the point moves along a straight segment from
// the first curve at v = 0 to the second at v = 1. SetRuled supplies the curves, IsValid checks
// that both have a usable range, and Evaluate maps u onto each curve's own range before blending.
QOR_IMPLEMENT_CLASS(QORExchangeModelRuledSurface, QORClassPlain, QORExchangeModelSurface,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelRuledSurface::QORExchangeModelRuledSurface() = default;
QORExchangeModelRuledSurface::~QORExchangeModelRuledSurface() = default;

bool QORExchangeModelRuledSurface::SetRuled(QORExchangeModelCurve* first,
                                            QORExchangeModelCurve* second, bool secondReversed) {
  if (!first || !second)
    return false;
  _curves[0] = first;
  _curves[1] = second;
  _reversed = secondReversed;
  return true;
}

// Fails until SetRuled has stored both curves; Evaluate relies on this check when it ignores the
// results of GetRange.
bool QORExchangeModelRuledSurface::IsValid() const {
  for (const auto& curve : _curves) {
    double a = 0.0, b = 0.0;
    if (!curve || !curve->IsValid() || !curve->GetRange(a, b))
      return false;
  }
  return true;
}

bool QORExchangeModelRuledSurface::Evaluate(double u, double v, int order, QORMathVector* d) const {
  if (!d || order < 0 || order > 2 || !std::isfinite(u) || !std::isfinite(v) || !IsValid())
    return false;
  double a[2], b[2];
  QORMathVector c[2][3];
  double k[2];
  for (int i = 0; i < 2; ++i) {
    _curves[i]->GetRange(a[i], b[i]);
    const bool reversed = i == 1 && _reversed;
    // Maps u from 0..1 onto the curve's range; a reversed second curve starts at its high end with
    // a negative factor. For the range 2 to 6, k is -4 and u = 0.25 gives 6 - 1 = 5.
    k[i] = reversed ? -(b[i] - a[i]) : (b[i] - a[i]);
    if (!_curves[i]->Evaluate((reversed ? b[i] : a[i]) + u * k[i], order, c[i]))
      return false;
  }
  d[0] = c[0][0] * (1.0 - v) + c[1][0] * v;
  if (order >= 1) {
    d[1] = c[0][1] * ((1.0 - v) * k[0]) + c[1][1] * (v * k[1]);
    d[2] = c[1][0] - c[0][0];
  }
  if (order >= 2) {
    // By the chain rule each derivative in u gains a factor k, so the second one takes k squared
    // and the sign of a reversed curve cancels.
    d[3] = c[0][2] * ((1.0 - v) * k[0] * k[0]) + c[1][2] * (v * k[1] * k[1]);
    d[4] = c[1][1] * k[1] - c[0][1] * k[0];
    d[5] = QORMathVector();
  }
  return true;
}

const IID& QORExchangeModelRuledSurface::TypedInterface() const {
  return IID_QORIExchangeRuledSurface;
}

void QORExchangeModelRuledSurface::NaturalRange(double low[2], double high[2]) const {
  low[0] = low[1] = 0.0;
  high[0] = high[1] = 1.0;
}

QORBaseUnknown_var QORExchangeModelRuledSurface::GetRuledSurfaceFirstCurve(short* flag,
                                                                           QORBaseUnknown_var) {
  if (flag)
    *flag = _reversed ? 1 : 0;
  return QORBaseUnknown_var(static_cast<QORBaseUnknown*>(_curves[0].Ptr()));
}

QORBaseUnknown_var QORExchangeModelRuledSurface::GetRuledSurfaceSecondCurve(short* flag,
                                                                            QORBaseUnknown_var) {
  if (flag)
    *flag = 0;
  return QORBaseUnknown_var(static_cast<QORBaseUnknown*>(_curves[1].Ptr()));
}

HRESULT QORExchangeModelRuledSurface::GetReferenceDirection(double*) { return E_NOTIMPL; }
