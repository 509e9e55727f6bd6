// A face of the exchange: its loops, support surface, parametric sense and area.
#pragma once

#include "QORExchangeForward.h"
#include "QORIExchangeSurface.h"
#include "QORTie.h"

/// A bounded face on a support surface.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeFace : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeFace)

public:
  /// A new list of the face's loops (the caller owns the list and deletes it); null only when it
  /// cannot be made.
  virtual QORListValQORIExchangeLoop_var* EnumLoops() = 0;
  /// The support surface; may be null.
  virtual QORIExchangeSurface_var GetSurface() = 0;
  /// 1 when the face's sense is reversed with respect to its surface's, else 0.
  virtual int IsParamReversed() = 0;
  /// Writes the face's area (-1.0 when it cannot be computed); S_OK.
  virtual HRESULT GetGeometricProperties(double& area) = 0;
};

/// TIE of QORIExchangeFace for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeFace : public QORTieBase<QORIExchangeFace, Impl> {
  using Base = QORTieBase<QORIExchangeFace, Impl>;

public:
  explicit TIE_QORIExchangeFace(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeLoop_var* EnumLoops() override {
    return this->Forward([](Impl& impl) { return impl.EnumLoops(); });
  }
  QORIExchangeSurface_var GetSurface() override {
    return this->Forward([](Impl& impl) { return impl.GetSurface(); });
  }
  int IsParamReversed() override {
    return this->Forward([](Impl& impl) { return impl.IsParamReversed(); });
  }
  HRESULT GetGeometricProperties(double& area) override {
    return this->Forward([&](Impl& impl) { return impl.GetGeometricProperties(area); });
  }
};
