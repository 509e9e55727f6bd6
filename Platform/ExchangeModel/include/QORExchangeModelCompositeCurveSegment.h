// One segment of a composite curve of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORVar.h"

/// A segment of a composite curve: its curve, the transition to the next segment (0 no
/// continuation) and its orientation (0 along its curve, 1 against it). A segment is not a curve
/// itself: it answers QORIExchangeCompositeCurveSegment only.
class QORExchangeModelCompositeCurveSegment : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelCompositeCurveSegment)
public:
  QORExchangeModelCompositeCurveSegment();
  ~QORExchangeModelCompositeCurveSegment() override;

  void SetCurve(QORExchangeModelCurve* curve) { _curve = curve; }
  QORExchangeModelCurve* Curve() const { return _curve.Ptr(); }
  void SetTransition(int transition) { _transition = transition; }
  void SetReversed(bool reversed) { _reversed = reversed; }
  bool IsReversed() const { return _reversed; }

  /// Sets curve to the segment's curve: S_OK; E_FAIL (curve untouched) without one.
  HRESULT GetCurve(QORIExchangeCurve_var& curve);
  /// Writes the transition; S_OK.
  HRESULT GetTransition(int& transition);
  /// Writes 0 along the curve, 1 against it; S_OK.
  HRESULT GetOrientation(int& orientation);

private:
  QOR_var<QORExchangeModelCurve> _curve;
  int _transition = 0;
  bool _reversed = false;
};
