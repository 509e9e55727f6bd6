// Procedural offset surface of the modeler: a surface at a constant distance from a basis surface
// it keeps.
#pragma once

#include "QORSurface.h"

/// P(u, v) = B(u, v) + d N_B(u, v): B the basis surface in its own (u, v), N_B its unit normal, d
/// the signed offset distance. The surface holds a reference on its basis; its parameters,
/// periodicity and made limits are the basis's.
class QORProcOffsetSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORProcOffsetSurface)
public:
  ~QORProcOffsetSurface() override;

  /// The basis surface (held by this one; no reference added); null without geometry.
  QORSurface* GetBasisSurface() const;
  /// The signed offset distance along the basis's normal; NaN without geometry.
  double GetOffsetDistance() const;
  /// Whether the kernel surface is an offset surface with its basis.
  bool IsWellFormed() const override;

protected:
  QORProcOffsetSurface();
};

/// The concrete procedural offset surface (late type "QORProcOffsetSurfaceHRX").
class QORProcOffsetSurfaceHRX : public QORProcOffsetSurface {
  QOR_DECLARE_CLASS(QORProcOffsetSurfaceHRX)
public:
  QORProcOffsetSurfaceHRX();
  ~QORProcOffsetSurfaceHRX() override;
  /// QORKindProcOffsetSurface.
  int GetKindCode() const override;
};

using QORProcOffsetSurface_var = QOR_var<QORProcOffsetSurface>;
using QORProcOffsetSurfaceHRX_var = QOR_var<QORProcOffsetSurfaceHRX>;
