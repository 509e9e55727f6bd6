// A circular cone of the exchange model.
#pragma once

#include "QORExchangeModelFrame.h"
#include "QORExchangeModelSurface.h"

/// A cone: S(u, v) = O + (R + v tan a)(cos u X + sin u Y) + v Z in the frame (O on the axis;
/// X the reference direction, Y, Z the axis), R >= 0 the radius at O, a in (0, pi/2) the half
/// angle; u the angle in radians, v the height along the axis, so the cone widens along Z. The
/// normal points away from the axis. Natural range u in [0, 2 pi], v from the apex (-R / tan a)
/// up. Answers QORIExchangeSurface and QORIExchangeCone.
class QORExchangeModelCone : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelCone)
public:
  /// false, unchanged, for an invalid frame, a negative or non-finite radius or a half angle
  /// outside (0, pi/2).
  bool SetCone(const QORMathPoint& origin, const QORMathVector& axis,
               const QORMathVector& reference, double radius, double halfAngle);
  const QORExchangeModelFrame& Frame() const { return _frame; }

  /// false also at the apex for order >= 1 (Su vanishes there).
  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _halfAngle > 0.0; }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// Writes the origin, the axis, the radius at the origin, the half angle, expanding = 1 (the
  /// cone widens along the axis) and the u range of the surface: S_OK; E_INVALIDARG for a null
  /// output, E_FAIL without definition.
  HRESULT GetConeData(double* origin, double* axis, double* radius, double* halfAngle,
                      int* expanding, double* startAngle, double* endAngle,
                      QORBaseUnknown_var face);
  /// Writes 1: the frame is right-handed. S_OK; E_INVALIDARG for a null output.
  HRESULT IsAxisDirect(int* direct);
  /// As GetConeData, and the reference direction X.
  HRESULT GetAllConeData(double* origin, double* axis, double* radius, double* halfAngle,
                         int* expanding, double* startAngle, double* endAngle,
                         QORBaseUnknown_var face, double* referenceDirection);
  /// Writes X: S_OK; E_INVALIDARG for a null output, E_FAIL without definition.
  HRESULT GetReferenceDirection(double* direction);

private:
  QORExchangeModelFrame _frame;
  double _radius = 0.0;
  double _halfAngle = 0.0;
};
