// Importer of an exchange point (QORIExchangePoint), or a vertex handed as a point, as one
// cartesian point of the part's container.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedElement.h"

/// Makes one cartesian point of the document engine's container at the input's coordinates; the
/// base Create then hands it to the document as a datum feature. Only CreateInBrastin is
/// overridden. Messages go through the process-wide sink, not the element's.
class PAXDREL_EXPORT QORPartImportedPoint : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedPoint)
public:
  QORPartImportedPoint();
  ~QORPartImportedPoint() override;

  /// A new list (the caller owns it) holding the cartesian point made at the input's point
  /// (QORIExchangePoint) or vertex (QORIExchangeVertex), with status 1. Null, with no status, for
  /// a null engine, an input without QORIExchangeProperty or answering neither interface; for no
  /// container ("QORPartImported.Error.GeomFact") or a point the container refuses, such as a NaN
  /// coordinate ("QORPartImportedPoint.Error.Point" with the input's property). A platform error
  /// raised inside is absorbed (null); any other error passes on.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
};
