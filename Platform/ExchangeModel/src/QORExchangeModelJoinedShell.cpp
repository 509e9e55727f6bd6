// A joined shell of the exchange model: surfaces to sew within a tolerance.
#include "QORExchangeModelJoinedShell.h"

#include "QORExchangeModelLists.h"
#include "QORIExchangeSurface.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORExchangeModelJoinedShell, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelJoinedShell::QORExchangeModelJoinedShell() = default;
QORExchangeModelJoinedShell::~QORExchangeModelJoinedShell() = default;

bool QORExchangeModelJoinedShell::AddSurface(QORExchangeModelSurface* surface) {
  return QORExchangeModelLists::Append(_surfaces, surface);
}

bool QORExchangeModelJoinedShell::SetTolerance(float tolerance) {
  if (!(tolerance >= 0.0f) || !std::isfinite(tolerance))
    return false;
  _tolerance = tolerance;
  return true;
}

QORListValQORIExchangeSurface_var* QORExchangeModelJoinedShell::EnumElements() {
  return QORExchangeModelLists::NewList<QORIExchangeSurface>(_surfaces);
}

float QORExchangeModelJoinedShell::GetTolerance() { return _tolerance; }
