// A polygon of a cloud of points.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A polygon of a cloud. GetCloudPolygonInfo gives the count first.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCloudPolygon : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCloudPolygon)

public:
  /// Writes the number of points, two flags and a vector (3 doubles) that are the implementation's;
  /// importers read only count. S_OK.
  virtual HRESULT GetCloudPolygonInfo(int* count, short* firstFlag, short* secondFlag,
                                      double* vector) = 0;
  /// Writes count points (3 doubles each); a failure code when count differs or points is null.
  virtual HRESULT GetCloudPolygonData(int count, double* points) = 0;
};

/// TIE of QORIExchangeCloudPolygon for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeCloudPolygon : public QORTieBase<QORIExchangeCloudPolygon, Impl> {
  using Base = QORTieBase<QORIExchangeCloudPolygon, Impl>;

public:
  explicit TIE_QORIExchangeCloudPolygon(int tieKind) : Base(tieKind) {}

  HRESULT GetCloudPolygonInfo(int* count, short* firstFlag, short* secondFlag,
                              double* vector) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetCloudPolygonInfo(count, firstFlag, secondFlag, vector); });
  }
  HRESULT GetCloudPolygonData(int count, double* points) override {
    return this->Forward([&](Impl& impl) { return impl.GetCloudPolygonData(count, points); });
  }
};
