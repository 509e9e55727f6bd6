// A joined shell of the exchange model: surface elements to sew within a tolerance.
#include "QORExchangeModelJoinedShell.h"

#include "QORExchangeModelFace.h"
#include "QORExchangeModelSurface.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeTrimmedSurface.h"

#include <cmath>
#include <new>

QOR_IMPLEMENT_CLASS(QORExchangeModelJoinedShell, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelJoinedShell::QORExchangeModelJoinedShell() = default;
QORExchangeModelJoinedShell::~QORExchangeModelJoinedShell() = default;

// Each element is kept as the view of its own interface, the handle a translator hands out, so
// that an importer dispatches it as that kind of element.
template <class I>
bool QORExchangeModelJoinedShell::Append(QORExchangeModelElement* element) {
  if (!element)
    return false;
  QOR_var<I> view(static_cast<QORBaseUnknown*>(element));
  if (!view)
    return false;
  _elements.emplace_back(view.Ptr());
  return true;
}

bool QORExchangeModelJoinedShell::AddTrimmedSurface(QORExchangeModelTrimmedSurface* trimmed) {
  return Append<QORIExchangeTrimmedSurface>(trimmed);
}

bool QORExchangeModelJoinedShell::AddFace(QORExchangeModelFace* face) {
  return Append<QORIExchangeFace>(face);
}

bool QORExchangeModelJoinedShell::AddSurface(QORExchangeModelSurface* surface) {
  return Append<QORIExchangeSurface>(surface);
}

bool QORExchangeModelJoinedShell::SetTolerance(float tolerance) {
  if (!(tolerance >= 0.0f) || !std::isfinite(tolerance))
    return false;
  _tolerance = tolerance;
  return true;
}

QORListValQORBaseUnknown_var* QORExchangeModelJoinedShell::EnumElements() {
  auto* list = new (std::nothrow) QORListValQORBaseUnknown_var(static_cast<int>(_elements.size()));
  if (!list)
    return nullptr;
  for (const QORBaseUnknown_var& element : _elements)
    list->Append(element);
  return list;
}

float QORExchangeModelJoinedShell::GetTolerance() { return _tolerance; }
