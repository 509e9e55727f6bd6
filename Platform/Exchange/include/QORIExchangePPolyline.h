// A polyline in (u, v).
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A sequence of (u, v) points. GetPolyLineInfo gives the count first.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangePPolyline : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePPolyline)

public:
  /// Writes the number of points, two flags and a vector (2 doubles) that are the implementation's;
  /// importers read only count. S_OK.
  virtual HRESULT GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag,
                                  double* vector) = 0;
  /// Writes count (u, v) points; a failure code when count differs from the polyline's or points is
  /// null.
  virtual HRESULT GetPolyLineData(int count, double* points) = 0;
};

/// TIE of QORIExchangePPolyline for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePPolyline : public QORTieBase<QORIExchangePPolyline, Impl> {
  using Base = QORTieBase<QORIExchangePPolyline, Impl>;

public:
  explicit TIE_QORIExchangePPolyline(int tieKind) : Base(tieKind) {}

  HRESULT GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag,
                          double* vector) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetPolyLineInfo(count, firstFlag, secondFlag, vector); });
  }
  HRESULT GetPolyLineData(int count, double* points) override {
    return this->Forward([&](Impl& impl) { return impl.GetPolyLineData(count, points); });
  }
};
