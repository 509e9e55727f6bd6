// A cone of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A circular cone.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeCone : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeCone)

public:
  /// Writes the origin and axis (3 doubles each), the radius at the origin, the half angle, whether
  /// the cone widens along the axis, and the angular range; S_OK, or a failure code. face (may be
  /// null) limits the answer to that face where the surface depends on it.
  virtual HRESULT GetConeData(double* origin, double* axis, double* radius, double* halfAngle,
                              int* expanding, double* startAngle, double* endAngle,
                              QORBaseUnknown_var face) = 0;
  /// Writes 1 when the axis system is direct, else 0; S_OK.
  virtual HRESULT IsAxisDirect(int* direct) = 0;
  /// As GetConeData, and the reference direction (3 doubles); S_OK, or a failure code.
  virtual HRESULT GetAllConeData(double* origin, double* axis, double* radius, double* halfAngle,
                                 int* expanding, double* startAngle, double* endAngle,
                                 QORBaseUnknown_var face, double* referenceDirection) = 0;
  /// Writes the direction of angle 0 (3 doubles); E_NOTIMPL where not offered.
  virtual HRESULT GetReferenceDirection(double* direction) = 0;
};

/// TIE of QORIExchangeCone for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeCone : public QORTieBase<QORIExchangeCone, Impl> {
  using Base = QORTieBase<QORIExchangeCone, Impl>;

public:
  explicit TIE_QORIExchangeCone(int tieKind) : Base(tieKind) {}

  HRESULT GetConeData(double* origin, double* axis, double* radius, double* halfAngle,
                      int* expanding, double* startAngle, double* endAngle,
                      QORBaseUnknown_var face) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetConeData(origin, axis, radius, halfAngle, expanding, startAngle, endAngle,
                              face);
    });
  }
  HRESULT IsAxisDirect(int* direct) override {
    return this->Forward([&](Impl& impl) { return impl.IsAxisDirect(direct); });
  }
  HRESULT GetAllConeData(double* origin, double* axis, double* radius, double* halfAngle,
                         int* expanding, double* startAngle, double* endAngle,
                         QORBaseUnknown_var face, double* referenceDirection) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetAllConeData(origin, axis, radius, halfAngle, expanding, startAngle, endAngle,
                                 face, referenceDirection);
    });
  }
  HRESULT GetReferenceDirection(double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetReferenceDirection(direction); });
  }
};
