// Importer of an exchange edge given on its own: its 3D curve as an M2 curve object, which the M2
// road of the element turns into a wire body and a datum feature.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedElement.h"

/// Made by the import mapping's factory or the VRAX document's dispatcher for a QORIExchangeEdge.
/// The M2 object it makes is the curve importer's M2 curve, owned by the M2 engine.
class PAXDREL_EXPORT QORPartImportedEdge : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedEdge)
public:
  QORPartImportedEdge();
  ~QORPartImportedEdge() override;

  /// The element's engine road (CreateWithM2Y7); always a null handle.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;
  /// The M2 curve object of input's curve (the edge itself when it answers QORIExchangeCurve,
  /// else its GetCurve), made by the curve's importer and stored as this element's M2 object; the
  /// engine owns it. Null for an input that is no edge or a curve type without importer (status
  /// 2, "Type of Element is not known" trace), or when the curve importer makes nothing (the
  /// input gets the curve's status, 0 where the curve reported 1). A platform error is traced
  /// and absorbed (null); any other error propagates.
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine) override;
};
