// Characteristic points of a face: smooth and sharp points.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// The characteristic points of a face, used to check a shell's faces against input points.
/// GetNbVertices computes them and must come first; the two others read what it made.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeFaceCOPS : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeFaceCOPS)

public:
  /// Computes the points and writes their numbers; S_OK, or E_FAIL when they cannot be computed.
  virtual HRESULT GetNbVertices(int& smoothCount, int& sharpCount) = 0;
  /// Writes the i-th smooth point (from 1; 3 doubles) and its number; E_FAIL for i out of range, a
  /// null point or before GetNbVertices.
  virtual HRESULT GetSmoothPoints(int i, int& index, double* point) = 0;
  /// Writes the i-th sharp point (from 1; 3 doubles); index may be left unwritten; E_FAIL as for
  /// GetSmoothPoints.
  virtual HRESULT GetSharpPoints(int i, int& index, double* point) = 0;
};

/// TIE of QORIExchangeFaceCOPS for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeFaceCOPS : public QORTieBase<QORIExchangeFaceCOPS, Impl> {
  using Base = QORTieBase<QORIExchangeFaceCOPS, Impl>;

public:
  explicit TIE_QORIExchangeFaceCOPS(int tieKind) : Base(tieKind) {}

  HRESULT GetNbVertices(int& smoothCount, int& sharpCount) override {
    return this->Forward([&](Impl& impl) { return impl.GetNbVertices(smoothCount, sharpCount); });
  }
  HRESULT GetSmoothPoints(int i, int& index, double* point) override {
    return this->Forward([&](Impl& impl) { return impl.GetSmoothPoints(i, index, point); });
  }
  HRESULT GetSharpPoints(int i, int& index, double* point) override {
    return this->Forward([&](Impl& impl) { return impl.GetSharpPoints(i, index, point); });
  }
};
