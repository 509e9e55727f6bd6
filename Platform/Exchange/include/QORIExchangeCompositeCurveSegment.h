// One segment of a composite curve: its curve, transition and orientation.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A segment of a composite curve. Importers read the curve, then the transition, then the
/// orientation.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeCompositeCurveSegment : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCompositeCurveSegment)

public:
  /// Sets curve to the segment's curve; S_OK, or a failure code.
  virtual HRESULT GetCurve(QORIExchangeCurve_var& curve) = 0;
  /// Writes the transition to the next segment (0 no continuation); S_OK.
  virtual HRESULT GetTransition(int& transition) = 0;
  /// Writes the segment's orientation (0 same sense as its curve); S_OK.
  virtual HRESULT GetOrientation(int& orientation) = 0;
};

/// TIE of QORIExchangeCompositeCurveSegment for implementation class Impl: each operation forwarded
/// as is.
template <class Impl>
class TIE_QORIExchangeCompositeCurveSegment
    : public QORTieBase<QORIExchangeCompositeCurveSegment, Impl> {
  using Base = QORTieBase<QORIExchangeCompositeCurveSegment, Impl>;

public:
  explicit TIE_QORIExchangeCompositeCurveSegment(int tieKind) : Base(tieKind) {}

  HRESULT GetCurve(QORIExchangeCurve_var& curve) override {
    return this->Forward([&](Impl& impl) { return impl.GetCurve(curve); });
  }
  HRESULT GetTransition(int& transition) override {
    return this->Forward([&](Impl& impl) { return impl.GetTransition(transition); });
  }
  HRESULT GetOrientation(int& orientation) override {
    return this->Forward([&](Impl& impl) { return impl.GetOrientation(orientation); });
  }
};
