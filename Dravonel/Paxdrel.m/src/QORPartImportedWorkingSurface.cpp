// Holder of one C2 patch of a surface importer's grid.
#include "QORPartImportedWorkingSurface.h"

QORPartImportedWorkingSurface::QORPartImportedWorkingSurface() = default;

QORPartImportedWorkingSurface::~QORPartImportedWorkingSurface() { _Surface = nullptr; }

void QORPartImportedWorkingSurface::SetSurface(const QORBaseUnknown_var& surface) {
  if (auto* patch = dynamic_cast<QORSurface*>(surface.Ptr()))
    _Surface = patch;
}
