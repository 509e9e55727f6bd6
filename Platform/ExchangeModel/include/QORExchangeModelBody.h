// A body of the exchange model.
#pragma once

#include "QORExchangeModelEdge.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeModelVolume.h"
#include "QORExchangeModelWire.h"
#include "QORVar.h"

#include <vector>

/// A body: its volumes, the shells that bound no volume, free faces, free edges, free vertices
/// and wires. Answers QORIExchangeBody.
class QORExchangeModelBody : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelBody)
public:
  QORExchangeModelBody();
  ~QORExchangeModelBody() override;

  /// Each appends one member; false for a null one.
  bool AddVolume(QORExchangeModelVolume* volume);
  bool AddShell(QORExchangeModelShell* shell);
  bool AddFace(QORExchangeModelFace* face);
  bool AddEdge(QORExchangeModelEdge* edge);
  bool AddVertex(QORExchangeModelVertex* vertex);
  bool AddWire(QORExchangeModelWire* wire);

  int VolumeCount() const { return static_cast<int>(_volumes.size()); }
  int ShellCount() const { return static_cast<int>(_shells.size()); }
  int FaceCount() const { return static_cast<int>(_faces.size()); }
  /// The i-th (1-based) volume, shell or face; null out of range.
  QORExchangeModelVolume* Volume(int i) const {
    return i >= 1 && i <= VolumeCount() ? _volumes[i - 1].Ptr() : nullptr;
  }
  QORExchangeModelShell* Shell(int i) const {
    return i >= 1 && i <= ShellCount() ? _shells[i - 1].Ptr() : nullptr;
  }
  QORExchangeModelFace* Face(int i) const {
    return i >= 1 && i <= FaceCount() ? _faces[i - 1].Ptr() : nullptr;
  }

  /// Each answers a new list (the caller owns and deletes it), empty when the body has no such
  /// member; null when it cannot be made.
  QORListValQORIExchangeVolume_var* EnumVolumes();
  QORListValQORIExchangeShell_var* EnumShells();
  QORListValQORIExchangeFace_var* EnumFaces();
  QORListValQORIExchangeEdge_var* EnumEdges();
  QORListValQORIExchangeVertex_var* EnumVertices();
  QORListValQORIExchangeWire_var* EnumWires();
  /// Writes the centre of gravity, volume and area of the body's volumes (area only, and the
  /// area-weighted centre, of its shells and faces when it has no volume): S_OK; E_INVALIDARG for
  /// a null centre; E_NOTIMPL for a body with neither volume, shell nor face; E_FAIL when a
  /// member cannot be integrated.
  HRESULT GetGeometricProperties(double* centre, double& volume, double& area);

private:
  std::vector<QOR_var<QORExchangeModelVolume>> _volumes;
  std::vector<QOR_var<QORExchangeModelShell>> _shells;
  std::vector<QOR_var<QORExchangeModelFace>> _faces;
  std::vector<QOR_var<QORExchangeModelEdge>> _edges;
  std::vector<QOR_var<QORExchangeModelVertex>> _vertices;
  std::vector<QOR_var<QORExchangeModelWire>> _wires;
};
