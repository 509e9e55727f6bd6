// Further graphic properties of an element: transparency, behaviour, edge colour, 64-bit id.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// Graphic properties beyond QORIExchangeProperty.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeExtendedGraphicProperty : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeExtendedGraphicProperty)

public:
  /// Writes the opacity in [0, 1]: S_OK when set, else 1.0 and S_FALSE.
  virtual HRESULT GetTransparency(double& opacity) = 0;
  /// Writes the three behaviour attributes (-1 each when not kept); E_NOTIMPL where not kept.
  virtual HRESULT GetBehaviorAttributes(int& first, int& second, int& third) = 0;
  /// Writes the edge colour channels in [0, 1]; E_NOTIMPL where not kept.
  virtual HRESULT GetEdgeColor(double* red, double* green, double* blue) = 0;
  /// Writes the 64-bit identifier; E_NOTIMPL where not kept.
  virtual HRESULT GetId64(QORINT64* id) = 0;
};

/// TIE of QORIExchangeExtendedGraphicProperty for implementation class Impl: each operation
/// forwarded as is.
template <class Impl>
class TIE_QORIExchangeExtendedGraphicProperty
    : public QORTieBase<QORIExchangeExtendedGraphicProperty, Impl> {
  using Base = QORTieBase<QORIExchangeExtendedGraphicProperty, Impl>;

public:
  explicit TIE_QORIExchangeExtendedGraphicProperty(int tieKind) : Base(tieKind) {}

  HRESULT GetTransparency(double& opacity) override {
    return this->Forward([&](Impl& impl) { return impl.GetTransparency(opacity); });
  }
  HRESULT GetBehaviorAttributes(int& first, int& second, int& third) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetBehaviorAttributes(first, second, third); });
  }
  HRESULT GetEdgeColor(double* red, double* green, double* blue) override {
    return this->Forward([&](Impl& impl) { return impl.GetEdgeColor(red, green, blue); });
  }
  HRESULT GetId64(QORINT64* id) override {
    return this->Forward([&](Impl& impl) { return impl.GetId64(id); });
  }
};
