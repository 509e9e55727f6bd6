// P-curve view of the exchange geometry model: a curve in the parameters of an XGM surface.
#pragma once

#include "QORMathTransformation2D.h"
#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

class QORSurface;

/// The view that the XGM p-curve kinds share (p-NURBS, p-line): a 2D curve in the exchange
/// (u, v) of a support XGM surface. CreateCurve gives one modeler 3D curve, the p-curve's trace
/// in space: it makes the support's modeler surface in the container
/// (QORXGMSurface::CreateSurface) and the kind's modeler p-curve on it, carried into the
/// surface's modeler parameters, then the 3D curve of that p-curve, and removes the temporary
/// support and p-curve from the container again. On a plane the trace is exact: the p-curve's
/// (u, v) B-spline (exact for p-lines and p-NURBS) with its poles carried through the plane's
/// affine map. On any other support it is the NURBS the free-form conversion fits to the trace
/// within the container's resolution. Supports without a modeler surface answer E_NOTIMPL there.
class QORXGMPCurve : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMPCurve)
public:
  ~QORXGMPCurve() override;

  /// Gives the p-curve its support, holding one reference on it (in place of an earlier one):
  /// S_OK; E_INVALIDARG, nothing changed, for a null support.
  HRESULT SetSupportSurface(QORXGMSurface* support);
  /// The support (no reference added), or null.
  QORXGMSurface* GetSupportSurface() const { return _support.Ptr(); }

  /// The p-curve's trace in space, a modeler 3D curve of container (see the class). E_FAIL also
  /// without a support or when no trace within the resolution comes out; the support's own answer
  /// when it cannot make its surface (E_NOTIMPL for a kind without one). Only the 3D curve is
  /// left in the container.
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
  /// The 3D trace of pcurve on support (see the class), made in container; null when none.
  static QORCurve* TraceInSpace(QORGeoFactory* container, QORSurface* support, QORCurve* pcurve);

  QORXGMSurface_var _support;
};

using QORXGMPCurve_var = QOR_var<QORXGMPCurve>;
