// XGM NURBS curve: a B-spline curve given as exchange data give it.
#pragma once

#include "QORKnotVector.h"
#include "QORMathPoint.h"
#include "QORXGMCurve.h"

#include <vector>

/// Kind QORXGMKindNurbsCurve. Filled with the B-spline data of the exchange curve; CreateCurve
/// makes the modeler NURBS curve of those knots, poles and weights (its parameter is the
/// B-spline's own, limits the knot range).
class QORXGMNurbsCurve : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMNurbsCurve)
public:
  QORXGMNurbsCurve();
  ~QORXGMNurbsCurve() override;
  /// QORXGMKindNurbsCurve.
  int GetType() const override;

  /// Fills the curve from order (degree + 1), nbKnots flat knots (each value repeated by its
  /// multiplicity, nbKnots = nbPoles + order for a non-periodic curve), nbPoles poles (x, y, z
  /// each, 3 nbPoles values), the weights (nbPoles values, read only when rational is non-zero;
  /// null allowed otherwise) and the periodic flag. A periodic curve is read as one period of a
  /// periodic knot vector when its knots count that way (nbPoles = sum of multiplicities - last
  /// multiplicity), otherwise as the non-periodic B-spline of the same knots. S_OK; E_INVALIDARG,
  /// nothing changed, for a null array, a NaN or infinite value, knots that decrease or that no
  /// reading matches with nbPoles, or a weight not above 0.
  HRESULT SetNurbsData(int order, int nbKnots, const double* knots, int nbPoles,
                       const double* poles, const double* weights, int rational, int periodic);

  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;

private:
  bool _filled = false;
  QORKnotVector _knots;
  std::vector<QORMathPoint> _poles;
  std::vector<double> _weights;
};

using QORXGMNurbsCurve_var = QOR_var<QORXGMNurbsCurve>;
