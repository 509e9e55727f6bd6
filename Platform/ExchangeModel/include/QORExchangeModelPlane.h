// A plane of the exchange model.
#pragma once

#include "QORExchangeModelFrame.h"
#include "QORExchangeModelSurface.h"

/// A plane: S(u, v) = O + u X + v Y in the frame (O; X, Y, Z = the normal), so the
/// parametrisation is isometric and the normal is Z. Unbounded in both directions until a range
/// is set. Answers QORIExchangeSurface and QORIExchangePlane.
class QORExchangeModelPlane : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelPlane)
public:
  /// false, unchanged, for an invalid frame (see QORExchangeModelFrame::Set).
  bool SetPlane(const QORMathPoint& origin, const QORMathVector& normal,
                const QORMathVector& reference);
  const QORExchangeModelFrame& Frame() const { return _frame; }

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _valid; }
  const IID& TypedInterface() const override;

  /// Writes the origin and the unit normal: S_OK; E_INVALIDARG for null outputs, E_FAIL without
  /// definition. face is not needed: a plane is the same for every face.
  HRESULT GetPlaneData(double* origin, double* normal, QORBaseUnknown_var face);

private:
  bool _valid = false;
  QORExchangeModelFrame _frame;
};
