// Importer of an exchange axis system (QORIExchangeCoordinateSystem) as an axis-system body.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedElement.h"

/// Makes the axis-system body of an exchange coordinate system in the document engine's
/// container; the base Create then hands that body to the document as a datum feature (moved
/// first when a transformation is set). Only CreateInBrastin is overridden.
class PAXDREL_EXPORT QORPartImportedCoordinateSystem : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedCoordinateSystem)
public:
  QORPartImportedCoordinateSystem();
  ~QORPartImportedCoordinateSystem() override;

  /// A new list (the caller owns it) holding the axis-system body made in the engine's container
  /// from the input's axes (the directions are the columns of the exchange array) and origin; an
  /// input that is no coordinate system reads as zero axes and gives no body. Null for a null
  /// engine or when no body could be made (zero, NaN or coplanar directions). Without a
  /// container, sends "QORPartImported.Error.GeomFact" (no property) and raises a QORPartError;
  /// every platform error leaves raised again from this class's source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
};
