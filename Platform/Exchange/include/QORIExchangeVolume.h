// A volume of the exchange: its shells and its mass properties.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A volume bounded by shells.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeVolume : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeVolume)

public:
  /// A new list of the bounding shells (the caller owns the list and deletes it), or null when
  /// there is no shell to give.
  virtual QORListValQORIExchangeShell_var* EnumShells() = 0;
  /// Writes the centre of gravity (3 doubles), the volume and the area; S_OK, a failure code for a
  /// null centre.
  virtual HRESULT GetGeometricProperties(double* centre, double& volume, double& area) = 0;
};

/// TIE of QORIExchangeVolume for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeVolume : public QORTieBase<QORIExchangeVolume, Impl> {
  using Base = QORTieBase<QORIExchangeVolume, Impl>;

public:
  explicit TIE_QORIExchangeVolume(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeShell_var* EnumShells() override {
    return this->Forward([](Impl& impl) { return impl.EnumShells(); });
  }
  HRESULT GetGeometricProperties(double* centre, double& volume, double& area) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetGeometricProperties(centre, volume, area); });
  }
};
