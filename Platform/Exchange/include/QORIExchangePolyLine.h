// A polyline of the exchange (also clouds of points and scan grids).
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A sequence of 3D points. GetPolyLineInfo gives the count first.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePolyLine : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePolyLine)

public:
  /// Writes the number of points, two flags and a vector (3 doubles) that are the implementation's;
  /// importers read only count. S_OK.
  virtual HRESULT GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag,
                                  double* vector) = 0;
  /// Writes count points (3 doubles each); a failure code when count differs from the polyline's or
  /// points is null.
  virtual HRESULT GetPolyLineData(int count, double* points) = 0;
};

/// TIE of QORIExchangePolyLine for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePolyLine : public QORTieBase<QORIExchangePolyLine, Impl> {
  using Base = QORTieBase<QORIExchangePolyLine, Impl>;

public:
  explicit TIE_QORIExchangePolyLine(int tieKind) : Base(tieKind) {}

  HRESULT GetPolyLineInfo(int* count, short* firstFlag, short* secondFlag,
                          double* vector) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetPolyLineInfo(count, firstFlag, secondFlag, vector); });
  }
  HRESULT GetPolyLineData(int count, double* points) override {
    return this->Forward([&](Impl& impl) { return impl.GetPolyLineData(count, points); });
  }
};
