// One segment of a composite curve of the exchange model.
#include "QORExchangeModelCompositeCurveSegment.h"

#include "QORIExchangeCurve.h"

// Hands out a composite curve segment's curve, transition code and orientation to readers of the
// exchange model. The transition is passed on as stored, and the reversal flag is turned into 1 or
// 0.
QOR_IMPLEMENT_CLASS(QORExchangeModelCompositeCurveSegment, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelCompositeCurveSegment::QORExchangeModelCompositeCurveSegment() = default;
QORExchangeModelCompositeCurveSegment::~QORExchangeModelCompositeCurveSegment() = default;

HRESULT QORExchangeModelCompositeCurveSegment::GetCurve(QORIExchangeCurve_var& curve) {
  if (!_curve)
    return E_FAIL;
  // The conversion goes through a local handle, so the caller's handle changes only when the
  // stored curve answers QORIExchangeCurve.
  QORIExchangeCurve_var answer(static_cast<QORBaseUnknown*>(_curve.Ptr()));
  if (!answer)
    return E_FAIL;
  curve = answer;
  return S_OK;
}

HRESULT QORExchangeModelCompositeCurveSegment::GetTransition(int& transition) {
  transition = _transition;
  return S_OK;
}

HRESULT QORExchangeModelCompositeCurveSegment::GetOrientation(int& orientation) {
  orientation = _reversed ? 1 : 0;
  return S_OK;
}
