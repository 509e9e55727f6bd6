// A tabulated cylinder of the exchange model.
#include "QORExchangeModelTabulatedCylinder.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelNumerics.h"
#include "QORIExchangeCurve.h"

#include <cmath>

// Slides a directrix curve along a fixed direction: u runs along the curve and v is the distance
// moved. SetTabulatedCylinder must succeed first, as it stores the curve, the unit direction and
// the v limits. Evaluate, NaturalRange and the data getter all work from these, and the getter
// returns E_FAIL while there is no directrix.
QOR_IMPLEMENT_CLASS(QORExchangeModelTabulatedCylinder, QORClassPlain, QORExchangeModelSurface,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelTabulatedCylinder::QORExchangeModelTabulatedCylinder() = default;
QORExchangeModelTabulatedCylinder::~QORExchangeModelTabulatedCylinder() = default;

bool QORExchangeModelTabulatedCylinder::SetTabulatedCylinder(QORExchangeModelCurve* directrix,
                                                             const QORMathVector& direction,
                                                             double begin, double end) {
  QORMathVector d = direction;
  // Nothing is stored until the whole test passes, so a refused call keeps the former definition.
  // Negating begin < end also turns away an empty interval.
  if (!directrix || !QORExchangeModelNumerics::IsFinite(d) || !d.Normalize() ||
      !std::isfinite(begin) || !std::isfinite(end) || !(begin < end))
    return false;
  _directrix = directrix;
  // The unit direction makes v and both limits true lengths. Given (0,0,5), the stored direction
  // is (0,0,1), so a directrix point (1,0,0) at v = 2 goes to (1,0,2), not (1,0,10).
  _direction = d;
  _limits[0] = begin;
  _limits[1] = end;
  return true;
}

bool QORExchangeModelTabulatedCylinder::Evaluate(double u, double v, int order,
                                                 QORMathVector* d) const {
  if (!IsValid() || !d || order < 0 || order > 2 || !std::isfinite(v))
    return false;
  QORMathVector c[3];
  if (!_directrix->Evaluate(u, order, c))
    return false;
  d[0] = c[0] + _direction * v;
  if (order >= 1) {
    d[1] = c[1];
    d[2] = _direction;
  }
  if (order >= 2) {
    d[3] = c[2];
    // The surface is linear in v with a constant direction, so the mixed and second v derivatives
    // vanish.
    d[4] = d[5] = QORMathVector();
  }
  return true;
}

const IID& QORExchangeModelTabulatedCylinder::TypedInterface() const {
  return IID_QORIExchangeTabulatedCylinder;
}

void QORExchangeModelTabulatedCylinder::NaturalRange(double low[2], double high[2]) const {
  QORExchangeModelSurface::NaturalRange(low, high);
  double start = 0.0, end = 0.0;
  // Without a directrix range the u limits from the base class stay in place.
  if (_directrix && _directrix->GetRange(start, end)) {
    low[0] = start;
    high[0] = end;
  }
  low[1] = _limits[0];
  high[1] = _limits[1];
}

HRESULT QORExchangeModelTabulatedCylinder::GetTabulatedCylinderDataGeom(
    double* direction, double* begin, double* end, QORIExchangeCurve_var& directrix) {
  if (!direction || !begin || !end)
    return E_INVALIDARG;
  _context.Consume();
  if (!_directrix)
    return E_FAIL;
  _direction.GetCoord(direction);
  *begin = _limits[0];
  *end = _limits[1];
  directrix = QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(_directrix.Ptr()));
  return S_OK;
}

HRESULT QORExchangeModelTabulatedCylinder::SetFaceContext(QORBaseUnknown_var face,
                                                          unsigned short mode) {
  _context.Set(face, mode);
  return S_OK;
}

HRESULT QORExchangeModelTabulatedCylinder::GetReferenceDirection(double*) { return E_NOTIMPL; }
