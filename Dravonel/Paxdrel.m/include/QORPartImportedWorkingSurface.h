// Holder of one C2 patch of a surface importer's grid.
#pragma once

#include "PaxdrelExport.h"
#include "QORBaseUnknown.h"
#include "QORSurface.h"
#include "QORVar.h"

/// One patch of the grid a surface importer made; the p-curve importers build on it. Made and
/// deleted by the surface importer that keeps it.
class PAXDREL_EXPORT QORPartImportedWorkingSurface {
public:
  QORPartImportedWorkingSurface();
  /// Releases the held surface (which stays in its container).
  virtual ~QORPartImportedWorkingSurface();
  QORPartImportedWorkingSurface(const QORPartImportedWorkingSurface&) = delete;
  QORPartImportedWorkingSurface& operator=(const QORPartImportedWorkingSurface&) = delete;

  /// A new handle on the held surface; a null handle when empty.
  QORSurface_var GetSurface() const { return _Surface; }
  /// Holds surface when it is a modeler surface; anything else (null included) leaves the holder
  /// as it was.
  void SetSurface(const QORBaseUnknown_var& surface);

private:
  QORSurface_var _Surface;
};
