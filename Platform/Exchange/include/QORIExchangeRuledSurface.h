// A ruled surface of the exchange: its two curves.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A surface ruled between two curves.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeRuledSurface : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeRuledSurface)

public:
  /// The first curve (answering QORIExchangeCurve), or null; writes flag: 1 when the second curve
  /// is to be reversed, else 0. face (may be null) limits the answer to that face where the surface
  /// depends on it.
  virtual QORBaseUnknown_var GetRuledSurfaceFirstCurve(short* flag, QORBaseUnknown_var face) = 0;
  /// The second curve, or null; writes a flag callers do not read.
  virtual QORBaseUnknown_var GetRuledSurfaceSecondCurve(short* flag, QORBaseUnknown_var face) = 0;
  /// Writes the reference direction (3 doubles); E_NOTIMPL where not offered.
  virtual HRESULT GetReferenceDirection(double* direction) = 0;
};

/// TIE of QORIExchangeRuledSurface for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeRuledSurface : public QORTieBase<QORIExchangeRuledSurface, Impl> {
  using Base = QORTieBase<QORIExchangeRuledSurface, Impl>;

public:
  explicit TIE_QORIExchangeRuledSurface(int tieKind) : Base(tieKind) {}

  QORBaseUnknown_var GetRuledSurfaceFirstCurve(short* flag, QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) { return impl.GetRuledSurfaceFirstCurve(flag, face); });
  }
  QORBaseUnknown_var GetRuledSurfaceSecondCurve(short* flag, QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) { return impl.GetRuledSurfaceSecondCurve(flag, face); });
  }
  HRESULT GetReferenceDirection(double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetReferenceDirection(direction); });
  }
};
