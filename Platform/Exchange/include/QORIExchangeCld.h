// A cloud body: its scan grids and polygons.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A body of clouds of points.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCld : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCld)

public:
  /// A new list of the scan grids (the caller owns the list and deletes it); null on failure.
  virtual QORListValQORIExchangePolyLine_var* EnumScanGrid() = 0;
  /// A new list of the polygons (the caller owns the list and deletes it); null on failure.
  virtual QORListValQORIExchangeCloudPolygon_var* EnumCloudPolygon() = 0;
};

/// TIE of QORIExchangeCld for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeCld : public QORTieBase<QORIExchangeCld, Impl> {
  using Base = QORTieBase<QORIExchangeCld, Impl>;

public:
  explicit TIE_QORIExchangeCld(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangePolyLine_var* EnumScanGrid() override {
    return this->Forward([](Impl& impl) { return impl.EnumScanGrid(); });
  }
  QORListValQORIExchangeCloudPolygon_var* EnumCloudPolygon() override {
    return this->Forward([](Impl& impl) { return impl.EnumCloudPolygon(); });
  }
};
