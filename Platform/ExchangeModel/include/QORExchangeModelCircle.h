// A circle of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelFrame.h"

/// A circle: C(t) = O + r (cos t X + sin t Y) in the frame (O; X, Y, Z = the normal), t in
/// radians; natural range [0, 2 pi]. Answers QORIExchangeCurve and QORIExchangeCircle.
class QORExchangeModelCircle : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelCircle)
public:
  /// false, unchanged, for an invalid frame (see QORExchangeModelFrame::Set) or a radius that is
  /// not positive and finite.
  bool SetCircle(const QORMathPoint& centre, const QORMathVector& normal,
                 const QORMathVector& reference, double radius);
  const QORExchangeModelFrame& Frame() const { return _frame; }
  double Radius() const { return _radius; }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _radius > 0.0; }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;
  /// The angle of the point's projection on the circle's plane, brought into the range where it
  /// can be (else the nearer end); false for the centre's axis, where every point is nearest.
  bool Project(const QORMathPoint& point, double& t) const override;

  /// Writes the centre, the unit normal and the radius: S_OK; E_INVALIDARG for null outputs,
  /// E_FAIL without definition.
  HRESULT GetCircleData(double* centre, double* normal, double* radius);
  /// Writes C(t) for each of count parameters: S_OK; E_INVALIDARG for a negative count or null
  /// arrays, E_FAIL without definition or for a NaN parameter.
  HRESULT GetPointAtParam(int count, const double* params, double* points);

private:
  QORExchangeModelFrame _frame;
  double _radius = 0.0;
};
