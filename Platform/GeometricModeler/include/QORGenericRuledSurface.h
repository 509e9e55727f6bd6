// Generic ruled surface of the modeler: the rulings between given pieces of two curves.
#pragma once

#include "QORRuledSurface.h"

/// A ruled surface (see QORRuledSurface for its parametrisation) between pieces of the two curves
/// chosen at creation, independent of the curves' own current limits; a piece whose start is
/// above its end runs backwards along its curve.
class QORGenericRuledSurface : public QORRuledSurface {
  QOR_DECLARE_CLASS(QORGenericRuledSurface)
public:
  ~QORGenericRuledSurface() override;

protected:
  QORGenericRuledSurface();
};

/// The concrete generic ruled surface (late type "QORGenericRuledSurfaceHRX").
class QORGenericRuledSurfaceHRX : public QORGenericRuledSurface {
  QOR_DECLARE_CLASS(QORGenericRuledSurfaceHRX)
public:
  QORGenericRuledSurfaceHRX();
  ~QORGenericRuledSurfaceHRX() override;
  /// QORKindGenericRuledSurface.
  int GetKindCode() const override;
};

using QORGenericRuledSurface_var = QOR_var<QORGenericRuledSurface>;
using QORGenericRuledSurfaceHRX_var = QOR_var<QORGenericRuledSurfaceHRX>;
