// XGM curve on a surface: a 3D curve that the exchange defines as a p-curve on a surface.
#pragma once

#include "QORXGMCurve.h"
#include "QORXGMPCurve.h"

/// Kind QORXGMKindSPCurve. Filled with the XGM p-curve (which carries its support); CreateCurve
/// is that p-curve's CreateCurve.
class QORXGMSPCurve : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMSPCurve)
public:
  QORXGMSPCurve();
  ~QORXGMSPCurve() override;
  /// QORXGMKindSPCurve.
  int GetType() const override;

  /// Gives the curve its p-curve, holding one reference (in place of an earlier one): S_OK;
  /// E_INVALIDARG, nothing changed, for a null p-curve.
  HRESULT SetPCurve(QORXGMPCurve* pcurve);
  /// The p-curve (no reference added), or null.
  QORXGMPCurve* GetPCurve() const { return _pcurve.Ptr(); }

  /// The p-curve's CreateCurve; E_FAIL without a p-curve.
  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;

private:
  QORXGMPCurve_var _pcurve;
};

using QORXGMSPCurve_var = QOR_var<QORXGMSPCurve>;
