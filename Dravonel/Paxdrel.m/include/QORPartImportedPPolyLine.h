// Importer of an exchange 2D polyline (QORIExchangePPolyline) as one p-line per segment.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedPLine.h"

/// Each segment between two points, mapped onto the support's grid, becomes the p-lines of the
/// p-line importer's road; a segment shorter than the container's resolution after mapping is
/// skipped and the next one starts from the last point kept, so the chain has no gap.
class PAXDREL_EXPORT QORPartImportedPPolyLine : public QORPartImportedPLine {
  QOR_DECLARE_CLASS(QORPartImportedPPolyLine)
public:
  QORPartImportedPPolyLine();
  ~QORPartImportedPPolyLine() override;

  /// A new list (the caller owns it) of the p-lines of every segment, or null when none was made
  /// (null engine, no support surface, fewer than two points). A negative point count, or one
  /// whose coordinates do not fit an int, records status 6 and reads nothing. Without container:
  /// "QORPartImported.Error.GeomFact" through the process-wide sink and a QORPartError; platform
  /// errors are raised again from this class's source. No other status is recorded.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
};
