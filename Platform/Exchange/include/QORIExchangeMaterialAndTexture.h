// The material and texture of an element; its seventh operation is the transparency.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// Material and texture of an element. Only the seventh operation, the transparency, is read by
/// importers; slots 1 to 6 are kept so that it stays seventh and answer E_NOTIMPL where not
/// offered.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeMaterialAndTexture : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeMaterialAndTexture)

public:
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT MaterialReserved1() = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT MaterialReserved2() = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT MaterialReserved3() = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT MaterialReserved4() = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT MaterialReserved5() = 0;
  /// Kept slot; E_NOTIMPL where not offered.
  virtual HRESULT MaterialReserved6() = 0;
  /// Writes the transparency in [0, 1] (opacity is 1 - transparency); S_OK, or a failure code with
  /// transparency untouched.
  virtual HRESULT GetTransparency(float& transparency) = 0;
};

/// TIE of QORIExchangeMaterialAndTexture for implementation class Impl: each operation forwarded as
/// is.
template <class Impl>
class TIE_QORIExchangeMaterialAndTexture : public QORTieBase<QORIExchangeMaterialAndTexture, Impl> {
  using Base = QORTieBase<QORIExchangeMaterialAndTexture, Impl>;

public:
  explicit TIE_QORIExchangeMaterialAndTexture(int tieKind) : Base(tieKind) {}

  HRESULT MaterialReserved1() override {
    return this->Forward([](Impl& impl) { return impl.MaterialReserved1(); });
  }
  HRESULT MaterialReserved2() override {
    return this->Forward([](Impl& impl) { return impl.MaterialReserved2(); });
  }
  HRESULT MaterialReserved3() override {
    return this->Forward([](Impl& impl) { return impl.MaterialReserved3(); });
  }
  HRESULT MaterialReserved4() override {
    return this->Forward([](Impl& impl) { return impl.MaterialReserved4(); });
  }
  HRESULT MaterialReserved5() override {
    return this->Forward([](Impl& impl) { return impl.MaterialReserved5(); });
  }
  HRESULT MaterialReserved6() override {
    return this->Forward([](Impl& impl) { return impl.MaterialReserved6(); });
  }
  HRESULT GetTransparency(float& transparency) override {
    return this->Forward([&](Impl& impl) { return impl.GetTransparency(transparency); });
  }
};
