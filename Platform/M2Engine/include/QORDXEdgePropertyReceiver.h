// Call-back interface of the document engine: receives the properties of the input edges with the
// modeler edges they became.
#pragma once

#include "QORCell.h"

class QORBaseUnknown;

/// Implemented by the module's document engine; handed to
/// QORDXImportEdgeTracker::ReportPropertiesAfterM2Y7.
class QORDXEdgePropertyReceiver {
public:
  virtual ~QORDXEdgePropertyReceiver();

  /// Called once per stored edge property whose M2 edge has resulting cells: edgeProperty is the
  /// input edge's property (the tracker's reference; AddRef to keep it), edgeCells the modeler
  /// edges (held by their body) it became.
  virtual void ReceiveEdgeProperty(QORBaseUnknown* edgeProperty,
                                   const QORListPtrQORCell& edgeCells) = 0;
};
