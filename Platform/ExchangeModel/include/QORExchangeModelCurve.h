// Base of the 3D curve kinds of the exchange model: evaluation, range and QORIExchangeCurve.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORExchangeModelParamRange.h"
#include "QORExchangeModelReportedLimits.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"

/// A 3D curve of the model. Every curve kind answers QORIExchangeCurve (through this class) and
/// its typed interface, which GetCurveType names. The kind gives its parametrisation (written in
/// its header) through Evaluate; the element's range is the one set with SetRange, else the
/// kind's natural range. Evaluation is in the element's own space.
class QORExchangeModelCurve : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelCurve)
public:
  /// Writes the position (derivatives[0], the vector from the origin) and the derivatives of
  /// orders 1 to order (order 0, 1 or 2) at t. false for a NaN t, an order outside 0..2, a null
  /// array or a definition IsValid refuses.
  virtual bool Evaluate(double t, int order, QORMathVector* derivatives) const = 0;
  /// True when the definition can be evaluated (unit directions, positive radii, consistent
  /// counts, members that are themselves valid).
  virtual bool IsValid() const = 0;
  /// The typed interface of the kind (GetCurveType's answer).
  virtual const IID& TypedInterface() const = 0;
  /// The kind's own range, used when none is set; false when the kind has none (a line, a
  /// parabola, a hyperbola are unbounded).
  virtual bool NaturalRange(double& start, double& end) const;
  /// Writes the parameter, within the range, of the curve point nearest to point; false when
  /// the curve has no range, cannot be evaluated or point is not finite. The base samples the
  /// range and refines the nearest sample; kinds with a closed form override it.
  virtual bool Project(const QORMathPoint& point, double& t) const;

  /// Limits the curve to [start, end]: false, unchanged, unless both are finite, start < end and
  /// the kind accepts them (a B-spline only within its knots).
  bool SetRange(double start, double end);
  /// Forgets the range set: the natural range applies again.
  void ClearRange() { _range.Clear(); }
  /// The range set, else the natural one; false when there is none.
  bool GetRange(double& start, double& end) const;
  /// The point at t; false when Evaluate fails.
  bool PointAt(double t, QORMathPoint& point) const;

  /// Limits as a translator reports them (GetParamExtents and GetEndPoints answer them; the range
  /// the element evaluates on is not changed). Extents as read, in any order, equal values
  /// included: GetEndPoints then gives the points at them. false, unchanged, for a NaN or
  /// infinite value.
  bool SetReportedExtents(double start, double end);
  /// End points only: GetParamExtents answers E_NOINTERFACE, GetEndPoints these points. false,
  /// unchanged, for a NaN or infinite coordinate.
  bool SetReportedEndPoints(const QORMathPoint& start, const QORMathPoint& end);
  /// No limits: GetParamExtents and GetEndPoints answer E_FAIL.
  void SetNoReportedLimits() { _reported.SetNone(); }
  /// Back to the range's answers.
  void ClearReportedLimits() { _reported.Clear(); }
  /// How the limits are reported now.
  QORExchangeModelLimitsReport GetLimitsReport() const { return _reported.GetReport(); }

  // --- QORIExchangeCurve ---

  /// Writes the points at the ends of the range: S_OK; E_INVALIDARG for null outputs, E_FAIL
  /// (nothing written) without a range or when the curve cannot be evaluated. With reported
  /// limits: the points at the reported extents, the reported end points, or E_FAIL for none.
  HRESULT GetEndPoints(double* start, double* end);
  /// Writes the range: S_OK; E_INVALIDARG for null outputs, E_FAIL without a range. With reported
  /// limits: the extents as reported, E_NOINTERFACE for end points only, E_FAIL for none.
  HRESULT GetParamExtents(double* start, double* end);
  /// Writes the parameter of the nearest curve point for each of count points: S_OK;
  /// E_INVALIDARG for a negative count or null arrays, E_FAIL when one point cannot be projected
  /// (the parameters before it are written).
  HRESULT GetParamAtPoint(int count, const double* points, double* params);
  /// Writes TypedInterface(); S_OK, E_INVALIDARG for a null type.
  HRESULT GetCurveType(IID* type);

protected:
  /// Whether the kind accepts [start, end] as its range; the base accepts any.
  virtual bool AcceptsRange(double start, double end) const;

private:
  QORExchangeModelParamRange _range;
  QORExchangeModelReportedLimits _reported;
};
