// A 3D curve given by a p-curve on its support surface.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelPCurve.h"
#include "QORVar.h"

/// The image of a p-curve p(t) = (u(t), v(t)) on its support S: C(t) = S(u(t), v(t)); range that
/// of the p-curve unless set. Answers QORIExchangeCurve and QORIExchangeCurveFromPCurve.
class QORExchangeModelCurveFromPCurve : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelCurveFromPCurve)
public:
  QORExchangeModelCurveFromPCurve();
  ~QORExchangeModelCurveFromPCurve() override;

  /// false, unchanged, for a null p-curve.
  bool SetPCurve(QORExchangeModelPCurve* pcurve);
  QORExchangeModelPCurve* PCurve() const { return _pcurve.Ptr(); }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  /// True with a valid p-curve on a valid support.
  bool IsValid() const override;
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Sets pcurve to the defining p-curve: S_OK; E_FAIL (untouched) without one.
  HRESULT GetPCurve(QORIExchangePCurve_var& pcurve);

private:
  QOR_var<QORExchangeModelPCurve> _pcurve;
};
