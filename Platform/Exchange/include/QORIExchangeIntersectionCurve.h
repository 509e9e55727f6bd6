// An intersection curve of two surfaces: supports, guiding points, parameters.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

class QORRawColldouble;

/// The intersection of two surfaces, with a guiding polyline. Callers preset the outputs and keep
/// them when an operation fails.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeIntersectionCurve : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeIntersectionCurve)

public:
  /// Sets the two support surfaces; S_OK, or a failure code.
  virtual HRESULT GetSurfaces(QORIExchangeSurface_var& first, QORIExchangeSurface_var& second) = 0;
  /// Writes the number of guiding points and sets points to a new array of count x, y, z triples
  /// (std::malloc; the caller frees it with std::free); a failure code with both untouched.
  virtual HRESULT GetPoints(double& count, double*& points) = 0;
  /// Appends one curve parameter per guiding point; S_OK, or a failure code.
  virtual HRESULT GetPointParameters(QORRawColldouble& parameters) = 0;
  /// Writes the curve's pair of values; callers preset 1.0 and 0.0. S_OK, or a failure code.
  virtual HRESULT GetValuePair(double& first, double& second) = 0;
  /// Writes the curve's flag code; callers preset -1. S_OK, or a failure code.
  virtual HRESULT GetFlagCode(short& flag) = 0;
};

/// TIE of QORIExchangeIntersectionCurve for implementation class Impl: each operation forwarded as
/// is.
template <class Impl>
class TIE_QORIExchangeIntersectionCurve : public QORTieBase<QORIExchangeIntersectionCurve, Impl> {
  using Base = QORTieBase<QORIExchangeIntersectionCurve, Impl>;

public:
  explicit TIE_QORIExchangeIntersectionCurve(int tieKind) : Base(tieKind) {}

  HRESULT GetSurfaces(QORIExchangeSurface_var& first, QORIExchangeSurface_var& second) override {
    return this->Forward([&](Impl& impl) { return impl.GetSurfaces(first, second); });
  }
  HRESULT GetPoints(double& count, double*& points) override {
    return this->Forward([&](Impl& impl) { return impl.GetPoints(count, points); });
  }
  HRESULT GetPointParameters(QORRawColldouble& parameters) override {
    return this->Forward([&](Impl& impl) { return impl.GetPointParameters(parameters); });
  }
  HRESULT GetValuePair(double& first, double& second) override {
    return this->Forward([&](Impl& impl) { return impl.GetValuePair(first, second); });
  }
  HRESULT GetFlagCode(short& flag) override {
    return this->Forward([&](Impl& impl) { return impl.GetFlagCode(flag); });
  }
};
