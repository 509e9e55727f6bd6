// A lump: a 3-D domain of a body, made of volumes (a solid, or solids sharing faces).
#pragma once

#include "QORDomain.h"

class QORVolume;

/// The cells of a lump are its volumes (QORVolume), in order. A lump of one solid holds that
/// solid; a lump of solids that share faces holds each of them.
class QORLump : public QORDomain {
  QOR_DECLARE_CLASS(QORLump)
public:
  QORLump();
  ~QORLump() override;

  /// 3.
  int GetDimension() const override;
  /// Puts volume (made by the same body's CreateVolume, like this lump by its CreateLump) in the
  /// lump that the body's completion builds. The mode is accepted for compatibility. False
  /// (nothing changed) for null, for a lump or volume not awaiting completion, or a volume already
  /// in a lump.
  bool AddVolume(QORVolume* volume, int mode = 1);
  /// QORKindLump.
  int GetKindCode() const override;
};

using QORLump_var = QOR_var<QORLump>;
