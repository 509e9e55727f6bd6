// A 3D curve given by a p-curve on its support surface.
#include "QORExchangeModelCurveFromPCurve.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelSurface.h"
#include "QORIExchangePCurve.h"

#include <cmath>

// Evaluates a 3D curve by running a parameter through a p-curve and then through the p-curve's
// support surface. The p-curve gives (u, v) and its derivatives, the surface gives its partial
// derivatives at that (u, v), and the chain rule joins them. The p-curve is the only geometry held
// here, since the surface is reached through it, and it also supplies the natural range.
QOR_IMPLEMENT_CLASS(QORExchangeModelCurveFromPCurve, QORClassPlain, QORExchangeModelCurve,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelCurveFromPCurve::QORExchangeModelCurveFromPCurve() = default;
QORExchangeModelCurveFromPCurve::~QORExchangeModelCurveFromPCurve() = default;

bool QORExchangeModelCurveFromPCurve::SetPCurve(QORExchangeModelPCurve* pcurve) {
  if (!pcurve)
    return false;
  _pcurve = pcurve;
  return true;
}

bool QORExchangeModelCurveFromPCurve::IsValid() const {
  // The tests run in this order because each one dereferences what the previous one has found to
  // be present.
  return _pcurve && _pcurve->IsValid() && _pcurve->Support() && _pcurve->Support()->IsValid();
}

// Chain rule: C' = Su u' + Sv v'; C'' = Suu u'^2 + 2 Suv u' v' + Svv v'^2 + Su u'' + Sv v''.
bool QORExchangeModelCurveFromPCurve::Evaluate(double t, int order, QORMathVector* d) const {
  if (!d || order < 0 || order > 2 || !std::isfinite(t) || !IsValid())
    return false;
  QORMathVector2D p[3];
  QORMathVector s[6];
  // The p-curve must be evaluated first, as its point p[0] is where the surface is evaluated. Both
  // get the same order, because the second derivative needs second derivatives of both.
  if (!_pcurve->Evaluate(t, order, p) ||
      !_pcurve->Support()->Evaluate(p[0].GetX(), p[0].GetY(), order, s))
    return false;
  d[0] = s[0];
  if (order >= 1)
    d[1] = s[1] * p[1].GetX() + s[2] * p[1].GetY();
  if (order >= 2) {
    const double du = p[1].GetX(), dv = p[1].GetY();
    // The array s holds the point, Su, Sv, Suu, Suv and Svv in that order. With u' = 2 and v' = 3
    // the first three terms are 4 Suu + 12 Suv + 9 Svv.
    d[2] = s[3] * (du * du) + s[4] * (2.0 * du * dv) + s[5] * (dv * dv) + s[1] * p[2].GetX() +
           s[2] * p[2].GetY();
  }
  return true;
}

const IID& QORExchangeModelCurveFromPCurve::TypedInterface() const {
  return IID_QORIExchangeCurveFromPCurve;
}

bool QORExchangeModelCurveFromPCurve::NaturalRange(double& start, double& end) const {
  return _pcurve && _pcurve->GetRange(start, end);
}

HRESULT QORExchangeModelCurveFromPCurve::GetPCurve(QORIExchangePCurve_var& pcurve) {
  if (!_pcurve)
    return E_FAIL;
  pcurve = QORIExchangePCurve_var(static_cast<QORBaseUnknown*>(_pcurve.Ptr()));
  return S_OK;
}
