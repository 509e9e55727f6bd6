// XGM ellipse: an arc of an ellipse in a plane, between two parameters.
#pragma once

#include "QORMathPlane.h"
#include "QORXGMCurve.h"

/// Kind QORXGMKindEllipse. Filled with the plane (origin the centre, first direction the axis of
/// r1, second that of r2), the start and end parameters and the two radii; CreateCurve makes
/// the modeler ellipse O + r1 cos t D1 + r2 sin t D2 limited to [start, end].
class QORXGMEllipse : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMEllipse)
public:
  QORXGMEllipse();
  ~QORXGMEllipse() override;
  /// QORXGMKindEllipse.
  int GetType() const override;

  /// Fills the ellipse: S_OK; E_INVALIDARG, nothing changed, for a NaN or infinite value, a
  /// plane with parallel directions, a radius not above 0, or parameters equal or more than a
  /// turn apart (a whole turn is accepted).
  HRESULT SetEllipse(const QORMathPlane& plane, double start, double end, double r1, double r2);
  /// The data of SetEllipse: S_OK, or E_FAIL (arguments unchanged) before it.
  HRESULT GetEllipse(QORMathPlane& plane, double& start, double& end, double& r1, double& r2) const;

  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;

private:
  bool _filled = false;
  QORMathPlane _plane;
  double _start = 0.0;
  double _end = 0.0;
  double _r1 = 0.0;
  double _r2 = 0.0;
};

using QORXGMEllipse_var = QOR_var<QORXGMEllipse>;
