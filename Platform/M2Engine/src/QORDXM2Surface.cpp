// M2 surfaces: the C2 patches a surface importer made, asked for through its call-back.
#include "QORDXM2Surface.h"

#include "QORDXM2SurfaceImporter.h"

// Asks the importer for its C2 patches at construction and keeps them for later callers. MakeC2
// asks again only while the list is empty and the importer is still known.
QORDXM2Surface::QORDXM2Surface(QORDXM2SurfaceImporter* importer, QORMMMEngine* engine,
                               unsigned int id)
    : QORMMMObject(engine, id, QORMMMTypeSurface), _importer(importer) {
  if (!_importer)
    return;
  _importerObject = _importer->GetImporterObject();
  AskImporter();
}

QORDXM2Surface::~QORDXM2Surface() = default;

void QORDXM2Surface::AskImporter() {
  QORListPtrQORSurface made;
  int nbU = 0, nbV = 0;
  _importer->CreateC2(made, nbU, nbV);
  for (int i = 1; i <= made.Size(); ++i) {
    // Null patches stay in the list, keeping the importer's positions, but are not held.
    _list.Append(made[i]);
    if (made[i])
      _held.emplace_back(made[i]);
  }
  _nbU = nbU;
  _nbV = nbV;
}

const QORListPtrQORSurface* QORDXM2Surface::GetSurfaces(int& nbU, int& nbV) const {
  nbU = _list.Size() > 0 ? _nbU : 0;
  nbV = _list.Size() > 0 ? _nbV : 0;
  return _list.Size() > 0 ? &_list : nullptr;
}

// Appends to surfaces without clearing it, yet returns only this object's count.
int QORDXM2Surface::MakeC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  if (_list.Size() == 0 && _importer)
    AskImporter();
  for (int i = 1; i <= _list.Size(); ++i)
    surfaces.Append(_list[i]);
  GetSurfaces(nbU, nbV);
  return _list.Size();
}

// Patches already made remain available; only asking again becomes impossible.
void QORDXM2Surface::DontKeepImportedSurface() {
  _importer = nullptr;
  _importerObject = nullptr;
}
