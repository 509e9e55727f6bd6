// Base of the p-curve kinds of the exchange model: a curve in the (u, v) space of a surface.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORExchangeModelParamRange.h"
#include "QORExchangeModelReportedLimits.h"
#include "QORMathPoint.h"
#include "QORMathPoint2D.h"
#include "QORMathVector2D.h"
#include "QORVar.h"

class QORExchangeModelSurface;

/// A p-curve of the model: a curve in the (u, v) space of its support surface. Every p-curve kind
/// answers QORIExchangePCurve (through this class) and its typed interface, which GetPCurveType
/// names. The kind gives its parametrisation (written in its header) through Evaluate; the range
/// is the one set, else the kind's natural range.
class QORExchangeModelPCurve : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelPCurve)
public:
  QORExchangeModelPCurve();
  ~QORExchangeModelPCurve() override;

  /// Writes (u, v) (derivatives[0], as a vector) and the derivatives of orders 1 to order (0, 1
  /// or 2) at t. false for a NaN t, an order outside 0..2, a null array or an invalid definition.
  virtual bool Evaluate(double t, int order, QORMathVector2D* derivatives) const = 0;
  /// True when the definition can be evaluated.
  virtual bool IsValid() const = 0;
  /// The typed interface of the kind (GetPCurveType's answer).
  virtual const IID& TypedInterface() const = 0;
  /// The kind's own range, used when none is set; false when the kind has none.
  virtual bool NaturalRange(double& start, double& end) const;
  /// Writes the (u, v) box of the p-curve over [start, end] (either order): exact for the kinds
  /// that override it, else the box of the ends and of dense samples. false when it cannot be
  /// evaluated.
  virtual bool ParamBox(double start, double end, double low[2], double high[2]) const;

  /// The support surface (may be null: GetSupport then answers a null handle).
  void SetSupport(QORExchangeModelSurface* surface);
  QORExchangeModelSurface* Support() const { return _support; }
  /// Limits the p-curve to [start, end]: false, unchanged, unless both are finite, start < end
  /// and the kind accepts them.
  bool SetRange(double start, double end);
  void ClearRange() { _range.Clear(); }
  /// The range set, else the natural one; false when there is none.
  bool GetRange(double& start, double& end) const;
  /// (u, v) at t; false when Evaluate fails.
  bool UVAt(double t, QORMathPoint2D& uv) const;
  /// The 3D point of the support at t; false without a support or when either fails.
  bool PointAt(double t, QORMathPoint& point) const;

  /// Limits as a translator reports them, as for QORExchangeModelCurve (GetPParamExtents and
  /// GetEndPoints answer them; the range is not changed): extents as read (any order, equal
  /// values included; GetEndPoints gives the (u, v) at them), (u, v) end points only
  /// (GetPParamExtents answers E_NOINTERFACE), or none (both E_FAIL). false, unchanged, for a NaN
  /// or infinite value.
  bool SetReportedExtents(double start, double end);
  bool SetReportedEndPoints(const QORMathPoint2D& start, const QORMathPoint2D& end);
  void SetNoReportedLimits() { _reported.SetNone(); }
  void ClearReportedLimits() { _reported.Clear(); }
  QORExchangeModelLimitsReport GetLimitsReport() const { return _reported.GetReport(); }

  // --- QORIExchangePCurve ---

  /// Writes (u, v) at the ends of the range: S_OK; E_INVALIDARG for null outputs, E_FAIL without
  /// a range or when it cannot be evaluated. Reported limits are answered as they are reported.
  HRESULT GetEndPoints(double* start, double* end);
  /// Writes the range: S_OK; E_INVALIDARG for null outputs, E_FAIL without a range. Reported
  /// limits: the extents as reported, E_NOINTERFACE for end points only, E_FAIL for none.
  HRESULT GetPParamExtents(double* start, double* end);
  /// Writes the parameter of the nearest p-curve point for each of count (u, v) points: S_OK;
  /// E_INVALIDARG for a negative count or null arrays, E_FAIL when one cannot be projected.
  HRESULT GetPParamAtPoint(int count, const double* uv, double* params);
  /// Writes TypedInterface(); S_OK, E_INVALIDARG for a null type.
  HRESULT GetPCurveType(IID* type);
  /// The support surface as QORIExchangeSurface; null without one.
  QORIExchangeSurface_var GetSupport();

protected:
  virtual bool AcceptsRange(double start, double end) const;

private:
  QORExchangeModelSurface* _support = nullptr; // one reference held
  QORExchangeModelParamRange _range;
  QORExchangeModelReportedLimits _reported;
};
