// An offset surface of the exchange model.
#include "QORExchangeModelOffsetSurface.h"

#include "QORExchangeInterfaceIds.h"

#include <cmath>

// Computes a surface lying at a signed distance along the unit normal of a basis surface, over the
// same parameters. SetOffset stores the basis and the distance; Evaluate then asks the basis for
// one derivative order more than it returns, because the normal itself is built from first
// derivatives. The direction given to SetDirection plays no part in evaluation: it is kept solely
// for GetOffsetValue to report.
QOR_IMPLEMENT_CLASS(QORExchangeModelOffsetSurface, QORClassPlain, QORExchangeModelSurface,
                    QORNullLateType, "ExchangeModel")

namespace {
// An absolute bound on |Bu x Bv|: perpendicular tangents of lengths 1e-3 and 1e-12 fall below it,
// although neither is zero.
constexpr double kDegenerate = 1.0e-14;
} // namespace

QORExchangeModelOffsetSurface::QORExchangeModelOffsetSurface() = default;
QORExchangeModelOffsetSurface::~QORExchangeModelOffsetSurface() = default;

bool QORExchangeModelOffsetSurface::SetOffset(QORExchangeModelSurface* basis, double distance) {
  // Zero and negative distances are accepted; a negative one offsets against the normal. A refused
  // call leaves the former basis and distance in place.
  if (!basis || !std::isfinite(distance))
    return false;
  // A basis that is, or is an offset of, this surface would make every evaluation recurse without
  // end; the chain below a basis is itself free of cycles, since each link was checked so.
  for (const QORExchangeModelSurface* link = basis; link;) {
    if (link == this)
      return false;
    const auto* offset = dynamic_cast<const QORExchangeModelOffsetSurface*>(link);
    link = offset ? offset->Basis() : nullptr;
  }
  _basis = basis;
  _distance = distance;
  return true;
}

bool QORExchangeModelOffsetSurface::Evaluate(double u, double v, int order,
                                             QORMathVector* d) const {
  // Order 2 is refused because it would need third derivatives of the basis. For the same reason
  // an offset of an offset yields points but no derivatives: its order 1 asks the inner offset for
  // order 2.
  if (!IsValid() || !d || order < 0 || order > 1)
    return false;
  // Layout: point, Bu, Bv, Buu, Buv, Bvv. A call of order 0 uses the first three.
  QORMathVector b[6];
  if (!_basis->Evaluate(u, v, order == 0 ? 1 : 2, b))
    return false;
  const QORMathVector n = b[1] ^ b[2];
  const double norm = n.Norm();
  // Written as a negated comparison so that a NaN norm is refused as well.
  if (!(norm > kDegenerate))
    return false;
  const QORMathVector unit = n / norm;
  d[0] = b[0] + unit * _distance;
  if (order >= 1) {
    // Product rule on Bu x Bv: its u derivative is Buu x Bv + Bu x Buv, and likewise for v.
    const QORMathVector nu = (b[3] ^ b[2]) + (b[1] ^ b[4]);
    const QORMathVector nv = (b[4] ^ b[2]) + (b[1] ^ b[5]);
    // The derivative of a unit vector has no part along that vector, so this part is removed
    // before dividing by the norm. On a cylinder of radius 2 with an outward normal and distance
    // 1, Bu has length 2, nu has length 2 and norm is 2, so d[1] gets length 2 + 2 * 1/2 = 3, the
    // radius of the offset cylinder.
    d[1] = b[1] + (nu - unit * (unit * nu)) * (_distance / norm);
    d[2] = b[2] + (nv - unit * (unit * nv)) * (_distance / norm);
  }
  return true;
}

const IID& QORExchangeModelOffsetSurface::TypedInterface() const {
  return IID_QORIExchangeOffsetSurface;
}

void QORExchangeModelOffsetSurface::NaturalRange(double low[2], double high[2]) const {
  // The offset shares the parameters of its basis, so the basis range applies unchanged; the
  // default of the base class serves while no basis is set.
  if (_basis) {
    _basis->GetRange(low, high);
    return;
  }
  QORExchangeModelSurface::NaturalRange(low, high);
}

QORBaseUnknown_var QORExchangeModelOffsetSurface::GetBasisSurface(QORBaseUnknown_var) {
  return QORBaseUnknown_var(static_cast<QORBaseUnknown*>(_basis.Ptr()));
}

// Stores the components as given, without normalizing them.
bool QORExchangeModelOffsetSurface::SetDirection(const QORMathVector& direction) {
  if (!std::isfinite(direction.GetX()) || !std::isfinite(direction.GetY()) ||
      !std::isfinite(direction.GetZ()))
    return false;
  _direction[0] = direction.GetX();
  _direction[1] = direction.GetY();
  _direction[2] = direction.GetZ();
  _hasDirection = true;
  return true;
}

HRESULT QORExchangeModelOffsetSurface::GetOffsetValue(double* direction, double* offset,
                                                      QORBaseUnknown_var) {
  if (!offset)
    return E_INVALIDARG;
  if (!_basis)
    return E_FAIL;
  *offset = _distance;
  // The caller's direction stays untouched when none was set, and the call still returns S_OK, so
  // a caller that must tell the two cases apart has to preset the array.
  if (_hasDirection && direction)
    for (int i = 0; i < 3; ++i)
      direction[i] = _direction[i];
  return S_OK;
}

HRESULT QORExchangeModelOffsetSurface::GetReferenceDirection(double*) { return E_NOTIMPL; }
