// A composite curve of the exchange: its elements and segments.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A chain of curves.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCompositeCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCompositeCurve)

public:
  /// A new list of the curves (the caller owns the list with its handles and deletes it), or null.
  virtual QORListValQORIExchangeCurve_var* GetListOfElements() = 0;
  /// Sets segments to a new list of the segments that the caller owns; E_NOINTERFACE, segments
  /// untouched, where segments are not offered.
  virtual HRESULT GetListOfSegments(QORListValQORIExchangeCompositeCurveSegment_var*& segments) = 0;
};

/// TIE of QORIExchangeCompositeCurve for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeCompositeCurve : public QORTieBase<QORIExchangeCompositeCurve, Impl> {
  using Base = QORTieBase<QORIExchangeCompositeCurve, Impl>;

public:
  explicit TIE_QORIExchangeCompositeCurve(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeCurve_var* GetListOfElements() override {
    return this->Forward([](Impl& impl) { return impl.GetListOfElements(); });
  }
  HRESULT GetListOfSegments(QORListValQORIExchangeCompositeCurveSegment_var*& segments) override {
    return this->Forward([&](Impl& impl) { return impl.GetListOfSegments(segments); });
  }
};
