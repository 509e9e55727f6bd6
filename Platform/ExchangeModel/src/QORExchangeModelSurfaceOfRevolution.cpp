// A surface of revolution of the exchange model.
#include "QORExchangeModelSurfaceOfRevolution.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelNumerics.h"
#include "QORIExchangeCurve.h"

#include <cmath>
#include <cstdlib>

// Sweeps a profile curve about an axis and reports the result as a surface with parameters u along
// the profile and v as the turning angle. SetRevolution has to succeed first, since it stores the
// profile, the axis and the angle limits that the other methods read. Evaluate asks the profile
// for its point and derivatives and rotates them, while NaturalRange joins the profile's range to
// the angles. The data getters return E_FAIL while there is no profile.
QOR_IMPLEMENT_CLASS(QORExchangeModelSurfaceOfRevolution, QORClassPlain, QORExchangeModelSurface,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelSurfaceOfRevolution::QORExchangeModelSurfaceOfRevolution() = default;
QORExchangeModelSurfaceOfRevolution::~QORExchangeModelSurfaceOfRevolution() = default;

bool QORExchangeModelSurfaceOfRevolution::SetRevolution(QORExchangeModelCurve* profile,
                                                        const QORMathPoint& axisOrigin,
                                                        const QORMathVector& axisDirection,
                                                        double startAngle, double endAngle) {
  const QORMathVector o(axisOrigin.GetX(), axisOrigin.GetY(), axisOrigin.GetZ());
  QORMathVector d = axisDirection;
  // The members are written after the last of these tests, so a refused call leaves an earlier
  // definition intact. Normalising d here matters because the rotation formulas in Evaluate hold
  // for a unit axis. Equal angles are refused along with reversed ones.
  if (!profile || !QORExchangeModelNumerics::IsFinite(o) ||
      !QORExchangeModelNumerics::IsFinite(d) || !d.Normalize() || !std::isfinite(startAngle) ||
      !std::isfinite(endAngle) || !(startAngle < endAngle))
    return false;
  _profile = profile;
  _origin = axisOrigin;
  _direction = d;
  _angles[0] = startAngle;
  _angles[1] = endAngle;
  return true;
}

// Rot(v) w and its first two derivatives in v, applied to the profile's point at u and its
// derivatives.
bool QORExchangeModelSurfaceOfRevolution::Evaluate(double u, double v, int order,
                                                   QORMathVector* d) const {
  // The caller's array needs 1, 3 or 6 entries for order 0, 1 or 2, filled as S, Su, Sv, Suu, Suv,
  // Svv. The angle v is not clamped to the stored limits.
  if (!IsValid() || !d || order < 0 || order > 2 || !std::isfinite(v))
    return false;
  QORMathVector c[3];
  if (!_profile->Evaluate(u, order, c))
    return false;
  const QORMathVector a(_origin.GetX(), _origin.GetY(), _origin.GetZ());
  const QORMathVector& k = _direction;
  const double cv = std::cos(v), sv = std::sin(v);
  // Rodrigues' rotation about the unit axis k. With k = (0,0,1), w = (2,0,5) and v = pi/2 the
  // terms are 0, (0,2,0) and (0,0,5), giving (0,2,5): the height along the axis is kept and the
  // radius turns.
  auto rot = [&](const QORMathVector& w) {
    return w * cv + (k ^ w) * sv + k * ((k * w) * (1.0 - cv));
  };
  auto rotV = [&](const QORMathVector& w) { return w * (-sv) + (k ^ w) * cv + k * ((k * w) * sv); };
  auto rotVV = [&](const QORMathVector& w) {
    return w * (-cv) + (k ^ w) * (-sv) + k * ((k * w) * cv);
  };
  // Rotation is about a line through a, so the point is taken relative to a and shifted back
  // afterwards. The profile's derivatives are differences of points and need no such shift.
  const QORMathVector w = c[0] - a;
  d[0] = a + rot(w);
  if (order >= 1) {
    d[1] = rot(c[1]);
    d[2] = rotV(w);
  }
  if (order >= 2) {
    d[3] = rot(c[2]);
    d[4] = rotV(c[1]);
    d[5] = rotVV(w);
  }
  return true;
}

const IID& QORExchangeModelSurfaceOfRevolution::TypedInterface() const {
  return IID_QORIExchangeSurfaceOfRevolution;
}

void QORExchangeModelSurfaceOfRevolution::NaturalRange(double low[2], double high[2]) const {
  // The base call fills both directions first, so the u limits it gives remain when the profile
  // reports no range.
  QORExchangeModelSurface::NaturalRange(low, high);
  low[1] = _angles[0];
  high[1] = _angles[1];
  double start = 0.0, end = 0.0;
  if (_profile && _profile->GetRange(start, end)) {
    low[0] = start;
    high[0] = end;
  }
}

HRESULT QORExchangeModelSurfaceOfRevolution::GetSurfaceOfRevolutionDataGeom(
    double* axisDirection, double* axisOrigin, double* startAngle, double* endAngle,
    QORIExchangeCurve_var& profile) {
  if (!axisDirection || !axisOrigin || !startAngle || !endAngle)
    return E_INVALIDARG;
  // A null argument returns before the context is consumed, but a missing profile is detected
  // after it.
  _context.Consume();
  if (!_profile)
    return E_FAIL;
  _direction.GetCoord(axisDirection);
  _origin.GetCoord(axisOrigin);
  *startAngle = _angles[0];
  *endAngle = _angles[1];
  profile = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(_profile.Ptr()));
  return S_OK;
}

HRESULT QORExchangeModelSurfaceOfRevolution::SetFaceContext(QORBaseUnknown_var face,
                                                            unsigned short mode) {
  _context.Set(face, mode);
  return S_OK;
}

HRESULT QORExchangeModelSurfaceOfRevolution::GetReferenceDirection(double*) { return E_NOTIMPL; }

HRESULT QORExchangeModelSurfaceOfRevolution::GetGeneratrixCurveLimits(int mode, double*& startPoint,
                                                                      double*& endPoint,
                                                                      double& low, double& high,
                                                                      short& unbounded) {
  if (mode != 1)
    return E_INVALIDARG;
  if (!_profile)
    return E_FAIL;
  double start = 0.0, end = 0.0;
  // A profile without a range is still a success: the points are null and low and high stay
  // unwritten, so callers must test unbounded first.
  if (!_profile->GetRange(start, end)) {
    startPoint = endPoint = nullptr;
    unbounded = 1;
    return S_OK;
  }
  QORMathPoint a, b;
  if (!_profile->PointAt(start, a) || !_profile->PointAt(end, b))
    return E_FAIL;
  // Both buffers pass to the caller, who must release them with free because they come from
  // malloc.
  auto* first = static_cast<double*>(std::malloc(3 * sizeof(double)));
  auto* second = static_cast<double*>(std::malloc(3 * sizeof(double)));
  if (!first || !second) {
    std::free(first);
    std::free(second);
    return E_OUTOFMEMORY;
  }
  a.GetCoord(first);
  b.GetCoord(second);
  startPoint = first;
  endPoint = second;
  low = start;
  high = end;
  unbounded = 0;
  return S_OK;
}
