// Point of the modeler defined by a surface and a parameter (u, v) on it.
#pragma once

#include "QORPoint.h"
#include "QORSurParam.h"

class QORSurface;

/// The point of a surface at (u, v) in the surface's modeler parameters; the point holds a
/// reference on its surface. Its position is the surface's point there.
class QORPointOnSurface : public QORPoint {
  QOR_DECLARE_CLASS(QORPointOnSurface)
public:
  ~QORPointOnSurface() override;

  /// The surface (held by the point, no reference added); null without geometry.
  QORSurface* GetSurface() const;
  /// The parameter (u, v) on the surface.
  QORSurParam GetSurParam() const;
  /// The surface's point at (u, v).
  QORMathPoint GetPoint() const override;
  /// The surface.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QORPointOnSurface();
};

/// The concrete point on a surface (late type "QORPointOnSurfaceHRX").
class QORPointOnSurfaceHRX : public QORPointOnSurface {
  QOR_DECLARE_CLASS(QORPointOnSurfaceHRX)
public:
  QORPointOnSurfaceHRX();
  ~QORPointOnSurfaceHRX() override;
  /// QORKindPointOnSurface.
  int GetKindCode() const override;
};

using QORPointOnSurface_var = QOR_var<QORPointOnSurface>;
using QORPointOnSurfaceHRX_var = QOR_var<QORPointOnSurfaceHRX>;
