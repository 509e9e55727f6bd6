// The (u, v) box of a p-curve over given limits.
#pragma once

#include "QORCrvLimits.h"
#include "QORSurLimits.h"

class QORPCurve;

class QORExactUVBox {
public:
  /// The box of pcurve over limits (the p-curve's current limits when they are empty); an empty
  /// box for a null p-curve.
  QORExactUVBox(const QORPCurve* pcurve, const QORCrvLimits& limits = QORCrvLimits());
  const QORSurLimits& GetBox() const { return _box; }
  bool IsEmpty() const { return _box.IsEmpty(); }

private:
  QORSurLimits _box;
};
