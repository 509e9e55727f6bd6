// Importer of an exchange polyline (QORIExchangePolyLine) as one modeler line per segment.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedCurve.h"

/// Each segment of the polyline at least as long as the container's resolution becomes a line;
/// shorter ones are skipped without a gap, since the next segment starts at the same point.
class PAXDREL_EXPORT QORPartImportedPolyLine : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedPolyLine)
public:
  QORPartImportedPolyLine();
  ~QORPartImportedPolyLine() override;

  /// A new list of the lines made, in order, or null when no segment gave one (no status
  /// recorded). A negative point count, or one whose coordinate count does not fit an int,
  /// records status 6 and reads nothing. Null for a null engine. Without a container, sends
  /// "QORPartImported.Error.GeomFact" through the element's sink and raises a QORPartError; a
  /// segment the container refuses sends "QORPartImportedPolyLine.Error.PolyLine" and raises;
  /// every platform error is raised again from this class's source, the lines made so far
  /// dropped from the list.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
};
