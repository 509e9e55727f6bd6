// A circular cylinder of the exchange model.
#pragma once

#include "QORExchangeModelFrame.h"
#include "QORExchangeModelSurface.h"

/// A cylinder: S(u, v) = O + r (cos u X + sin u Y) + v Z in the frame (O on the axis; X the
/// reference direction, Y, Z the axis), u the angle in radians, v the height along the axis. The
/// normal points away from the axis. Natural range u in [0, 2 pi], v unbounded. Answers
/// QORIExchangeSurface and QORIExchangeCylinder.
class QORExchangeModelCylinder : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelCylinder)
public:
  /// false, unchanged, for an invalid frame or a radius that is not positive and finite.
  bool SetCylinder(const QORMathPoint& origin, const QORMathVector& axis,
                   const QORMathVector& reference, double radius);
  const QORExchangeModelFrame& Frame() const { return _frame; }
  double Radius() const { return _radius; }

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _radius > 0.0; }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// Writes the origin, the unit axis and the radius: S_OK; E_INVALIDARG for null outputs,
  /// E_FAIL without definition. face is not needed.
  HRESULT GetCylinderData(double* origin, double* axis, double* radius, QORBaseUnknown_var face);
  /// Writes X, the direction of u = 0: S_OK; E_INVALIDARG for a null output, E_FAIL without
  /// definition.
  HRESULT GetReferenceDirection(double* direction);

private:
  QORExchangeModelFrame _frame;
  double _radius = 0.0;
};
