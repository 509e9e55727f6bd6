// Faceting of curves and bodies (the component "TessServices").
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

class QORCurve;
class QORCrvLimits;
class QORBody;

/// Tessellation services obtained with QORInstantiateComponent("TessServices", IID) and released
/// after use: tessellate a curve or a body, then read the points or the box of the last
/// tessellation. A failure leaves the caller's outputs unset.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeFacetedServices : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeFacetedServices)

public:
  /// Tessellates curve (not referenced) between limits within sag; S_OK, or a failure code for a
  /// null curve, empty limits or a sag that is not positive.
  virtual HRESULT TessellateCurve(QORCurve* curve, const QORCrvLimits& limits, double sag) = 0;
  /// Hands out the points of the last tessellation, of a curve or of a body: count and a new
  /// array of 3 x count doubles (std::malloc; the caller frees it with std::free); a failure code
  /// with both untouched when there is none.
  virtual HRESULT GetPoints(int& count, double*& points) = 0;
  /// Tessellates body (not referenced) within sag; S_OK, or a failure code for a null body or a sag
  /// that is not positive.
  virtual HRESULT TessellateBody(QORBody* body, double sag) = 0;
  /// Writes the corners (3 doubles each) of the box of the last body tessellation; a failure code,
  /// nothing written, when there is none or for null outputs.
  virtual HRESULT GetBoundingBox(double* low, double* high) = 0;
};

/// TIE of QORIExchangeFacetedServices for implementation class Impl: each operation forwarded as
/// is.
template <class Impl>
class TIE_QORIExchangeFacetedServices : public QORTieBase<QORIExchangeFacetedServices, Impl> {
  using Base = QORTieBase<QORIExchangeFacetedServices, Impl>;

public:
  explicit TIE_QORIExchangeFacetedServices(int tieKind) : Base(tieKind) {}

  HRESULT TessellateCurve(QORCurve* curve, const QORCrvLimits& limits, double sag) override {
    return this->Forward([&](Impl& impl) { return impl.TessellateCurve(curve, limits, sag); });
  }
  HRESULT GetPoints(int& count, double*& points) override {
    return this->Forward([&](Impl& impl) { return impl.GetPoints(count, points); });
  }
  HRESULT TessellateBody(QORBody* body, double sag) override {
    return this->Forward([&](Impl& impl) { return impl.TessellateBody(body, sag); });
  }
  HRESULT GetBoundingBox(double* low, double* high) override {
    return this->Forward([&](Impl& impl) { return impl.GetBoundingBox(low, high); });
  }
};
