// The import mapping's table: one importer factory per exchange interface.
#pragma once

#include "PaxdrelExport.h"
#include "QORExchangeForward.h"
#include "QORSystemTypes.h"

class QORExchangeMapping;

/// One row of the table: the exchange interface whose identifier keys it, the importer class
/// its factory makes, and the factory (null while that importer class is not in the module: the
/// row's constructor then makes nothing).
struct QORPartImportFactoryRow {
  const IID* interfaceId;
  const char* interfaceName;
  const char* importerClass;
  QORIExchangeElement_var (*factory)();
};

/// The 35 rows the document engine's InitializeMapping puts in an import mapping, in their fixed
/// order. A loop is imported as a wire and a cloud polygon as a cloud; the blend surface, the
/// intersection curve, the curve from a p-curve and the exchange wire have no row.
class PAXDREL_EXPORT QORPartImportFactoryTable {
public:
  static constexpr int kRowCount = 35;

  /// The rows, in the order they are added to a mapping.
  static const QORPartImportFactoryRow* Rows();
  /// Adds one constructor per row, in order, to mapping (which owns them from then on). A row
  /// without factory still gets its constructor, which constructs nothing. E_INVALIDARG for a
  /// null mapping; E_OUTOFMEMORY when a constructor cannot be allocated (the rows added before
  /// stay); else S_OK.
  static HRESULT Fill(QORExchangeMapping* mapping);
};

/// QORPartImportFactoryTable::Fill under the name the document engine calls it by.
PAXDREL_EXPORT void FillPartImportMapping(QORExchangeMapping* mapping);

/// Factories of the plane, cylinder and B-spline surface rows: a new importer of their class seen
/// as QORIExchangeElement, the handle holding the only reference; null when it cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedPlaneInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedCylinderInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedSurfaceOfRevolutionInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedTabulatedCylinderInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedBSplineSurfaceInstance();
/// Factories of the sphere, torus and cone rows, as those above.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedSphereInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedTorusInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedConeInstance();
/// Factory of the offset surface row: a new QORPartImportedOffsetSurface, as the plane row's.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedOffsetSurfaceInstance();
/// Factory of the ruled surface row: a new QORPartImportedRuledSurface, as the plane row's.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedRuledSurfaceInstance();
/// A new QORPartImportedBlendSurface, as the plane row's factory; no row of the table has it: the
/// VRAX document's dispatcher makes blends.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedBlendSurfaceInstance();

/// Factory of the coordinate-system row: a new QORPartImportedCoordinateSystem seen as
/// QORIExchangeElement, the handle holding the only reference; null when the importer cannot be
/// allocated or does not answer QORIExchangeElement.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedCoordinateSystemInstance();

/// Factory of the face row: a new QORPartImportedFace seen as QORIExchangeElement, the handle
/// holding the only reference; null when it cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedFaceInstance();

/// Factory of the shell row: a new QORPartImportedShell seen as QORIExchangeElement, the handle
/// holding the only reference; null when it cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedShellInstance();
/// Factory of the joined-shell row: a new QORPartImportedJoinedShell, as the shell's factory.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedJoinedShellInstance();
/// Factory of the volume row: a new QORPartImportedVolume, as the shell row's.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedVolumeInstance();

/// Factories of the curve rows: a new importer of their class seen as QORIExchangeElement, the
/// handle holding the only reference; null when the importer cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedBSplineCurveInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedCircleInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedEllipseInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedLineInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedPolyLineInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedHyperbolaInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedParabolaInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedOffsetCurveInstance();
/// Factories of the p-curve rows: a new importer of their class seen as QORIExchangeElement, the
/// handle holding the only reference; null when the importer cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedBSplinePCurveInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedPLineInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedPPolyLineInstance();

/// Factories of the point and cloud rows: a new importer of their class seen as
/// QORIExchangeElement, the handle holding the only reference; null when it cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedPointInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedCloudInstance();

/// Factories of the edge and edge-use rows: a new importer of their class seen as
/// QORIExchangeElement, the handle holding the only reference; null when it cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedEdgeInstance();
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedEdgeUseInstance();

/// Factory of the trimmed-surface row: a new QORPartImportedTrimmedSurface seen as
/// QORIExchangeElement, the handle holding the only reference; null when it cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedTrimmedSurfaceInstance();
