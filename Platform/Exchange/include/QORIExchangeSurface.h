// A surface of the exchange: normals, tangents, kind, parameter range and evaluation.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// The generic view of a surface. GetSurfaceType names the typed interface (plane, cone,
/// cylinder, sphere, torus, ..., B-spline) an importer should ask for.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeSurface : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeSurface)

public:
  /// Writes the unit normal (3 doubles) at the first of count (u, v) pairs; a failure code for
  /// count < 1, null arrays or a degenerate point.
  virtual HRESULT GetNormal(int count, const double* uv, double* normal) = 0;
  /// Writes the tangents along u and v (3 doubles each) at the first of count (u, v) pairs; a
  /// failure code as for GetNormal.
  virtual HRESULT GetTangents(int count, const double* uv, double* tangentU, double* tangentV) = 0;
  /// Writes the identifier of the interface that describes the surface (QORIExchangeSurface itself
  /// when no typed view applies); S_OK, E_INVALIDARG for a null type.
  virtual HRESULT GetSurfaceType(IID* type) = 0;
  /// Writes the low and high (u, v) corners (2 doubles each): the box of face when one is given,
  /// else the surface's range; a failure code for null outputs.
  virtual HRESULT GetParamRangeRect(double* low, double* high, QORBaseUnknown_var face) = 0;
  /// Writes the point (3 doubles) at each of count (u, v) pairs; a failure code for a negative
  /// count or null arrays.
  virtual HRESULT GetPointAtParam(int count, const double* uv, double* points) = 0;
};

/// TIE of QORIExchangeSurface for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeSurface : public QORTieBase<QORIExchangeSurface, Impl> {
  using Base = QORTieBase<QORIExchangeSurface, Impl>;

public:
  explicit TIE_QORIExchangeSurface(int tieKind) : Base(tieKind) {}

  HRESULT GetNormal(int count, const double* uv, double* normal) override {
    return this->Forward([&](Impl& impl) { return impl.GetNormal(count, uv, normal); });
  }
  HRESULT GetTangents(int count, const double* uv, double* tangentU, double* tangentV) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetTangents(count, uv, tangentU, tangentV); });
  }
  HRESULT GetSurfaceType(IID* type) override {
    return this->Forward([&](Impl& impl) { return impl.GetSurfaceType(type); });
  }
  HRESULT GetParamRangeRect(double* low, double* high, QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) { return impl.GetParamRangeRect(low, high, face); });
  }
  HRESULT GetPointAtParam(int count, const double* uv, double* points) override {
    return this->Forward([&](Impl& impl) { return impl.GetPointAtParam(count, uv, points); });
  }
};
