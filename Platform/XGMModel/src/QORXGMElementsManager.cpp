// The process-wide store of the exchange geometry model.
#include "QORXGMElementsManager.h"

#include "QORXGMBlendSurface.h"
#include "QORXGMCircle.h"
#include "QORXGMCone.h"
#include "QORXGMCylinder.h"
#include "QORXGMEllipse.h"
#include "QORXGMIntersectionCurve.h"
#include "QORXGMKinds.h"
#include "QORXGMLine.h"
#include "QORXGMNurbsCurve.h"
#include "QORXGMNurbsSurface.h"
#include "QORXGMOffsetSurface.h"
#include "QORXGMPLineCurve.h"
#include "QORXGMPNurbsCurve.h"
#include "QORXGMPlane.h"
#include "QORXGMRevolutionSurface.h"
#include "QORXGMSPCurve.h"
#include "QORXGMSphere.h"
#include "QORXGMTabulatedCylinder.h"
#include "QORXGMTorus.h"

#include <new>

namespace {

// Gives every kind a maker of the same signature, so that the table below can hold its address. A
// failed allocation comes back as null, which CreateOneXGM reports as E_OUTOFMEMORY.
template <class Kind>
QORXGMElement* MakeKind() {
  return new (std::nothrow) Kind;
}

/// One row per kind the store makes: its code and its maker.
struct KindRow {
  int kind;
  // The object returned is new and unowned; the caller has to adopt it.
  QORXGMElement* (*make)();
};

// Each code here has to equal what GetType of its class answers, because CreateOneXGM compares the
// two when an id is requested again; a mismatch would make that second request fail. A kind
// without a row is refused with E_INVALIDARG.
constexpr KindRow kKinds[] = {
    {QORXGMKindLine, &MakeKind<QORXGMLine>},
    {QORXGMKindCircle, &MakeKind<QORXGMCircle>},
    {QORXGMKindEllipse, &MakeKind<QORXGMEllipse>},
    {QORXGMKindNurbsCurve, &MakeKind<QORXGMNurbsCurve>},
    {QORXGMKindSPCurve, &MakeKind<QORXGMSPCurve>},
    {QORXGMKindPNurbsCurve, &MakeKind<QORXGMPNurbsCurve>},
    {QORXGMKindPLineCurve, &MakeKind<QORXGMPLineCurve>},
    {QORXGMKindIntersectionCurve, &MakeKind<QORXGMIntersectionCurve>},
    {QORXGMKindPlane, &MakeKind<QORXGMPlane>},
    {QORXGMKindBlendSurface, &MakeKind<QORXGMBlendSurface>},
    {QORXGMKindCylinder, &MakeKind<QORXGMCylinder>},
    {QORXGMKindCone, &MakeKind<QORXGMCone>},
    {QORXGMKindSphere, &MakeKind<QORXGMSphere>},
    {QORXGMKindTorus, &MakeKind<QORXGMTorus>},
    {QORXGMKindNurbsSurface, &MakeKind<QORXGMNurbsSurface>},
    {QORXGMKindOffsetSurface, &MakeKind<QORXGMOffsetSurface>},
    {QORXGMKindRevolutionSurface, &MakeKind<QORXGMRevolutionSurface>},
    {QORXGMKindTabulatedCylinder, &MakeKind<QORXGMTabulatedCylinder>},
};

// The row returned lies in the constant table, so the pointer stays valid; null means the code is
// unknown.
const KindRow* FindKind(int kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind)
      return &row;
  return nullptr;
}

// Returns the pointer by reference, so that GetInstance and DeleteInstance change the same
// variable.
QORXGMElementsManager*& Instance() {
  static QORXGMElementsManager* instance = nullptr;
  return instance;
}

} // namespace

// Made on first use. If allocation fails the result is null and the next call tries again; after
// DeleteInstance the next call starts a new, empty store.
QORXGMElementsManager* QORXGMElementsManager::GetInstance() {
  QORXGMElementsManager*& instance = Instance();
  if (!instance)
    instance = new (std::nothrow) QORXGMElementsManager;
  return instance;
}

void QORXGMElementsManager::DeleteInstance() {
  QORXGMElementsManager*& instance = Instance();
  // Forget the instance before its elements go, so nothing released on the way finds it.
  QORXGMElementsManager* old = instance;
  instance = nullptr;
  // Deleting null does nothing, so a call without an instance, or a second call in a row, is
  // harmless.
  delete old;
}

QORXGMElementsManager::~QORXGMElementsManager() = default;

// Affects only elements made from now on, since the container is handed over by Bind at creation;
// elements already stored keep theirs.
void QORXGMElementsManager::SetGeoFactory(QORGeoFactory* container) { _container = container; }

// The pointer is borrowed from the store, so a caller that keeps it has to take its own handle.
QORXGMElement* QORXGMElementsManager::Find(QORULONG32 id) const {
  auto found = _elements.find(id);
  return found == _elements.end() ? nullptr : found->second.Ptr();
}

// Finds or makes the element of an id. Asking twice for id 7 as a line gives the same object both
// times; asking for id 7 as a circle after that gives E_FAIL and a null element.
HRESULT QORXGMElementsManager::CreateOneXGM(int kind, QORULONG32 id, QORXGMElement_var& element) {
  element = nullptr;
  const KindRow* row = FindKind(kind);
  if (!row)
    return E_INVALIDARG;
  // A known element is returned as it stands: its data is not reset and it is not bound again.
  if (QORXGMElement* known = Find(id)) {
    if (known->GetType() != kind)
      return E_FAIL;
    element = known;
    return S_OK;
  }
  // The handle owns the new object from here, so the failure returns below release it.
  QORXGMElement_var made = QORXGMElement_var::Adopt(row->make());
  if (made.IsNull())
    return E_OUTOFMEMORY;
  // Bound before it is stored, so Find cannot return an element without its id and container.
  made->Bind(id, _container.Ptr());
  try {
    // Find has just shown the id to be absent, so this does insert. If memory runs out the map is
    // unchanged and the new element goes away with its handle.
    _elements.emplace(id, made);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  element = made;
  return S_OK;
}

// This and the other fixed-kind makers only choose the code; reuse of ids and error results are
// those of CreateOneXGM.
HRESULT QORXGMElementsManager::CreateOneXGMLine(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindLine, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMCircle(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindCircle, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMEllipse(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindEllipse, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMNurbsCurve(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindNurbsCurve, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMSPCurve(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindSPCurve, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMPNurbsCurve(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindPNurbsCurve, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMPLineCurve(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindPLineCurve, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMIntersectionCurve(QORULONG32 id,
                                                             QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindIntersectionCurve, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMPlane(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindPlane, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMCylinder(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindCylinder, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMCone(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindCone, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMSphere(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindSphere, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMTorus(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindTorus, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMNurbsSurface(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindNurbsSurface, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMBlendSurface(QORULONG32 id, QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindBlendSurface, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMOffsetSurface(QORULONG32 id,
                                                         QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindOffsetSurface, id, element);
}
HRESULT QORXGMElementsManager::CreateOneXGMRevolutionSurface(QORULONG32 id,
                                                             QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindRevolutionSurface, id, element);
}
// Ids are shared across curves and surfaces, so a tabulated cylinder cannot take an id that a line
// already holds.
HRESULT QORXGMElementsManager::CreateOneXGMTabulatedCylinder(QORULONG32 id,
                                                             QORXGMElement_var& element) {
  return CreateOneXGM(QORXGMKindTabulatedCylinder, id, element);
}
