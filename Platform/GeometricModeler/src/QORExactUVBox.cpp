// The (u, v) box of a p-curve over given limits.
#include "QORExactUVBox.h"

#include "QORPCurve.h"

QORExactUVBox::QORExactUVBox(const QORPCurve* pcurve, const QORCrvLimits& limits) {
  if (!pcurve)
    return;
  _box = limits.IsEmpty() ? pcurve->GetUVBox() : pcurve->GetUVBox(limits);
}
