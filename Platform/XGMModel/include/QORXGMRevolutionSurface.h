// XGM surface of revolution: an XGM generatrix curve turned about the axis of a frame.
#pragma once

#include "QORMathAxis.h"
#include "QORMathPoint.h"
#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindRevolutionSurface. Keeps the generatrix element (one reference), the frame
/// (origin and third direction the axis, first direction the angle origin), the angle range as
/// the exchange gives it, and the optional limit points and parameters of the generatrix.
/// CreateSurface makes the modeler surface of revolution of the generatrix's own modeler curve
/// (exchange u along it, v the angle from the profile), over at most one turn from the start
/// angle, with the identity as map.
class QORXGMRevolutionSurface : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMRevolutionSurface)
public:
  QORXGMRevolutionSurface();
  ~QORXGMRevolutionSurface() override;
  /// QORXGMKindRevolutionSurface.
  int GetType() const override;
  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

  /// Fills the surface: S_OK; E_INVALIDARG, nothing changed, for a null generatrix, a NaN or
  /// infinite value, a degenerate frame or equal angles (the angles are kept unchanged, a
  /// range of more than a turn included).
  HRESULT SetData(QORXGMCurve* generatrix, const QORMathAxis& frame, double startAngle,
                  double endAngle);
  /// The data of SetData, the generatrix with a new reference: S_OK, or E_FAIL (arguments
  /// unchanged) before it.
  HRESULT GetData(QORXGMCurve_var& generatrix, QORMathAxis& frame, double& startAngle,
                  double& endAngle) const;
  /// Keeps the start and end limit points of the generatrix (3 coordinates each; null for a
  /// point not given, which forgets an earlier one): S_OK; E_INVALIDARG, nothing changed, for a
  /// NaN or infinite coordinate.
  HRESULT SetGeneratrixLimitPoints(const double* startPoint, const double* endPoint);
  /// Keeps the generatrix parameters at those points (null for one not given): S_OK;
  /// E_INVALIDARG, nothing changed, for a NaN or infinite value.
  HRESULT SetGeneratrixLimitParams(const double* startParam, const double* endParam);
  /// Limit point 1 (start) or 2 (end): S_OK, or E_FAIL (point unchanged) when not given or for
  /// another index.
  HRESULT GetGeneratrixLimitPoint(int which, QORMathPoint& point) const;
  /// Limit parameter 1 (start) or 2 (end): S_OK, or E_FAIL (value unchanged) when not given or
  /// for another index.
  HRESULT GetGeneratrixLimitParam(int which, double& param) const;

private:
  QORXGMCurve_var _generatrix;
  QORMathAxis _frame;
  double _angles[2] = {0.0, 0.0};
  bool _hasLimitPoint[2] = {false, false};
  QORMathPoint _limitPoints[2];
  bool _hasLimitParam[2] = {false, false};
  double _limitParams[2] = {0.0, 0.0};
};

using QORXGMRevolutionSurface_var = QOR_var<QORXGMRevolutionSurface>;
