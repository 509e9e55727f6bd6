// A 3D curve of the exchange: ends, parameter extents, inverse evaluation and kind.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// The generic view of a 3D curve. GetCurveType names the typed interface (line, circle,
/// B-spline, ...) an importer should ask for.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCurve)

public:
  /// Writes the start and end points (3 doubles each); S_OK, a failure code for null outputs.
  virtual HRESULT GetEndPoints(double* start, double* end) = 0;
  /// Writes the start and end parameters; E_NOINTERFACE when the typed view gives them instead,
  /// E_FAIL when the curve has none.
  virtual HRESULT GetParamExtents(double* start, double* end) = 0;
  /// Writes the parameter of each of count points (3 doubles each) to params (count doubles); a
  /// failure code (E_NOINTERFACE where not offered) for a negative count or null arrays.
  virtual HRESULT GetParamAtPoint(int count, const double* points, double* params) = 0;
  /// Writes the identifier of the interface that describes the curve (QORIExchangeCurve itself when
  /// no typed view applies); S_OK, E_INVALIDARG for a null type.
  virtual HRESULT GetCurveType(IID* type) = 0;
};

/// TIE of QORIExchangeCurve for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeCurve : public QORTieBase<QORIExchangeCurve, Impl> {
  using Base = QORTieBase<QORIExchangeCurve, Impl>;

public:
  explicit TIE_QORIExchangeCurve(int tieKind) : Base(tieKind) {}

  HRESULT GetEndPoints(double* start, double* end) override {
    return this->Forward([&](Impl& impl) { return impl.GetEndPoints(start, end); });
  }
  HRESULT GetParamExtents(double* start, double* end) override {
    return this->Forward([&](Impl& impl) { return impl.GetParamExtents(start, end); });
  }
  HRESULT GetParamAtPoint(int count, const double* points, double* params) override {
    return this->Forward([&](Impl& impl) { return impl.GetParamAtPoint(count, points, params); });
  }
  HRESULT GetCurveType(IID* type) override {
    return this->Forward([&](Impl& impl) { return impl.GetCurveType(type); });
  }
};
