// A trimmed surface of the exchange model.
#include "QORExchangeModelTrimmedSurface.h"

#include "QORExchangeModelFaceIntegrator.h"
#include "QORExchangeModelLists.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeSurface.h"

// Pairs a surface with the loops that bound it and hands both out through interface handles. Loops
// are gathered by AddLoop, and both ParamBox and EnumLoops read that same list.
QOR_IMPLEMENT_CLASS(QORExchangeModelTrimmedSurface, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelTrimmedSurface::QORExchangeModelTrimmedSurface() = default;
QORExchangeModelTrimmedSurface::~QORExchangeModelTrimmedSurface() = default;

bool QORExchangeModelTrimmedSurface::AddLoop(QORExchangeModelLoop* loop) {
  return QORExchangeModelLists::Append(_loops, loop);
}

// The box is computed from the loops alone; the surface's own natural range plays no part in it.
bool QORExchangeModelTrimmedSurface::ParamBox(double low[2], double high[2]) const {
  return QORExchangeModelLoopsParamBox(_loops, low, high);
}

QORIExchangeSurface_var QORExchangeModelTrimmedSurface::GetSurface() {
  return QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_surface.Ptr()));
}

QORListValQORIExchangeLoop_var* QORExchangeModelTrimmedSurface::EnumLoops() {
  return QORExchangeModelLists::NewList<QORIExchangeLoop>(_loops);
}
