// An offset curve of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORVar.h"

/// A curve offset from a basis curve B by a distance d, in the plane normal to a unit direction
/// V: C(t) = B(t) + d N(t) with N = (B'(t) x V) / |B'(t) x V|; range that of the basis unless set.
/// The second derivative is a central difference of the exact first one (it would need B''').
/// Answers QORIExchangeCurve and QORIExchangeOffsetCurve.
class QORExchangeModelOffsetCurve : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelOffsetCurve)
public:
  QORExchangeModelOffsetCurve();
  ~QORExchangeModelOffsetCurve() override;

  /// false, unchanged, for a null basis, the offset itself, a distance that is not finite or a
  /// null direction.
  bool SetOffset(QORExchangeModelCurve* basis, double distance, const QORMathVector& direction);
  QORExchangeModelCurve* Basis() const { return _basis.Ptr(); }

  /// false also where B' is parallel to V (the offset direction is undefined there).
  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _basis && _basis->IsValid(); }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Sets basis and writes the distance, the direction as the exchange interface carries it
  /// (W = -V, so that the offset runs along unit(W x B')) and the range (2 doubles): S_OK;
  /// E_INVALIDARG for null arrays, E_FAIL (nothing written) without definition or range.
  HRESULT GetOffsetCurveData(QORIExchangeCurve_var& basis, double& distance, double* direction,
                             double* limits);

private:
  bool EvaluateFirst(double t, QORMathVector* d) const;

  QOR_var<QORExchangeModelCurve> _basis;
  double _distance = 0.0;
  QORMathVector _direction{0.0, 0.0, 1.0};
};
