// A body of the exchange model.
#include "QORExchangeModelBody.h"

#include "QORExchangeModelLists.h"
#include "QORExchangeModelNumerics.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeVertex.h"
#include "QORIExchangeVolume.h"
#include "QORIExchangeWire.h"

// Gathers volumes, shells, faces, edges, vertices and wires in separate lists and gives each out
// as a list of interface handles. It also sums volume, area and centre of gravity over the volumes
// and the free shells and faces. Each Add reports through its result whether the member was
// accepted.
QOR_IMPLEMENT_CLASS(QORExchangeModelBody, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

using QORExchangeModelLists::Append;
using QORExchangeModelLists::NewList;

QORExchangeModelBody::QORExchangeModelBody() = default;
QORExchangeModelBody::~QORExchangeModelBody() = default;

bool QORExchangeModelBody::AddVolume(QORExchangeModelVolume* volume) {
  return Append(_volumes, volume);
}
bool QORExchangeModelBody::AddShell(QORExchangeModelShell* shell) { return Append(_shells, shell); }
bool QORExchangeModelBody::AddFace(QORExchangeModelFace* face) { return Append(_faces, face); }
bool QORExchangeModelBody::AddEdge(QORExchangeModelEdge* edge) { return Append(_edges, edge); }
bool QORExchangeModelBody::AddVertex(QORExchangeModelVertex* vertex) {
  return Append(_vertices, vertex);
}
bool QORExchangeModelBody::AddWire(QORExchangeModelWire* wire) { return Append(_wires, wire); }

QORListValQORIExchangeVolume_var* QORExchangeModelBody::EnumVolumes() {
  return NewList<QORIExchangeVolume>(_volumes);
}
QORListValQORIExchangeShell_var* QORExchangeModelBody::EnumShells() {
  return NewList<QORIExchangeShell>(_shells);
}
QORListValQORIExchangeFace_var* QORExchangeModelBody::EnumFaces() {
  return NewList<QORIExchangeFace>(_faces);
}
QORListValQORIExchangeEdge_var* QORExchangeModelBody::EnumEdges() {
  return NewList<QORIExchangeEdge>(_edges);
}
QORListValQORIExchangeVertex_var* QORExchangeModelBody::EnumVertices() {
  return NewList<QORIExchangeVertex>(_vertices);
}
QORListValQORIExchangeWire_var* QORExchangeModelBody::EnumWires() {
  return NewList<QORIExchangeWire>(_wires);
}

HRESULT QORExchangeModelBody::GetGeometricProperties(double* centre, double& volume, double& area) {
  if (!centre)
    return E_INVALIDARG;
  // A body of only wires, edges or vertices has nothing to integrate, which is told apart from a
  // failed integration (E_FAIL).
  if (_volumes.empty() && _shells.empty() && _faces.empty())
    return E_NOTIMPL;
  double totalVolume = 0.0, totalArea = 0.0;
  QORMathVector volumeMoment, areaMoment;
  for (const auto& member : _volumes) {
    double v = 0.0, a = 0.0;
    QORMathVector c;
    if (!member->Properties(v, c, a))
      return E_FAIL;
    totalVolume += v;
    totalArea += a;
    // Centres are weighted by volume: volumes 1 at x = 0 and 3 at x = 4 give a moment of 12 and a
    // centre at x = 3.
    volumeMoment += c * v;
  }
  // Free shells and faces add their area and its first moment; false when one cannot be
  // integrated.
  auto addSurfaces = [&](const auto& members) {
    for (const auto& member : members) {
      double a = 0.0, flux = 0.0;
      QORMathVector first, square;
      // Only the area and its first moment are used; a free shell adds no volume here, even if it
      // encloses some.
      if (!member->Moments(a, first, flux, square))
        return false;
      totalArea += a;
      areaMoment += first;
    }
    return true;
  };
  if (!addSurfaces(_shells) || !addSurfaces(_faces))
    return E_FAIL;
  // As soon as there is volume, the centre is that of the volumes alone, and free surfaces count
  // only towards the area.
  const QORMathVector c = totalVolume > 0.0
                              ? volumeMoment / totalVolume
                              : (totalArea > 0.0 ? areaMoment / totalArea : QORMathVector());
  // The outputs are written only here, so a member that fails leaves them as the caller had them.
  QORExchangeModelNumerics::Write(c, centre);
  volume = totalVolume;
  area = totalArea;
  return S_OK;
}
