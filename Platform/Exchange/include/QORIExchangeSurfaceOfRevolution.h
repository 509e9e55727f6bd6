// A surface of revolution of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORIExchangeCurve.h"
#include "QORTie.h"

/// A profile curve revolved about an axis. SetFaceContext sets a context that the next data
/// request consumes.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeSurfaceOfRevolution : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeSurfaceOfRevolution)

public:
  /// Writes the axis (direction and origin, 3 doubles each) and the angular range, and sets profile
  /// to the profile curve; S_OK, or a failure code.
  virtual HRESULT GetSurfaceOfRevolutionDataGeom(double* axisDirection, double* axisOrigin,
                                                 double* startAngle, double* endAngle,
                                                 QORIExchangeCurve_var& profile) = 0;
  /// Sets the face (may be null) and mode that the next data request uses, once; S_OK.
  virtual HRESULT SetFaceContext(QORBaseUnknown_var face, unsigned short mode) = 0;
  /// Writes the reference direction (3 doubles): S_OK, or E_NOTIMPL where not offered.
  virtual HRESULT GetReferenceDirection(double* direction) = 0;
};

/// TIE of QORIExchangeSurfaceOfRevolution for implementation class Impl: each operation forwarded
/// as is.
template <class Impl>
class TIE_QORIExchangeSurfaceOfRevolution
    : public QORTieBase<QORIExchangeSurfaceOfRevolution, Impl> {
  using Base = QORTieBase<QORIExchangeSurfaceOfRevolution, Impl>;

public:
  explicit TIE_QORIExchangeSurfaceOfRevolution(int tieKind) : Base(tieKind) {}

  HRESULT GetSurfaceOfRevolutionDataGeom(double* axisDirection, double* axisOrigin,
                                         double* startAngle, double* endAngle,
                                         QORIExchangeCurve_var& profile) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetSurfaceOfRevolutionDataGeom(axisDirection, axisOrigin, startAngle, endAngle,
                                                 profile);
    });
  }
  HRESULT SetFaceContext(QORBaseUnknown_var face, unsigned short mode) override {
    return this->Forward([&](Impl& impl) { return impl.SetFaceContext(face, mode); });
  }
  HRESULT GetReferenceDirection(double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetReferenceDirection(direction); });
  }
};
