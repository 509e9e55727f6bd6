// A body seen as surfaces and curves: its volumes, shells, faces, edges, vertices and curves.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// The surface view of a body: the enumerations of QORIExchangeBody (same answers) and the curves
/// of its wires. Each enumeration makes a new list the caller owns.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeSurfaceBody : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeSurfaceBody)

public:
  /// A new list of the volumes; null only when it cannot be made.
  virtual QORListValQORIExchangeVolume_var* EnumVolumes() = 0;
  /// A new list of the shells; null only when it cannot be made.
  virtual QORListValQORIExchangeShell_var* EnumShells() = 0;
  /// A new list of the faces; null only when it cannot be made.
  virtual QORListValQORIExchangeFace_var* EnumFaces() = 0;
  /// A new list of the edges; null only when it cannot be made.
  virtual QORListValQORIExchangeEdge_var* EnumEdges() = 0;
  /// A new list of the vertices; null only when it cannot be made.
  virtual QORListValQORIExchangeVertex_var* EnumVertices() = 0;
  /// A new list of the composite curves of the wires (as curves); null only when it cannot be made.
  virtual QORListValQORIExchangeCurve_var* EnumCurves() = 0;
};

/// TIE of QORIExchangeSurfaceBody for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeSurfaceBody : public QORTieBase<QORIExchangeSurfaceBody, Impl> {
  using Base = QORTieBase<QORIExchangeSurfaceBody, Impl>;

public:
  explicit TIE_QORIExchangeSurfaceBody(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeVolume_var* EnumVolumes() override {
    return this->Forward([](Impl& impl) { return impl.EnumVolumes(); });
  }
  QORListValQORIExchangeShell_var* EnumShells() override {
    return this->Forward([](Impl& impl) { return impl.EnumShells(); });
  }
  QORListValQORIExchangeFace_var* EnumFaces() override {
    return this->Forward([](Impl& impl) { return impl.EnumFaces(); });
  }
  QORListValQORIExchangeEdge_var* EnumEdges() override {
    return this->Forward([](Impl& impl) { return impl.EnumEdges(); });
  }
  QORListValQORIExchangeVertex_var* EnumVertices() override {
    return this->Forward([](Impl& impl) { return impl.EnumVertices(); });
  }
  QORListValQORIExchangeCurve_var* EnumCurves() override {
    return this->Forward([](Impl& impl) { return impl.EnumCurves(); });
  }
};
