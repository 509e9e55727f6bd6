// A body of the exchange: its volumes, shells, faces, edges, vertices and wires.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A body handed to or by a translator. Each enumeration makes a new list the caller owns and
/// deletes, null only when the list cannot be made.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeBody : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeBody)

public:
  /// A new list of the body's volumes; empty when there are none.
  virtual QORListValQORIExchangeVolume_var* EnumVolumes() = 0;
  /// A new list of the body's shells not bounding a volume.
  virtual QORListValQORIExchangeShell_var* EnumShells() = 0;
  /// A new list of the body's faces not reached through a shell.
  virtual QORListValQORIExchangeFace_var* EnumFaces() = 0;
  /// A new list of the body's free edges.
  virtual QORListValQORIExchangeEdge_var* EnumEdges() = 0;
  /// A new list of the body's free vertices.
  virtual QORListValQORIExchangeVertex_var* EnumVertices() = 0;
  /// A new list of the body's wires.
  virtual QORListValQORIExchangeWire_var* EnumWires() = 0;
  /// Writes the centre of gravity (3 doubles), volume and area; E_NOTIMPL where not computed, a
  /// failure code for a null centre.
  virtual HRESULT GetGeometricProperties(double* centre, double& volume, double& area) = 0;
};

/// TIE of QORIExchangeBody for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeBody : public QORTieBase<QORIExchangeBody, Impl> {
  using Base = QORTieBase<QORIExchangeBody, Impl>;

public:
  explicit TIE_QORIExchangeBody(int tieKind) : Base(tieKind) {}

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
  QORListValQORIExchangeWire_var* EnumWires() override {
    return this->Forward([](Impl& impl) { return impl.EnumWires(); });
  }
  HRESULT GetGeometricProperties(double* centre, double& volume, double& area) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetGeometricProperties(centre, volume, area); });
  }
};
