// XGM p-NURBS: a B-spline in the exchange parameters of its support surface.
#pragma once

#include "QORKnotVector.h"
#include "QORMathPoint2D.h"
#include "QORXGMPCurve.h"

#include <vector>

/// Kind QORXGMKindPNurbsCurve. Filled with the B-spline data of the exchange p-curve (2D poles
/// in the support's exchange (u, v)) and optionally its parameter extents; CreateCurve makes the
/// modeler p-NURBS on the support's modeler surface with the poles carried into its parameters
/// (exact, also for a rational curve: the map is affine), on the B-spline's own parameter,
/// limited to the extents when they were given.
class QORXGMPNurbsCurve : public QORXGMPCurve {
  QOR_DECLARE_CLASS(QORXGMPNurbsCurve)
public:
  QORXGMPNurbsCurve();
  ~QORXGMPNurbsCurve() override;
  /// QORXGMKindPNurbsCurve.
  int GetType() const override;

  /// Fills the p-curve as QORXGMNurbsCurve::SetNurbsData, with 2D poles (u, v each, 2 nbPoles
  /// values). S_OK; E_INVALIDARG, nothing changed, on the same conditions.
  HRESULT SetNurbsData(int order, int nbKnots, const double* knots, int nbPoles,
                       const double* poles, const double* weights, int rational, int periodic);
  /// Keeps the parameter extents (start, end) of the exchange p-curve: S_OK; E_INVALIDARG,
  /// nothing changed, for a NaN or infinite value or t0 equal to t1.
  HRESULT SetParamExtents(double t0, double t1);

protected:
  bool IsFilled() const override { return _filled; }
  HRESULT CreatePCurve(QORGeoFactory* container, QORSurface* support,
                       const QORMathTransformation2D& toModeler, QORCurve*& curve) override;

private:
  bool _filled = false;
  QORKnotVector _knots;
  std::vector<QORMathPoint2D> _poles;
  std::vector<double> _weights;
  bool _hasExtents = false;
  double _t0 = 0.0;
  double _t1 = 0.0;
};

using QORXGMPNurbsCurve_var = QOR_var<QORXGMPNurbsCurve>;
