// XGM NURBS surface: a B-spline surface given as exchange data give it.
#pragma once

#include "QORKnotVector.h"
#include "QORMathPoint.h"
#include "QORXGMSurface.h"

#include <vector>

/// Kind QORXGMKindNurbsSurface. Filled with the B-spline data of the exchange surface, poles in
/// the exchange order (the U index fastest); CreateSurface makes the modeler NURBS surface of
/// those knots, poles and weights, whose parameters are the exchange ones (the map is the
/// identity), limited to the parameter extents when they were given.
class QORXGMNurbsSurface : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMNurbsSurface)
public:
  QORXGMNurbsSurface();
  ~QORXGMNurbsSurface() override;
  /// QORXGMKindNurbsSurface.
  int GetType() const override;

  /// Fills the surface: per direction its order (degree + 1) and flat knots (each value repeated
  /// by its multiplicity, read as QORXGMNurbsCurve::SetNurbsData reads them, periodic flags
  /// included), the pole counts, the poles (x, y, z each; pole (i, j) from 0 at position
  /// j nbUPoles + i) and the weights in the same order (read only when rational is non-zero).
  /// S_OK; E_INVALIDARG, nothing changed, for a null array, a NaN or infinite value, knots that
  /// fit neither reading with their pole count, or a weight not above 0.
  HRESULT SetNurbsData(int uOrder, int nbUKnots, const double* uKnots, int vOrder, int nbVKnots,
                       const double* vKnots, int nbUPoles, int nbVPoles, const double* poles,
                       const double* weights, int rational, int uPeriodic, int vPeriodic);

  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

private:
  bool _filled = false;
  QORKnotVector _uKnots;
  QORKnotVector _vKnots;
  int _nbUPoles = 0;
  int _nbVPoles = 0;
  std::vector<QORMathPoint> _poles; ///< modeler order: pole (i, j) at i nbVPoles + j
  std::vector<double> _weights;     ///< same order; empty when not rational
};

using QORXGMNurbsSurface_var = QOR_var<QORXGMNurbsSurface>;
