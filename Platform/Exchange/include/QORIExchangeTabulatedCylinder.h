// A tabulated cylinder of the exchange.
#pragma once

#include "QORExchangeForward.h"
#include "QORIExchangeCurve.h"
#include "QORTie.h"

/// A directrix curve swept along a direction.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeTabulatedCylinder : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeTabulatedCylinder)

public:
  /// Writes the sweep direction (3 doubles) and its range, and sets directrix to the directrix
  /// curve; S_OK, or a failure code.
  virtual HRESULT GetTabulatedCylinderDataGeom(double* direction, double* begin, double* end,
                                               QORIExchangeCurve_var& directrix) = 0;
  /// Sets the face (may be null) and mode that the next data request uses, once; S_OK.
  virtual HRESULT SetFaceContext(QORBaseUnknown_var face, unsigned short mode) = 0;
  /// Writes the reference direction (3 doubles); E_NOTIMPL where not offered.
  virtual HRESULT GetReferenceDirection(double* direction) = 0;
};

/// TIE of QORIExchangeTabulatedCylinder for implementation class Impl: each operation forwarded as
/// is.
template <class Impl>
class TIE_QORIExchangeTabulatedCylinder : public QORTieBase<QORIExchangeTabulatedCylinder, Impl> {
  using Base = QORTieBase<QORIExchangeTabulatedCylinder, Impl>;

public:
  explicit TIE_QORIExchangeTabulatedCylinder(int tieKind) : Base(tieKind) {}

  HRESULT GetTabulatedCylinderDataGeom(double* direction, double* begin, double* end,
                                       QORIExchangeCurve_var& directrix) override {
    return this->Forward([&](Impl& impl) {
      return impl.GetTabulatedCylinderDataGeom(direction, begin, end, directrix);
    });
  }
  HRESULT SetFaceContext(QORBaseUnknown_var face, unsigned short mode) override {
    return this->Forward([&](Impl& impl) { return impl.SetFaceContext(face, mode); });
  }
  HRESULT GetReferenceDirection(double* direction) override {
    return this->Forward([&](Impl& impl) { return impl.GetReferenceDirection(direction); });
  }
};
