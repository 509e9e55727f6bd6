// XGM offset surface: an XGM basis surface moved along its normal by a signed distance.
#pragma once

#include "QORXGMSurface.h"

/// Kind QORXGMKindOffsetSurface. Keeps the basis element (one reference) and the offset as the
/// exchange gives it. It makes no modeler surface (CreateSurface answers E_NOTIMPL).
class QORXGMOffsetSurface : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMOffsetSurface)
public:
  QORXGMOffsetSurface();
  ~QORXGMOffsetSurface() override;
  /// QORXGMKindOffsetSurface.
  int GetType() const override;

  /// Fills the offset: S_OK; E_INVALIDARG, nothing changed, for a null basis or a NaN or
  /// infinite offset.
  HRESULT SetOffsetData(QORXGMSurface* basis, double offset);
  /// The basis with a new reference and the offset: S_OK, or E_FAIL (arguments unchanged)
  /// before SetOffsetData.
  HRESULT GetOffsetData(QORXGMSurface_var& basis, double& offset) const;

private:
  QORXGMSurface_var _basis;
  double _offset = 0.0;
};

using QORXGMOffsetSurface_var = QOR_var<QORXGMOffsetSurface>;
