// The M2 conversion engine of an import: the MMM transfer engine made on the part's geometric
// container with the import's two tolerances.
#pragma once

#include "QORMMMEngine.h"

/// The engine the document engine makes for each conversion and deletes after it (every M2
/// object made on it goes with it). See QORMMMEngine for the tolerances, modes and transfer.
class QORDXM2Engine : public QORMMMEngine {
public:
  /// An engine on container (held by the engine; may be null, see QORMMMEngine) with the
  /// geometric and confusion tolerances in millimetres.
  QORDXM2Engine(QORGeoFactory* container, double geometricTolerance, double confusionTolerance);
  ~QORDXM2Engine() override;
};
