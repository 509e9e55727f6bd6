// A torus of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A torus. GetDegeneracy tells an apple or a lemon from a regular torus.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeTorus : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeTorus)

public:
  /// Writes the centre and axis (3 doubles each) and the two radii; S_OK, or a failure code. face
  /// (may be null) limits the answer to that face where the surface depends on it.
  virtual HRESULT GetTorusData(double* centre, double* axis, double* majorRadius,
                               double* minorRadius, QORBaseUnknown_var face) = 0;
  /// Writes 1 when the axis system is direct, else 0; S_OK.
  virtual HRESULT IsAxisDirect(int* direct) = 0;
  /// Writes the direction of angle 0 (3 doubles); E_NOTIMPL where not offered.
  virtual HRESULT GetReferenceDirection(double* direction) = 0;
  /// S_OK for an apple, S_FALSE for a lemon, E_FAIL for a torus that is not degenerate.
  virtual HRESULT GetDegeneracy() = 0;
  /// Sets curve to an iso-curve of the torus as a B-spline; S_OK, or a failure code.
  virtual HRESULT GetIsoCurve(QORIExchangeBSplineCurve_var& curve) = 0;
};

/// TIE of QORIExchangeTorus for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeTorus : public QORTieBase<QORIExchangeTorus, Impl> {
  using Base = QORTieBase<QORIExchangeTorus, Impl>;

public:
  explicit TIE_QORIExchangeTorus(int tieKind) : Base(tieKind) {}

  HRESULT GetTorusData(double* centre, double* axis, double* majorRadius, double* minorRadius,
                       QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetTorusData(centre, axis, majorRadius, minorRadius, face);
    });
  }
  HRESULT IsAxisDirect(int* direct) override {
    return this->Forward([&](Impl& impl) { return impl.IsAxisDirect(direct); });
  }
  HRESULT GetReferenceDirection(double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetReferenceDirection(direction); });
  }
  HRESULT GetDegeneracy() override {
    return this->Forward([](Impl& impl) { return impl.GetDegeneracy(); });
  }
  HRESULT GetIsoCurve(QORIExchangeBSplineCurve_var& curve) override {
    return this->Forward([&](Impl& impl) { return impl.GetIsoCurve(curve); });
  }
};
