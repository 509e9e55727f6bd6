// Importer of an exchange cloud polygon (QORIExchangeCloudPolygon) as one cloud body of the
// part's container.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedElement.h"

/// Makes one cloud body holding one cloud of all the input's points, in their order; the base
/// Create then hands the body to the document as a datum feature. Only CreateInBrastin is
/// overridden.
class PAXDREL_EXPORT QORPartImportedCloud : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedCloud)
public:
  QORPartImportedCloud();
  ~QORPartImportedCloud() override;

  /// A new list (the caller owns it) holding the cloud body, with status 1; an input that is no
  /// cloud polygon gives a body with an empty cloud. Null for a null engine. Foreign data that
  /// cannot be read (a negative count, one too large for its coordinates to be held, a data
  /// query failing for a non-zero count, a NaN or infinite coordinate) records status 6 and makes
  /// nothing. Without the container's protected interface, sends
  /// "QORPartImported.Error.GeomFact" and raises a QORPartError; a body the container does not
  /// make raises a QORPartError; every platform error leaves raised again from this class's
  /// source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
};
