// P-curve view of the exchange geometry model: a curve in the parameters of an XGM surface.
#pragma once

#include "QORMathTransformation2D.h"
#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

class QORSurface;

/// The view that the XGM p-curve kinds share (p-NURBS, p-line): a 2D curve in the exchange
/// (u, v) of a support XGM surface. CreateCurve makes the support's modeler surface in the
/// container (QORXGMSurface::CreateSurface) and the kind's modeler p-curve on it, carried into
/// the surface's modeler parameters: a modeler curve whose 3D points are those of the p-curve
/// on its support. Supports without a modeler surface answer E_NOTIMPL there.
class QORXGMPCurve : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMPCurve)
public:
  ~QORXGMPCurve() override;

  /// Gives the p-curve its support, holding one reference on it (in place of an earlier one):
  /// S_OK; E_INVALIDARG, nothing changed, for a null support.
  HRESULT SetSupportSurface(QORXGMSurface* support);
  /// The support (no reference added), or null.
  QORXGMSurface* GetSupportSurface() const { return _support.Ptr(); }

  /// The kind's p-curve on the support's modeler surface (see the class). E_FAIL also without a
  /// support; the support's own answer when it cannot make its surface (E_NOTIMPL for a kind
  /// without one), and then nothing is left in the container.
  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;

protected:
  QORXGMPCurve();
  /// Whether the kind's own data are filled.
  virtual bool IsFilled() const = 0;
  /// Makes the kind's modeler p-curve on support, whose modeler parameters are toModeler of the
  /// exchange parameters; S_OK with the curve, else a failure code and a null curve.
  virtual HRESULT CreatePCurve(QORGeoFactory* container, QORSurface* support,
                               const QORMathTransformation2D& toModeler, QORCurve*& curve) = 0;

private:
  QORXGMSurface_var _support;
};

using QORXGMPCurve_var = QOR_var<QORXGMPCurve>;
