// A lump: a 3-D domain of a body, made of volumes (a solid, or solids sharing faces).
#pragma once

#include "QORDomain.h"

/// The cells of a lump are its volumes (QORVolume), in order. A lump of one solid holds that
/// solid; a lump of solids that share faces holds each of them.
class QORLump : public QORDomain {
  QOR_DECLARE_CLASS(QORLump)
public:
  QORLump();
  ~QORLump() override;

  /// 3.
  int GetDimension() const override;
  /// QORKindLump.
  int GetKindCode() const override;
};

using QORLump_var = QOR_var<QORLump>;
