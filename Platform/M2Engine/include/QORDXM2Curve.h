// An M2 curve: the C2 curves a curve importer made for one exchange curve.
#pragma once

#include "QORDXM2CurveImporter.h"
#include "QORMMMObject.h"
#include "QORVar.h"

#include <vector>

/// Transfer makes a wire body of the curves, chained as QORMMMTools::GetValidCurvesWithOri
/// orders them.
class QORDXM2Curve : public QORMMMObject {
public:
  /// A curve of importer on engine (which owns it) with the M2 identifier id (0: never found).
  /// Calls importer->CreateC2 once with an empty list and keeps the curves (a handle on each
  /// non-null one); a null importer gives none. The object holds a reference on the importer's
  /// object (QORDXM2CurveImporter::GetImporterObject). A platform error raised by CreateC2 leaves
  /// the constructor.
  QORDXM2Curve(QORDXM2CurveImporter* importer, QORMMMEngine* engine, unsigned int id);
  ~QORDXM2Curve() override;

  /// Number of C2 curves kept.
  int GetNbC2Curves() const { return _curves.Size(); }
  /// The curves (owned by the object).
  const QORListPtrQORCurve& GetC2Curves() const { return _curves; }
  /// The importer's object (a new handle), or a null handle.
  QOR_var<QORBaseUnknown> GetImportedCurve() const { return _importerObject; }

private:
  QOR_var<QORBaseUnknown> _importerObject;
  QORListPtrQORCurve _curves;
  std::vector<QORCurve_var> _held;
};
