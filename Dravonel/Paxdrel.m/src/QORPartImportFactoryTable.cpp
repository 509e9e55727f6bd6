// The import mapping's table: one importer factory per exchange interface.
#include "QORPartImportFactoryTable.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeMapping.h"
#include "QORIExchangeElement.h"
#include "QORPartImportedBSplineCurve.h"
#include "QORPartImportedBSplinePCurve.h"
#include "QORPartImportedBSplineSurface.h"
#include "QORPartImportedBlendSurface.h"
#include "QORPartImportedCircle.h"
#include "QORPartImportedCloud.h"
#include "QORPartImportedCompositeCurve.h"
#include "QORPartImportedCoordinateSystem.h"
#include "QORPartImportedCone.h"
#include "QORPartImportedCylinder.h"
#include "QORPartImportedSurfaceOfRevolution.h"
#include "QORPartImportedTabulatedCylinder.h"
#include "QORPartImportedDitto.h"
#include "QORPartImportedEdge.h"
#include "QORPartImportedEdgeUse.h"
#include "QORPartImportedEllipse.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedGroup.h"
#include "QORPartImportedHyperbola.h"
#include "QORPartImportedLine.h"
#include "QORPartImportedOffsetCurve.h"
#include "QORPartImportedOffsetSurface.h"
#include "QORPartImportedPLine.h"
#include "QORPartImportedPPolyLine.h"
#include "QORPartImportedParabola.h"
#include "QORPartImportedPlane.h"
#include "QORPartImportedPoint.h"
#include "QORPartImportedPolyLine.h"
#include "QORPartImportedRuledSurface.h"
#include "QORPartImportedJoinedShell.h"
#include "QORPartImportedShell.h"
#include "QORPartImportedSphere.h"
#include "QORPartImportedTorus.h"
#include "QORPartImportedTrimmedSurface.h"
#include "QORPartImportedVolume.h"
#include "QORPartImportedWire.h"

#include <new>

namespace {

// A new importer of class Importer, handed out as the only reference.
template <class Importer>
QORIExchangeElement_var MakeImporter() {
  // The nothrow form turns a lack of memory into a null pointer, which suits a module that answers
  // with handles and HRESULTs. It covers the allocation alone: an exception raised inside the
  // importer's own constructor would still pass through to the caller.
  Importer* importer = new (std::nothrow) Importer;
  // An empty handle is the sign of failure here, so a caller of any factory in the table has to
  // test the handle before using the importer.
  if (!importer)
    return QORIExchangeElement_var();
  // The handle takes its own reference beside the one the object was created with, so for a moment
  // the count is two.
  QORIExchangeElement_var handle(importer);
  // Gives up the creation reference, which brings the count from two down to the one the handle
  // holds. The order matters: released before the handle existed, the importer would lose its last
  // reference and be destroyed. Left out, the importer would never be freed.
  importer->Release();
  return handle;
}

// The order is the order of the mapping, which Construct tries first to last: it must not change.
// A row whose importer class is not in the module yet has no factory.
const QORPartImportFactoryRow kRows[QORPartImportFactoryTable::kRowCount] = {
    {&IID_QORIExchangeEdge, "QORIExchangeEdge", "QORPartImportedEdge", &CreateImportedEdgeInstance},
    {&IID_QORIExchangeTrimmedSurface, "QORIExchangeTrimmedSurface", "QORPartImportedTrimmedSurface",
     &CreateImportedTrimmedSurfaceInstance},
    {&IID_QORIExchangeFace, "QORIExchangeFace", "QORPartImportedFace", &CreateImportedFaceInstance},
    {&IID_QORIExchangeEdgeUse, "QORIExchangeEdgeUse", "QORPartImportedEdgeUse",
     &CreateImportedEdgeUseInstance},
    {&IID_QORIExchangeVolume, "QORIExchangeVolume", "QORPartImportedVolume",
     &CreateImportedVolumeInstance},
    {&IID_QORIExchangeShell, "QORIExchangeShell", "QORPartImportedShell",
     &CreateImportedShellInstance},
    {&IID_QORIExchangeDitto, "QORIExchangeDitto", "QORPartImportedDitto",
     &CreateImportedDittoInstance},
    {&IID_QORIExchangeGroup, "QORIExchangeGroup", "QORPartImportedGroup",
     &CreateImportedGroupInstance},
    {&IID_QORIExchangeBSplineCurve, "QORIExchangeBSplineCurve", "QORPartImportedBSplineCurve",
     &CreateImportedBSplineCurveInstance},
    {&IID_QORIExchangeBSplineSurface, "QORIExchangeBSplineSurface", "QORPartImportedBSplineSurface",
     &CreateImportedBSplineSurfaceInstance},
    {&IID_QORIExchangeCircle, "QORIExchangeCircle", "QORPartImportedCircle",
     &CreateImportedCircleInstance},
    {&IID_QORIExchangeCompositeCurve, "QORIExchangeCompositeCurve", "QORPartImportedCompositeCurve",
     &CreateImportedCompositeCurveInstance},
    {&IID_QORIExchangeEllipse, "QORIExchangeEllipse", "QORPartImportedEllipse",
     &CreateImportedEllipseInstance},
    {&IID_QORIExchangeHyperbola, "QORIExchangeHyperbola", "QORPartImportedHyperbola",
     &CreateImportedHyperbolaInstance},
    {&IID_QORIExchangeLine, "QORIExchangeLine", "QORPartImportedLine", &CreateImportedLineInstance},
    {&IID_QORIExchangeLoop, "QORIExchangeLoop", "QORPartImportedWire", &CreateImportedWireInstance},
    {&IID_QORIExchangeParabola, "QORIExchangeParabola", "QORPartImportedParabola",
     &CreateImportedParabolaInstance},
    {&IID_QORIExchangePlane, "QORIExchangePlane", "QORPartImportedPlane",
     &CreateImportedPlaneInstance},
    {&IID_QORIExchangeCylinder, "QORIExchangeCylinder", "QORPartImportedCylinder",
     &CreateImportedCylinderInstance},
    {&IID_QORIExchangeCone, "QORIExchangeCone", "QORPartImportedCone", &CreateImportedConeInstance},
    {&IID_QORIExchangeSphere, "QORIExchangeSphere", "QORPartImportedSphere",
     &CreateImportedSphereInstance},
    {&IID_QORIExchangeTorus, "QORIExchangeTorus", "QORPartImportedTorus",
     &CreateImportedTorusInstance},
    {&IID_QORIExchangePoint, "QORIExchangePoint", "QORPartImportedPoint",
     &CreateImportedPointInstance},
    {&IID_QORIExchangePolyLine, "QORIExchangePolyLine", "QORPartImportedPolyLine",
     &CreateImportedPolyLineInstance},
    {&IID_QORIExchangePPolyline, "QORIExchangePPolyline", "QORPartImportedPPolyLine",
     &CreateImportedPPolyLineInstance},
    {&IID_QORIExchangeRuledSurface, "QORIExchangeRuledSurface", "QORPartImportedRuledSurface",
     &CreateImportedRuledSurfaceInstance},
    {&IID_QORIExchangeOffsetSurface, "QORIExchangeOffsetSurface", "QORPartImportedOffsetSurface",
     &CreateImportedOffsetSurfaceInstance},
    {&IID_QORIExchangeOffsetCurve, "QORIExchangeOffsetCurve", "QORPartImportedOffsetCurve",
     &CreateImportedOffsetCurveInstance},
    {&IID_QORIExchangeSurfaceOfRevolution, "QORIExchangeSurfaceOfRevolution",
     "QORPartImportedSurfaceOfRevolution", &CreateImportedSurfaceOfRevolutionInstance},
    {&IID_QORIExchangeTabulatedCylinder, "QORIExchangeTabulatedCylinder",
     "QORPartImportedTabulatedCylinder", &CreateImportedTabulatedCylinderInstance},
    {&IID_QORIExchangePLine, "QORIExchangePLine", "QORPartImportedPLine",
     &CreateImportedPLineInstance},
    {&IID_QORIExchangeBSplinePCurve, "QORIExchangeBSplinePCurve", "QORPartImportedBSplinePCurve",
     &CreateImportedBSplinePCurveInstance},
    {&IID_QORIExchangeCloudPolygon, "QORIExchangeCloudPolygon", "QORPartImportedCloud",
     &CreateImportedCloudInstance},
    {&IID_QORIExchangeJoinedShell, "QORIExchangeJoinedShell", "QORPartImportedJoinedShell",
     &CreateImportedJoinedShellInstance},
    {&IID_QORIExchangeCoordinateSystem, "QORIExchangeCoordinateSystem",
     "QORPartImportedCoordinateSystem", &CreateImportedCoordinateSystemInstance},
};

} // namespace

// The factories from here on each fix MakeImporter to one class, giving the rows a plain function
// whose address can be stored. Their signature has to stay that of the row's factory member: no
// argument, and a handle as the result. Each call makes a new importer, so no state is shared
// between two imported elements through the factory.
QORIExchangeElement_var CreateImportedPlaneInstance() {
  return MakeImporter<QORPartImportedPlane>();
}

QORIExchangeElement_var CreateImportedBSplineSurfaceInstance() {
  return MakeImporter<QORPartImportedBSplineSurface>();
}

QORIExchangeElement_var CreateImportedCylinderInstance() {
  return MakeImporter<QORPartImportedCylinder>();
}

QORIExchangeElement_var CreateImportedSphereInstance() {
  return MakeImporter<QORPartImportedSphere>();
}

QORIExchangeElement_var CreateImportedTorusInstance() {
  return MakeImporter<QORPartImportedTorus>();
}

QORIExchangeElement_var CreateImportedConeInstance() { return MakeImporter<QORPartImportedCone>(); }

QORIExchangeElement_var CreateImportedOffsetSurfaceInstance() {
  return MakeImporter<QORPartImportedOffsetSurface>();
}

QORIExchangeElement_var CreateImportedRuledSurfaceInstance() {
  return MakeImporter<QORPartImportedRuledSurface>();
}

QORIExchangeElement_var CreateImportedBlendSurfaceInstance() {
  return MakeImporter<QORPartImportedBlendSurface>();
}

QORIExchangeElement_var CreateImportedSurfaceOfRevolutionInstance() {
  return MakeImporter<QORPartImportedSurfaceOfRevolution>();
}

QORIExchangeElement_var CreateImportedTabulatedCylinderInstance() {
  return MakeImporter<QORPartImportedTabulatedCylinder>();
}

QORIExchangeElement_var CreateImportedCoordinateSystemInstance() {
  return MakeImporter<QORPartImportedCoordinateSystem>();
}

QORIExchangeElement_var CreateImportedBSplineCurveInstance() {
  return MakeImporter<QORPartImportedBSplineCurve>();
}

// The face row is third, straight after the trimmed surface row, so a lookup that goes from first
// to last meets the trimmed surface interface before this one.
QORIExchangeElement_var CreateImportedFaceInstance() { return MakeImporter<QORPartImportedFace>(); }

// Shells and joined shells have separate interfaces and separate rows. The shell row is sixth and
// the joined shell row is next to last, so the plain shell interface is tried well before the
// joined one.
QORIExchangeElement_var CreateImportedShellInstance() {
  return MakeImporter<QORPartImportedShell>();
}

QORIExchangeElement_var CreateImportedJoinedShellInstance() {
  return MakeImporter<QORPartImportedJoinedShell>();
}

QORIExchangeElement_var CreateImportedVolumeInstance() {
  return MakeImporter<QORPartImportedVolume>();
}

QORIExchangeElement_var CreateImportedCircleInstance() {
  return MakeImporter<QORPartImportedCircle>();
}

QORIExchangeElement_var CreateImportedEllipseInstance() {
  return MakeImporter<QORPartImportedEllipse>();
}

// This is the factory of the first row, so the edge interface is the first one tried for an
// element.
QORIExchangeElement_var CreateImportedEdgeInstance() { return MakeImporter<QORPartImportedEdge>(); }

QORIExchangeElement_var CreateImportedTrimmedSurfaceInstance() {
  return MakeImporter<QORPartImportedTrimmedSurface>();
}

QORIExchangeElement_var CreateImportedEdgeUseInstance() {
  return MakeImporter<QORPartImportedEdgeUse>();
}

QORIExchangeElement_var CreateImportedLineInstance() { return MakeImporter<QORPartImportedLine>(); }

QORIExchangeElement_var CreateImportedCompositeCurveInstance() {
  return MakeImporter<QORPartImportedCompositeCurve>();
}

QORIExchangeElement_var CreateImportedOffsetCurveInstance() {
  return MakeImporter<QORPartImportedOffsetCurve>();
}

QORIExchangeElement_var CreateImportedPolyLineInstance() {
  return MakeImporter<QORPartImportedPolyLine>();
}

QORIExchangeElement_var CreateImportedBSplinePCurveInstance() {
  return MakeImporter<QORPartImportedBSplinePCurve>();
}

QORIExchangeElement_var CreateImportedPLineInstance() {
  return MakeImporter<QORPartImportedPLine>();
}

// The interface of this row is spelled QORIExchangePPolyline, with a small l, while the importer
// class and this factory have PPolyLine. A search for one spelling does not find the other.
QORIExchangeElement_var CreateImportedPPolyLineInstance() {
  return MakeImporter<QORPartImportedPPolyLine>();
}

QORIExchangeElement_var CreateImportedPointInstance() {
  return MakeImporter<QORPartImportedPoint>();
}

// Class and interface names differ here: this factory is registered for QORIExchangeCloudPolygon,
// not for an interface named after the importer class.
QORIExchangeElement_var CreateImportedCloudInstance() {
  return MakeImporter<QORPartImportedCloud>();
}

QORIExchangeElement_var CreateImportedHyperbolaInstance() {
  return MakeImporter<QORPartImportedHyperbola>();
}

QORIExchangeElement_var CreateImportedParabolaInstance() {
  return MakeImporter<QORPartImportedParabola>();
}

// Gives the address of the first row and no length, so a caller that walks the table has to stop
// after kRowCount rows. The rows are constant and live as long as the module, so nothing is to be
// freed.
const QORPartImportFactoryRow* QORPartImportFactoryTable::Rows() { return kRows; }

// Makes one constructor object for each row, in table order, and adds it to the mapping. The
// result is E_INVALIDARG for a null mapping, E_OUTOFMEMORY when an object cannot be made, and S_OK
// once the whole table is in.
HRESULT QORPartImportFactoryTable::Fill(QORExchangeMapping* mapping) {
  if (!mapping)
    return E_INVALIDARG;
  // The loop covers the full declared size of the array, kRowCount, and not just the rows written
  // out. The two must agree: too many rows do not compile, but too few leave zeroed rows at the
  // end, with a null interfaceId.
  for (const QORPartImportFactoryRow& row : kRows) {
    // The interface identifier is dereferenced, so a row cannot do without one. The factory
    // pointer is only passed on, without being called, so no importer is made while the mapping is
    // filled.
    auto* constructor =
        new (std::nothrow) QORExchangeInstanceConstructor(*row.interfaceId, row.factory);
    // Stops at the first failure without undoing anything: the rows before this one stay in the
    // mapping. If the tenth object cannot be made, the mapping keeps the first nine.
    if (!constructor)
      return E_OUTOFMEMORY;
    // The raw pointer is handed over and Fill keeps no copy and deletes nothing, so from here on
    // the object is the mapping's to look after. Adding in loop order is what carries the order of
    // the rows into the mapping.
    mapping->Add(constructor);
  }
  return S_OK;
}

// An entry point without a result: the HRESULT of Fill ends here. A caller that must know whether
// the whole table went in has to call Fill itself.
void FillPartImportMapping(QORExchangeMapping* mapping) {
  QORPartImportFactoryTable::Fill(mapping);
}
