// An offset surface of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A surface offset from a basis surface.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeOffsetSurface : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeOffsetSurface)

public:
  /// The basis surface (answering QORIExchangeSurface); null when there is none. face (may be null)
  /// limits the answer to that face where the surface depends on it.
  virtual QORBaseUnknown_var GetBasisSurface(QORBaseUnknown_var face) = 0;
  /// Writes the offset distance; direction (3 doubles) may be left unwritten. S_OK, or a failure
  /// code.
  virtual HRESULT GetOffsetValue(double* direction, double* offset, QORBaseUnknown_var face) = 0;
  /// Writes the reference direction (3 doubles); E_NOTIMPL where not offered.
  virtual HRESULT GetReferenceDirection(double* direction) = 0;
};

/// TIE of QORIExchangeOffsetSurface for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeOffsetSurface : public QORTieBase<QORIExchangeOffsetSurface, Impl> {
  using Base = QORTieBase<QORIExchangeOffsetSurface, Impl>;

public:
  explicit TIE_QORIExchangeOffsetSurface(int tieKind) : Base(tieKind) {}

  QORBaseUnknown_var GetBasisSurface(QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) { return impl.GetBasisSurface(face); });
  }
  HRESULT GetOffsetValue(double* direction, double* offset, QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) { return impl.GetOffsetValue(direction, offset, face); });
  }
  HRESULT GetReferenceDirection(double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetReferenceDirection(direction); });
  }
};
