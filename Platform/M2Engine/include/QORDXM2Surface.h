// An M2 surface: the grid of C2 patches a surface importer made for one exchange surface.
#pragma once

#include "QORMMMObject.h"
#include "QORSurface.h"
#include "QORVar.h"

#include <vector>

class QORDXM2SurfaceImporter;

/// The patches come from the importer's CreateC2, U-major: patch (i, j) (from 0) at position
/// i nbV + j + 1 of the list. A complete grid holds nbU x nbV patches, none null; Transfer refuses
/// another ("SurfaceGridERR_402") but the object keeps what it was given.
class QORDXM2Surface : public QORMMMObject {
public:
  /// A surface of importer on engine (which owns it) with the M2 identifier id (0: never found).
  /// Calls importer->CreateC2 with an empty list and keeps the patches (a handle on each) and the
  /// counts; a null importer gives no patch. The object holds a reference on the importer's object
  /// (QORDXM2SurfaceImporter::GetImporterObject) until DontKeepImportedSurface. A platform error
  /// raised by CreateC2 leaves the constructor (the object is not made).
  QORDXM2Surface(QORDXM2SurfaceImporter* importer, QORMMMEngine* engine, unsigned int id);
  ~QORDXM2Surface() override;

  /// Number of patches kept (null entries included).
  int GetNbSurfaces() const { return _list.Size(); }
  /// The patches (owned by the object; null when it has none) and the counts along U and V as
  /// the importer gave them (0, 0 without patches).
  const QORListPtrQORSurface* GetSurfaces(int& nbU, int& nbV) const;
  /// Appends the patches to surfaces (asking the importer once more when the object has none yet
  /// and still knows it) and gives the counts. Returns the number appended.
  int MakeC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV);
  /// The importer's object (a new handle), or a null handle (none, or not kept).
  QOR_var<QORBaseUnknown> GetImportedSurface() const { return _importerObject; }
  /// Releases the importer: GetImportedSurface answers null and MakeC2 no longer asks it. The
  /// patches stay.
  void DontKeepImportedSurface();

private:
  void AskImporter();

  QORDXM2SurfaceImporter* _importer;
  QOR_var<QORBaseUnknown> _importerObject;
  QORListPtrQORSurface _list;
  std::vector<QORSurface_var> _held;
  int _nbU = 0;
  int _nbV = 0;
};
