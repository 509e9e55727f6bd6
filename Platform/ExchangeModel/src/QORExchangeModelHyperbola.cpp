// A hyperbola of the exchange model.
#include "QORExchangeModelHyperbola.h"

#include "QORExchangeInterfaceIds.h"

#include <cmath>

// Keeps one branch of a hyperbola as a frame with two lengths and evaluates it as centre + a cosh
// t along x + b sinh t along y. The setter replaces the stored values only after its checks pass,
// and the evaluation and both getters depend on IsValid.
QOR_IMPLEMENT_CLASS(QORExchangeModelHyperbola, QORClassPlain, QORExchangeModelCurve,
                    QORNullLateType, "ExchangeModel")

bool QORExchangeModelHyperbola::SetHyperbola(const QORMathPoint& centre,
                                             const QORMathVector& normal,
                                             const QORMathVector& transverse, double a, double b) {
  // Neither length has to be the larger one, unlike the radii of an ellipse.
  if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b))
    return false;
  QORExchangeModelFrame frame;
  if (!frame.Set(centre, normal, transverse))
    return false;
  _frame = frame;
  _a = a;
  _b = b;
  return true;
}

bool QORExchangeModelHyperbola::Evaluate(double t, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || !std::isfinite(t))
    return false;
  const double c = std::cosh(t), s = std::sinh(t);
  // cosh overflows for t beyond about 710 either way; sinh is smaller in size, so this one test
  // covers both.
  if (!std::isfinite(c))
    return false;
  d[0] = _frame.At(_a * c, _b * s, 0.0);
  // At t = 0 the point is a along x from the centre, d[1] is b along y and d[2] is a along x.
  if (order >= 1)
    d[1] = _frame.x * (_a * s) + _frame.y * (_b * c);
  if (order >= 2)
    d[2] = _frame.x * (_a * c) + _frame.y * (_b * s);
  return true;
}

const IID& QORExchangeModelHyperbola::TypedInterface() const { return IID_QORIExchangeHyperbola; }

HRESULT QORExchangeModelHyperbola::GetHyperbolaAxes(double* origin, double* normal,
                                                    double* transverse, double* a, double* b) {
  if (!origin || !normal || !transverse || !a || !b)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(origin);
  _frame.z.GetCoord(normal);
  _frame.x.GetCoord(transverse);
  *a = _a;
  *b = _b;
  return S_OK;
}

HRESULT QORExchangeModelHyperbola::GetHyperbolaData(double* centre, double* normal, double* axis,
                                                    double* first, double* second) {
  // The two lengths are optional here and skipped when null, whereas GetHyperbolaAxes insists on
  // all five pointers.
  if (!centre || !normal || !axis)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(centre);
  _frame.z.GetCoord(normal);
  _frame.x.GetCoord(axis);
  if (first)
    *first = _a;
  if (second)
    *second = _b;
  return S_OK;
}
