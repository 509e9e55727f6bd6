// Offset surface of the modeler: a surface at a constant distance from another, kept as geometry
// of its own.
#pragma once

#include "QORSurface.h"

/// P(u, v) = B(u, v) + d N_B(u, v): B the basis surface given at creation in its own (u, v), N_B
/// its unit normal, d the signed distance. The offset keeps a copy of the basis's geometry and
/// does not hold the basis object (see QORProcOffsetSurface for one that does). Its parameters,
/// periodicity and made limits are the basis's.
class QOROffsetSurface : public QORSurface {
  QOR_DECLARE_CLASS(QOROffsetSurface)
public:
  ~QOROffsetSurface() override;
  /// Whether the kernel surface is an offset surface.
  bool IsWellFormed() const override;

protected:
  QOROffsetSurface();
};

/// The concrete offset surface (late type "QOROffsetSurfaceHRX").
class QOROffsetSurfaceHRX : public QOROffsetSurface {
  QOR_DECLARE_CLASS(QOROffsetSurfaceHRX)
public:
  QOROffsetSurfaceHRX();
  ~QOROffsetSurfaceHRX() override;
  /// QORKindOffsetSurface.
  int GetKindCode() const override;
};

using QOROffsetSurface_var = QOR_var<QOROffsetSurface>;
using QOROffsetSurfaceHRX_var = QOR_var<QOROffsetSurfaceHRX>;
