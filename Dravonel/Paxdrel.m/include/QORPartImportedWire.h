// Importer of an exchange loop (QORIExchangeLoop) or a standalone exchange wire
// (QORIExchangeWire): the curve of each edge through its own importer, a loop sewn into a wire.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedElement.h"

/// Imports each edge's curve through the curve's own importer, in edge order. A loop's curves are
/// sewn into one wire body (status 1); a wire's are never sewn here: its curves come back with
/// status -1 and the base Create hands each of them over as a datum feature of its own (the
/// document makes a one-curve wire body of each). An edge whose curve has no importer stops the
/// whole input with status 4 and nothing made.
class PAXDREL_EXPORT QORPartImportedWire : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedWire)
public:
  QORPartImportedWire();
  ~QORPartImportedWire() override;

  /// A new list holding the loop's wire body, or the curves made (possibly null). Null for a null
  /// engine, and with status 4 for an edge whose curve type has no importer. A loop without a
  /// geometric container sends "QORPartImported.Error.GeomFact" and raises a QORPartError;
  /// platform errors are raised again from this class's source, what was made dropped.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
};

PAXDREL_EXPORT QORIExchangeElement_var CreateImportedWireInstance();
