// An offset surface of the exchange model.
#pragma once

#include "QORExchangeModelSurface.h"
#include "QORVar.h"

/// A surface offset from a basis B by a distance d along the basis' unit normal N:
/// S(u, v) = B(u, v) + d N(u, v), same parameters and natural range as the basis. With
/// n = Bu x Bv, Nu = (nu - N (N . nu)) / |n|, nu = Buu x Bv + Bu x Buv (likewise for v). Only
/// point and first derivatives are offered (the second would need the basis' third). Answers
/// QORIExchangeSurface and QORIExchangeOffsetSurface.
class QORExchangeModelOffsetSurface : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelOffsetSurface)
public:
  QORExchangeModelOffsetSurface();
  ~QORExchangeModelOffsetSurface() override;

  /// false, unchanged, for a null basis, the surface itself or a distance that is not finite.
  bool SetOffset(QORExchangeModelSurface* basis, double distance);
  QORExchangeModelSurface* Basis() const { return _basis.Ptr(); }
  /// A direction on the offset side, as a file's offset indicator gives it (GetOffsetValue
  /// writes it); false, unchanged, for a NaN or infinite component.
  bool SetDirection(const QORMathVector& direction);

  /// Order 0 or 1 only; false also where the basis normal is degenerate.
  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _basis && _basis->IsValid(); }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// The basis surface; null without one. face is not needed.
  QORBaseUnknown_var GetBasisSurface(QORBaseUnknown_var face);
  /// Writes the offset distance and, when one was set and direction is not null, the direction
  /// on the offset side (else direction is left unwritten; it may be null): S_OK;
  /// E_INVALIDARG for a null offset, E_FAIL without basis.
  HRESULT GetOffsetValue(double* direction, double* offset, QORBaseUnknown_var face);
  /// E_NOTIMPL: no reference direction is kept.
  HRESULT GetReferenceDirection(double* direction);

private:
  QOR_var<QORExchangeModelSurface> _basis;
  double _distance = 0.0;
  bool _hasDirection = false;
  double _direction[3] = {0.0, 0.0, 0.0};
};
