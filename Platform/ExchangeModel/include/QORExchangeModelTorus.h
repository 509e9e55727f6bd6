// A torus of the exchange model.
#pragma once

#include "QORExchangeModelFrame.h"
#include "QORExchangeModelSurface.h"

/// A torus: S(u, v) = O + (R + r cos v)(cos u X + sin u Y) + r sin v Z in the frame (O the
/// centre; X the reference direction, Y, Z the axis), R the major and r the minor radius, u and v
/// angles in radians. The normal points away from the core circle. Natural range [0, 2 pi] in
/// both directions. With |R| <= r the torus is degenerate: an apple (the outer sheet) or, when
/// the inner sheet is selected, a lemon. A negative R gives the torus of major radius |R| at
/// (u + pi, pi - v), which the same formula evaluates; its normal is the unit vector from the
/// core circle to the point, so that at (0, 0) it is X as for R >= 0. Answers
/// QORIExchangeSurface and QORIExchangeTorus.
class QORExchangeModelTorus : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelTorus)
public:
  /// false, unchanged, for an invalid frame, a minor radius that is not positive, or a value that
  /// is not finite.
  bool SetTorus(const QORMathPoint& centre, const QORMathVector& axis,
                const QORMathVector& reference, double majorRadius, double minorRadius);
  /// For a degenerate torus, whether the outer sheet (apple, the default) or the inner sheet
  /// (lemon) is meant.
  void SetSelectOuter(bool outer) { _outer = outer; }
  const QORExchangeModelFrame& Frame() const { return _frame; }

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  /// Su x Sv normalised for R >= 0; for R < 0 the direction from the core circle to the point.
  bool NormalAt(double u, double v, QORMathVector& normal) const override;
  bool IsValid() const override { return _minor > 0.0; }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// Writes the centre, the axis and the two radii: S_OK; E_INVALIDARG for null outputs, E_FAIL
  /// without definition.
  HRESULT GetTorusData(double* centre, double* axis, double* majorRadius, double* minorRadius,
                       QORBaseUnknown_var face);
  /// Writes 1: the frame is right-handed. S_OK; E_INVALIDARG for a null output.
  HRESULT IsAxisDirect(int* direct);
  /// Writes X: S_OK; E_INVALIDARG for a null output, E_FAIL without definition.
  HRESULT GetReferenceDirection(double* direction);
  /// S_OK for an apple, S_FALSE for a lemon, E_FAIL for a regular torus (|R| > r) or without
  /// definition.
  HRESULT GetDegeneracy();
  /// Sets curve to the meridian u = 0 (the circle of radius r about O + R X in the plane of X and
  /// Z) as an exact rational quadratic B-spline, a new element without identifier: S_OK; E_FAIL
  /// without definition, E_OUTOFMEMORY.
  HRESULT GetIsoCurve(QORIExchangeBSplineCurve_var& curve);

private:
  QORExchangeModelFrame _frame;
  double _major = 0.0;
  double _minor = 0.0;
  bool _outer = true;
};
