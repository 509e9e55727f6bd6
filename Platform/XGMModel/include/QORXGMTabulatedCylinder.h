// XGM tabulated cylinder: an XGM directrix curve swept along a direction.
#pragma once

#include "QORMathVector.h"
#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindTabulatedCylinder. Keeps the directrix element (one reference), the direction
/// and the length range along it as the exchange gives them.
/// CreateSurface makes the modeler tabulated cylinder of the directrix's own modeler curve over
/// the lengths kept, with the identity as map.
class QORXGMTabulatedCylinder : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMTabulatedCylinder)
public:
  QORXGMTabulatedCylinder();
  ~QORXGMTabulatedCylinder() override;
  /// QORXGMKindTabulatedCylinder.
  int GetType() const override;
  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

  /// Fills the surface: S_OK; E_INVALIDARG, nothing changed, for a null directrix, a NaN or
  /// infinite value, a zero direction or equal lengths.
  HRESULT SetData(QORXGMCurve* directrix, const QORMathVector& direction, double start, double end);
  /// The data of SetData, the directrix with a new reference: S_OK, or E_FAIL (arguments
  /// unchanged) before it.
  HRESULT GetData(QORXGMCurve_var& directrix, QORMathVector& direction, double& start,
                  double& end) const;

private:
  QORXGMCurve_var _directrix;
  QORMathVector _direction;
  double _range[2] = {0.0, 0.0};
};

using QORXGMTabulatedCylinder_var = QOR_var<QORXGMTabulatedCylinder>;
