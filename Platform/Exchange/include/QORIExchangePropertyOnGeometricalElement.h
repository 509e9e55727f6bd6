// Properties of a geometrical element: annotation origin, validation need, structure.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// Properties that only geometrical elements carry.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangePropertyOnGeometricalElement : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangePropertyOnGeometricalElement)

public:
  /// Writes 1 when the geometry comes from an annotation set, else 0; S_OK.
  virtual HRESULT IsGeometryFromAnnotationSet(unsigned char& fromAnnotationSet) = 0;
  /// Writes 1 when validation properties are to be computed on the geometry, else 0; S_OK.
  virtual HRESULT MustComputeVPOnThisGeometry(unsigned char& mustCompute) = 0;
  /// Sets element to the structure element of the geometry; E_NOTIMPL where not kept.
  virtual HRESULT GetGeometricStructureElement(QORBaseUnknown_var& element) = 0;
};

/// TIE of QORIExchangePropertyOnGeometricalElement for implementation class Impl: each operation
/// forwarded as is.
template <class Impl>
class TIE_QORIExchangePropertyOnGeometricalElement
    : public QORTieBase<QORIExchangePropertyOnGeometricalElement, Impl> {
  using Base = QORTieBase<QORIExchangePropertyOnGeometricalElement, Impl>;

public:
  explicit TIE_QORIExchangePropertyOnGeometricalElement(int tieKind) : Base(tieKind) {}

  HRESULT IsGeometryFromAnnotationSet(unsigned char& fromAnnotationSet) override {
    return this->Forward(
        [&](Impl& impl) { return impl.IsGeometryFromAnnotationSet(fromAnnotationSet); });
  }
  HRESULT MustComputeVPOnThisGeometry(unsigned char& mustCompute) override {
    return this->Forward([&](Impl& impl) { return impl.MustComputeVPOnThisGeometry(mustCompute); });
  }
  HRESULT GetGeometricStructureElement(QORBaseUnknown_var& element) override {
    return this->Forward([&](Impl& impl) { return impl.GetGeometricStructureElement(element); });
  }
};
