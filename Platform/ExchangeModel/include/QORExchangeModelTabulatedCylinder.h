// A tabulated cylinder of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelFaceContext.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

/// A directrix curve C swept along a unit direction D: S(u, v) = C(u) + v D, u the directrix's
/// parameter, v the distance along D. Natural range u the directrix's range, v in [begin, end].
/// Answers QORIExchangeSurface and QORIExchangeTabulatedCylinder.
class QORExchangeModelTabulatedCylinder : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelTabulatedCylinder)
public:
  QORExchangeModelTabulatedCylinder();
  ~QORExchangeModelTabulatedCylinder() override;

  /// false, unchanged, for a null directrix, a null or non-finite direction or limits that are
  /// not finite with begin < end.
  bool SetTabulatedCylinder(QORExchangeModelCurve* directrix, const QORMathVector& direction,
                            double begin, double end);
  /// True while a SetFaceContext waits for the next data request.
  bool HasFaceContext() const { return _context.IsSet(); }

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _directrix && _directrix->IsValid(); }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// Writes the direction and the limits along it and sets directrix: S_OK; E_INVALIDARG for
  /// null outputs, E_FAIL without definition. Consumes the face context.
  HRESULT GetTabulatedCylinderDataGeom(double* direction, double* begin, double* end,
                                       QORIExchangeCurve_var& directrix);
  /// Records face and mode for the next data request, once; S_OK.
  HRESULT SetFaceContext(QORBaseUnknown_var face, unsigned short mode);
  /// E_NOTIMPL: no reference direction is kept.
  HRESULT GetReferenceDirection(double* direction);

private:
  QOR_var<QORExchangeModelCurve> _directrix;
  QORMathVector _direction{0.0, 0.0, 1.0};
  double _limits[2] = {0.0, 1.0};
  QORExchangeModelFaceContext _context;
};
