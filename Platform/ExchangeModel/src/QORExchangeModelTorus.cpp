// A torus of the exchange model.
#include "QORExchangeModelTorus.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelRevolvedSurface.h"
#include "QORIExchangeBSplineCurve.h"
#include "QORMathConstants.h"

#include <cmath>
#include <new>
#include <vector>

// Describes a torus by a frame, a major radius and a minor radius, with u the angle about the
// frame's z axis and v the angle round the tube. SetTorus must succeed before the queries give
// data. A major radius of zero or below is accepted, which is why NormalAt and GetDegeneracy treat
// the sign and size of that radius specially.
QOR_IMPLEMENT_CLASS(QORExchangeModelTorus, QORClassPlain, QORExchangeModelSurface, QORNullLateType,
                    "ExchangeModel")

bool QORExchangeModelTorus::SetTorus(const QORMathPoint& centre, const QORMathVector& axis,
                                     const QORMathVector& reference, double majorRadius,
                                     double minorRadius) {
  if (!std::isfinite(majorRadius) || !(minorRadius > 0.0) ||
      !std::isfinite(minorRadius))
    return false;
  // Building the frame in a local keeps the stored torus unchanged when the axis or reference is
  // refused.
  QORExchangeModelFrame frame;
  if (!frame.Set(centre, axis, reference))
    return false;
  _frame = frame;
  _major = majorRadius;
  _minor = minorRadius;
  return true;
}

bool QORExchangeModelTorus::Evaluate(double u, double v, int order, QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || std::isnan(u) || std::isnan(v))
    return false;
  QORExchangeModelRevolvedSurface::EvaluateTorus(_frame, _major, _minor, u, v, order, d);
  return true;
}

bool QORExchangeModelTorus::NormalAt(double u, double v, QORMathVector& normal) const {
  if (_major >= 0.0)
    return QORExchangeModelSurface::NormalAt(u, v, normal);
  if (!IsValid() || std::isnan(u) || std::isnan(v))
    return false;
  // The tube's own outward direction: the parametrisation of a negative R runs against it.
  const QORMathVector radial = _frame.x * std::cos(u) + _frame.y * std::sin(u);
  // Unit length follows from the frame's perpendicular unit axes. With R = -3, r = 1 and u = v =
  // 0, the tube centre lies at -3 on x and the surface point at -2, so outward is +x.
  normal = radial * std::cos(v) + _frame.z * std::sin(v);
  return true;
}

const IID& QORExchangeModelTorus::TypedInterface() const { return IID_QORIExchangeTorus; }

void QORExchangeModelTorus::NaturalRange(double low[2], double high[2]) const {
  low[0] = low[1] = 0.0;
  high[0] = high[1] = QOR2PI;
}

HRESULT QORExchangeModelTorus::GetTorusData(double* centre, double* axis, double* majorRadius,
                                            double* minorRadius, QORBaseUnknown_var) {
  if (!centre || !axis || !majorRadius || !minorRadius)
    return E_INVALIDARG;
  if (!IsValid())
    return E_FAIL;
  _frame.origin.GetCoord(centre);
  _frame.z.GetCoord(axis);
  *majorRadius = _major;
  *minorRadius = _minor;
  return S_OK;
}

HRESULT QORExchangeModelTorus::IsAxisDirect(int* direct) {
  if (!direct)
    return E_INVALIDARG;
  *direct = 1;
  return S_OK;
}

HRESULT QORExchangeModelTorus::GetReferenceDirection(double* direction) {
  if (!direction)
    return E_INVALIDARG;
  if (!IsValid() || (GetWithheld() & QORExchangeModelWithholdReference))
    return E_FAIL;
  _frame.x.GetCoord(direction);
  return S_OK;
}

HRESULT QORExchangeModelTorus::GetDegeneracy() {
  // A ring torus, where |R| exceeds r, has no degeneracy and yields E_FAIL; R equal to r counts as
  // degenerate. S_FALSE also passes SUCCEEDED, so callers must compare with S_OK to recognise the
  // outer part.
  if (!IsValid() || std::fabs(_major) > _minor)
    return E_FAIL;
  return _outer ? S_OK : S_FALSE;
}

HRESULT QORExchangeModelTorus::GetIsoCurve(QORIExchangeBSplineCurve_var& curve) {
  if (!IsValid())
    return E_FAIL;
  // The full circle as nine poles on its circumscribed square, corner weights 1 / sqrt(2).
  const QORMathVector c = _frame.At(_major, 0.0, 0.0);
  const QORMathVector e1 = _frame.x * _minor, e2 = _frame.z * _minor;
  const double corners[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  std::vector<QORMathPoint> poles;
  std::vector<double> weights;
  for (const auto& k : corners) {
    const QORMathVector p = c + e1 * k[0] + e2 * k[1];
    poles.emplace_back(p.GetX(), p.GetY(), p.GetZ());
    // Both factors are nonzero just at the square's corners. In the first quarter's middle this
    // weight gives x = (0.25 + 0.3536) / (0.5 + 0.3536) = 0.7071, which lies on the unit circle.
    weights.push_back(k[0] != 0.0 && k[1] != 0.0 ? std::sqrt(0.5) : 1.0);
  }
  // Nine poles of degree 2 need 9 + 2 + 1 = 12 knots. The doubled inner knots separate the four
  // quarter arcs, and scaling by a full turn makes each span pi/2.
  std::vector<double> knots = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  for (double& k : knots)
    k *= QOR2PI;
  auto* meridian = new (std::nothrow) QORExchangeModelBSplineCurve;
  if (!meridian)
    return E_OUTOFMEMORY;
  if (!meridian->SetBSpline(2, poles, knots, weights)) {
    meridian->Release();
    return E_FAIL;
  }
  QORIExchangeBSplineCurve_var answer(static_cast<QORBaseUnknown*>(meridian));
  // The handle holds its own reference by now, so the one from creation is dropped. If the handle
  // came out null, this release also disposes of the curve.
  meridian->Release();
  if (!answer)
    return E_FAIL;
  curve = answer;
  return S_OK;
}
