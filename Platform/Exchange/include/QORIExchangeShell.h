// A shell of the exchange: its faces with their orientations, closure and sense.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

class QORRawCollint;

/// A shell of faces. GetFacesOrientations reads what EnumFaces made, so EnumFaces comes first.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeShell : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeShell)

public:
  /// A new list of the shell's faces (the caller owns the list and deletes it); null only when it
  /// cannot be made.
  virtual QORListValQORIExchangeFace_var* EnumFaces() = 0;
  /// Sets orientations to the shell's own list (not a copy; one value per face of the last
  /// EnumFaces); S_FALSE with orientations untouched before any EnumFaces.
  virtual HRESULT GetFacesOrientations(QORRawCollint*& orientations) = 0;
  /// S_OK when the shell is reversed (the inside of a void), a failure code otherwise.
  virtual HRESULT IsReversed() = 0;
  /// S_OK when the shell is closed, a failure code otherwise.
  virtual HRESULT IsClosed() = 0;
  /// Writes the centre of gravity (3 doubles) and the area: S_OK when the area is positive, else
  /// S_FALSE with nothing written; a failure code for a null centre.
  virtual HRESULT GetGeometricProperties(double* centre, double& area) = 0;
};

/// TIE of QORIExchangeShell for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeShell : public QORTieBase<QORIExchangeShell, Impl> {
  using Base = QORTieBase<QORIExchangeShell, Impl>;

public:
  explicit TIE_QORIExchangeShell(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeFace_var* EnumFaces() override {
    return this->Forward([](Impl& impl) { return impl.EnumFaces(); });
  }
  HRESULT GetFacesOrientations(QORRawCollint*& orientations) override {
    return this->Forward([&](Impl& impl) { return impl.GetFacesOrientations(orientations); });
  }
  HRESULT IsReversed() override {
    return this->Forward([](Impl& impl) { return impl.IsReversed(); });
  }
  HRESULT IsClosed() override {
    return this->Forward([](Impl& impl) { return impl.IsClosed(); });
  }
  HRESULT GetGeometricProperties(double* centre, double& area) override {
    return this->Forward([&](Impl& impl) { return impl.GetGeometricProperties(centre, area); });
  }
};
