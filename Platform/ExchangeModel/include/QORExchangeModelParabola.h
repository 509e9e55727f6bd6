// A parabola of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelFrame.h"

/// A parabola: C(t) = O + t^2 / (4 f) X + t Y in the frame (O the vertex; X the axis of symmetry
/// towards the focus, Y, Z the normal), focal distance f > 0. Unbounded until a range is set.
/// Answers QORIExchangeCurve and QORIExchangeParabola.
class QORExchangeModelParabola : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelParabola)
public:
  /// false, unchanged, for an invalid frame or a focal distance that is not positive and finite.
  bool SetParabola(const QORMathPoint& vertex, const QORMathVector& normal,
                   const QORMathVector& axis, double focal);
  const QORExchangeModelFrame& Frame() const { return _frame; }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _focal > 0.0; }
  const IID& TypedInterface() const override;

  /// Writes the vertex, the unit normal and the axis vector f X (from the vertex to the focus):
  /// S_OK; E_INVALIDARG for null outputs, E_FAIL without definition.
  HRESULT GetParabolaData(double* origin, double* normal, double* axis);

private:
  QORExchangeModelFrame _frame;
  double _focal = 0.0;
};
