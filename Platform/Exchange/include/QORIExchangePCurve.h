// A p-curve of the exchange: a curve in the (u, v) space of its support surface.
#pragma once

#include "QORExchangeForward.h"
#include "QORIExchangeSurface.h"
#include "QORTie.h"

/// The generic view of a p-curve. GetPCurveType names the typed interface (p-line, p-circle,
/// p-ellipse, B-spline p-curve) an importer should ask for.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePCurve)

public:
  /// Writes (u, v) at the start and at the end (2 doubles each); S_OK.
  virtual HRESULT GetEndPoints(double* start, double* end) = 0;
  /// Writes the start and end parameters; a failure code when the p-curve has none.
  virtual HRESULT GetPParamExtents(double* start, double* end) = 0;
  /// Writes the parameter at each of count (u, v) points; E_NOINTERFACE where not offered.
  virtual HRESULT GetPParamAtPoint(int count, const double* uv, double* params) = 0;
  /// Writes the identifier of the interface that describes the p-curve (QORIExchangePCurve itself
  /// when no typed view applies); S_OK, E_INVALIDARG for a null type.
  virtual HRESULT GetPCurveType(IID* type) = 0;
  /// The support surface; may be null.
  virtual QORIExchangeSurface_var GetSupport() = 0;
};

/// TIE of QORIExchangePCurve for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangePCurve : public QORTieBase<QORIExchangePCurve, Impl> {
  using Base = QORTieBase<QORIExchangePCurve, Impl>;

public:
  explicit TIE_QORIExchangePCurve(int tieKind) : Base(tieKind) {}

  HRESULT GetEndPoints(double* start, double* end) override {
    return this->Forward([&](Impl& impl) { return impl.GetEndPoints(start, end); });
  }
  HRESULT GetPParamExtents(double* start, double* end) override {
    return this->Forward([&](Impl& impl) { return impl.GetPParamExtents(start, end); });
  }
  HRESULT GetPParamAtPoint(int count, const double* uv, double* params) override {
    return this->Forward([&](Impl& impl) { return impl.GetPParamAtPoint(count, uv, params); });
  }
  HRESULT GetPCurveType(IID* type) override {
    return this->Forward([&](Impl& impl) { return impl.GetPCurveType(type); });
  }
  QORIExchangeSurface_var GetSupport() override {
    return this->Forward([](Impl& impl) { return impl.GetSupport(); });
  }
};
