// XGM p-line: a straight segment in the exchange parameters of its support surface.
#pragma once

#include "QORMathDirection2D.h"
#include "QORMathPoint2D.h"
#include "QORXGMPCurve.h"

/// Kind QORXGMKindPLineCurve. Filled with an origin and a direction in the support's exchange
/// (u, v) and the parameter range (t0, t1) of the segment origin + t direction; CreateCurve makes
/// the modeler p-line between the two end points carried into the support's modeler parameters
/// (its own parameter is then the (u, v) length from the first, limits [0, length]).
class QORXGMPLineCurve : public QORXGMPCurve {
  QOR_DECLARE_CLASS(QORXGMPLineCurve)
public:
  QORXGMPLineCurve();
  ~QORXGMPLineCurve() override;
  /// QORXGMKindPLineCurve.
  int GetType() const override;

  /// Fills the p-line: S_OK; E_INVALIDARG, nothing changed, for a NaN or infinite value or t0
  /// equal to t1. (A zero direction has already become (1, 0) in QORMathDirection2D.)
  HRESULT SetLineData(const QORMathPoint2D& origin, const QORMathDirection2D& direction, double t0,
                      double t1);

protected:
  bool IsFilled() const override { return _filled; }
  HRESULT CreatePCurve(QORGeoFactory* container, QORSurface* support,
                       const QORMathTransformation2D& toModeler, QORCurve*& curve) override;

private:
  bool _filled = false;
  QORMathPoint2D _origin;
  QORMathDirection2D _direction;
  double _t0 = 0.0;
  double _t1 = 0.0;
};

using QORXGMPLineCurve_var = QOR_var<QORXGMPLineCurve>;
