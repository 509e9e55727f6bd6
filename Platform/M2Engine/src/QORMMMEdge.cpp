// Base of the M2 edges: p-curves, 3D curve and vertex tolerances.
#include "QORMMMEdge.h"

#include "QORDXM2PCurve.h"
#include "QOREdgeCurve.h"

#include <algorithm>

// Holds what defines an M2 edge: p-curves with their senses, an optional 3D curve, and a vertex
// and tolerance for each end. Setters answer 1 when they accept and 0 when they refuse, in which
// case the edge is unchanged. P-curves are counted from 1.
QORMMMEdge::QORMMMEdge(QORMMMEngine* engine, unsigned int id)
    : QORMMMObject(engine, id, QORMMMTypeEdge) {}

QORMMMEdge::~QORMMMEdge() = default;

int QORMMMEdge::AddPCurve(QORMMMObject* pcurve, int sense) {
  // The type test makes the cast below valid. Two objects without engine would compare equal,
  // hence the separate test for a null engine.
  if (!pcurve || pcurve->GetType() != QORMMMTypePCurve || pcurve->GetEngine() != GetEngine() ||
      !GetEngine())
    return 0;
  if (sense != 1 && sense != -1 && sense != 0)
    return 0;
  QORDXM2PCurve* typed = static_cast<QORDXM2PCurve*>(pcurve);
  // A p-curve already listed is refused even with another sense.
  for (const Use& use : _pcurves)
    if (use.pcurve == typed)
      return 0;
  _pcurves.push_back({typed, sense});
  return 1;
}

QORDXM2PCurve* QORMMMEdge::GetPCurve(int i, int* sense) const {
  const bool inRange = i >= 1 && i <= GetNumberOfPCurves();
  if (sense)
    *sense = inRange ? _pcurves[static_cast<std::size_t>(i - 1)].sense : 0;
  return inRange ? _pcurves[static_cast<std::size_t>(i - 1)].pcurve : nullptr;
}

int QORMMMEdge::Set3DCurve(QORCurve* curve, int sense) {
  if (sense != 1 && sense != -1)
    return 0;
  // A null curve passes and removes the present one, though sense must still be 1 or -1.
  if (curve && (curve->IsPCurve() || dynamic_cast<QOREdgeCurve*>(curve)))
    return 0;
  _curve = curve;
  _curveSense = sense;
  return 1;
}

QORCurve* QORMMMEdge::Get3DCurve(int* sense) const {
  if (sense)
    *sense = _curve ? _curveSense : 0;
  return _curve.Ptr();
}

int QORMMMEdge::SetTolOnVertex(QORBaseUnknown* vertex, double tolerance, int side) {
  if (side != -1 && side != 1)
    return 0;
  End& end = side < 0 ? _start : _end;
  // A null vertex keeps the one set before, so a call can change the tolerance alone.
  if (vertex)
    end.vertex = vertex;
  end.tolerance = tolerance;
  return 1;
}

QORBaseUnknown* QORMMMEdge::GetVertex(int side, double* tolerance) const {
  if (side != -1 && side != 1) {
    if (tolerance)
      *tolerance = -1.0;
    return nullptr;
  }
  const End& end = side < 0 ? _start : _end;
  if (tolerance)
    *tolerance = end.tolerance;
  return end.vertex.Ptr();
}

void QORMMMEdge::ForgetObject(const QORMMMObject* other) {
  _pcurves.erase(std::remove_if(_pcurves.begin(), _pcurves.end(),
                                [&](const Use& use) { return use.pcurve == other; }),
                 _pcurves.end());
}
