// Call-back interface of a surface importer: the M2 surface object asks it for its C2 patches.
#pragma once

#include "QORSurface.h"

class QORBaseUnknown;

/// Implemented by the module's surface importers (which derive from their reference-counted base
/// as well). The platform never sees the importer otherwise.
class QORDXM2SurfaceImporter {
public:
  virtual ~QORDXM2SurfaceImporter();

  /// Called by the QORDXM2Surface constructor, once, with an empty list (and again by
  /// QORDXM2Surface::MakeC2 on an object still without a patch): appends the C2 patches of the
  /// importer's surface in grid order, U-major (patch (i, j), from 0, at position i nbV + j + 1 of
  /// the 1-based list), and sets the counts along U and V (preset to 0). The patches stay in their
  /// container; the M2 surface holds a handle on each. A platform error raised here leaves the
  /// QORDXM2Surface constructor.
  virtual void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) = 0;

  /// The reference-counted object that implements this interface, which the M2 surface keeps a
  /// reference on and gives out through GetImportedSurface; null when there is none. The default
  /// finds it by a cross cast (an importer that is also a QORBaseUnknown).
  virtual QORBaseUnknown* GetImporterObject();
};
