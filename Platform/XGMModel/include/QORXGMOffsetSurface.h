// XGM offset surface: an XGM basis surface moved along its normal by a signed distance.
#pragma once

#include "QORXGMSurface.h"

/// Kind QORXGMKindOffsetSurface. Keeps the basis element (one reference) and the offset as the
/// exchange gives it. Its modeler surface is the procedural offset of the basis's own modeler
/// surface, on the basis's parameters and map.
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

  /// The procedural offset (QORGeoFactory::CreateProcOffsetSurface) by the offset of the basis's
  /// CreateSurface, with the basis's map to the modeler parameters. E_INVALIDARG for a null
  /// container; E_FAIL before SetOffsetData or when the container refuses the offset (the basis
  /// surface made for it is removed again); the basis's own failure code otherwise.
  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

private:
  QORXGMSurface_var _basis;
  double _offset = 0.0;
};

using QORXGMOffsetSurface_var = QOR_var<QORXGMOffsetSurface>;
