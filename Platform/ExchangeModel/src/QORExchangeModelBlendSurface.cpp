// A blend (rolling-ball fillet) surface of the exchange model.
#include "QORExchangeModelBlendSurface.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelNumerics.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeSurface.h"
#include "QORMathConstants.h"

#include <cmath>

// Describes a circle of constant radius carried along a spine curve: u is the angle round the
// circle and v is the spine's own parameter. SetBlend supplies spine and radius and has to succeed
// before Evaluate can; SetReference optionally fixes where u = 0 points, and otherwise Reference
// picks a coordinate axis. The two supports and the orientations do not enter the computed points
// and are handed back by GetSupports and GetBlendParameters.
QOR_IMPLEMENT_CLASS(QORExchangeModelBlendSurface, QORClassPlain, QORExchangeModelSurface,
                    QORNullLateType, "ExchangeModel")

namespace {
// Below these norms the spine's tangent or the frame is taken as undefined.
constexpr double kDegenerate = 1.0e-14;
} // namespace

QORExchangeModelBlendSurface::QORExchangeModelBlendSurface() = default;
QORExchangeModelBlendSurface::~QORExchangeModelBlendSurface() = default;

bool QORExchangeModelBlendSurface::SetBlend(QORExchangeModelSurface* first,
                                            QORExchangeModelSurface* second,
                                            QORExchangeModelCurve* spine, double radius,
                                            int firstOrientation, int secondOrientation) {
  // The negated comparison refuses a NaN radius, while 0 is accepted. Null supports pass here too,
  // but GetSupports then fails. The checks precede the first assignment, so a refused call keeps
  // the earlier blend.
  if (!spine || !(radius >= 0.0) || !std::isfinite(radius) || first == this || second == this)
    return false;
  _first = first;
  _second = second;
  _spine = spine;
  _radius = radius;
  _orientation[0] = firstOrientation;
  _orientation[1] = secondOrientation;
  return true;
}

bool QORExchangeModelBlendSurface::SetReference(const QORMathVector& reference) {
  // Normalising a copy keeps the stored reference intact when the vector is not finite or has no
  // direction.
  QORMathVector r = reference;
  if (!QORExchangeModelNumerics::IsFinite(r) || !r.Normalize())
    return false;
  _reference = r;
  _hasReference = true;
  return true;
}

// Without a stored reference this reads the spine, which must therefore be set. The result does
// not depend on v, and the derivatives in Evaluate rely on that: they have no term for a changing
// R.
QORMathVector QORExchangeModelBlendSurface::Reference() const {
  if (_hasReference)
    return _reference;
  double start = 0.0, end = 0.0;
  QORMathVector d[2];
  if (!_spine->GetRange(start, end) || !_spine->Evaluate(0.5 * (start + end), 1, d))
    return QORMathVector(1.0, 0.0, 0.0);
  // Takes the axis along which the mid-range tangent is smallest, hence the one farthest from
  // parallel to it. A tangent of (0.9, 0.1, 0.4) gives Y; ties go to X, then Y.
  const double t[3] = {std::fabs(d[1].GetX()), std::fabs(d[1].GetY()), std::fabs(d[1].GetZ())};
  if (t[0] <= t[1] && t[0] <= t[2])
    return QORMathVector(1.0, 0.0, 0.0);
  return t[1] <= t[2] ? QORMathVector(0.0, 1.0, 0.0) : QORMathVector(0.0, 0.0, 1.0);
}

// With s = |C'|, T = C' / s, T' = (C'' - T (T . C'')) / s; w = R - (R . T) T, E1 = w / |w|,
// w' = -(R . T') T - (R . T) T', E1' = (w' - E1 (E1 . w')) / |w|, E2 = T x E1,
// E2' = T' x E1 + T x E1'.
bool QORExchangeModelBlendSurface::Evaluate(double u, double v, int order, QORMathVector* d) const {
  // Order 1 is the limit: second derivatives of the frame would need the spine's third derivative.
  if (!IsValid() || !d || order < 0 || order > 1 || std::isnan(u) || std::isnan(v))
    return false;
  QORMathVector c[3];
  if (!_spine->Evaluate(v, 2, c))
    return false;
  const double s = c[1].Norm();
  if (!(s > kDegenerate))
    return false;
  const QORMathVector t = c[1] / s;
  const QORMathVector dt = (c[2] - t * (t * c[2])) / s;
  const QORMathVector r = Reference();
  const QORMathVector w = r - t * (r * t);
  const double wn = w.Norm();
  // A reference parallel to the tangent at this v leaves nothing after the projection, so the
  // circle would have no starting direction.
  if (!(wn > kDegenerate))
    return false;
  const QORMathVector e1 = w / wn, e2 = t ^ e1;
  const double cu = std::cos(u), su = std::sin(u);
  // With a spine along Z, reference X and radius 2, u = 0 lies at C + (2, 0, 0) and u = pi / 2 at
  // C + (0, 2, 0).
  d[0] = c[0] + e1 * (_radius * cu) + e2 * (_radius * su);
  if (order >= 1) {
    const QORMathVector dw = t * (-(r * dt)) - dt * (r * t);
    const QORMathVector de1 = (dw - e1 * (e1 * dw)) / wn;
    const QORMathVector de2 = (dt ^ e1) + (t ^ de1);
    d[1] = e1 * (-_radius * su) + e2 * (_radius * cu);
    d[2] = c[1] + de1 * (_radius * cu) + de2 * (_radius * su);
  }
  return true;
}

const IID& QORExchangeModelBlendSurface::TypedInterface() const {
  return IID_QORIExchangeBlendSurface;
}

void QORExchangeModelBlendSurface::NaturalRange(double low[2], double high[2]) const {
  // The base class fills both directions first, so v still has a range when the spine is absent or
  // cannot give one.
  QORExchangeModelSurface::NaturalRange(low, high);
  low[0] = 0.0;
  high[0] = QOR2PI;
  double start = 0.0, end = 0.0;
  if (_spine && _spine->GetRange(start, end)) {
    low[1] = start;
    high[1] = end;
  }
}

HRESULT QORExchangeModelBlendSurface::GetSupports(QORIExchangeSurface_var& first,
                                                  QORIExchangeSurface_var& second) {
  // Both supports are required; with one missing, neither output is assigned.
  if (!_first || !_second)
    return E_FAIL;
  first = QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_first.Ptr()));
  second = QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_second.Ptr()));
  return S_OK;
}

HRESULT QORExchangeModelBlendSurface::GetSpine(QORIExchangeCurve_var& spine) {
  if (!_spine)
    return E_FAIL;
  spine = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(_spine.Ptr()));
  return S_OK;
}

HRESULT QORExchangeModelBlendSurface::GetBlendParameters(double& radius, int& firstOrientation,
                                                         int& secondOrientation) {
  // A cliff edge (radius 0) is reported as it is, for the importers to refuse.
  if (!_spine)
    return E_FAIL;
  radius = _radius;
  firstOrientation = _orientation[0];
  secondOrientation = _orientation[1];
  return S_OK;
}
