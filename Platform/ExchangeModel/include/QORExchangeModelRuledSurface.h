// A ruled surface of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

/// A surface ruled between two bounded curves C1 on [a1, b1] and C2 on [a2, b2]:
/// S(u, v) = (1 - v) C1(a1 + u (b1 - a1)) + v C2(s2(u)), s2(u) = a2 + u (b2 - a2), or
/// b2 - u (b2 - a2) when the second curve is reversed; natural range [0, 1] x [0, 1]. Answers
/// QORIExchangeSurface and QORIExchangeRuledSurface.
class QORExchangeModelRuledSurface : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelRuledSurface)
public:
  QORExchangeModelRuledSurface();
  ~QORExchangeModelRuledSurface() override;

  /// false, unchanged, for a null curve.
  bool SetRuled(QORExchangeModelCurve* first, QORExchangeModelCurve* second, bool secondReversed);

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  /// True with two valid, bounded curves.
  bool IsValid() const override;
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// The first curve; writes flag (when not null) 1 when the second curve is reversed, else 0.
  /// face is not needed.
  QORBaseUnknown_var GetRuledSurfaceFirstCurve(short* flag, QORBaseUnknown_var face);
  /// The second curve; writes flag (when not null) 0.
  QORBaseUnknown_var GetRuledSurfaceSecondCurve(short* flag, QORBaseUnknown_var face);
  /// E_NOTIMPL: no reference direction is kept.
  HRESULT GetReferenceDirection(double* direction);

private:
  QOR_var<QORExchangeModelCurve> _curves[2];
  bool _reversed = false;
};
