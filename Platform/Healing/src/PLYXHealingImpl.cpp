// The healing component: its state, its recording in the dictionary and the output of a run.
#include "PLYXHealingImpl.h"

#include "QORBody.h"
#include "QORDictionary.h"
#include "QORGeoFactory.h"
#include "QORTopologyKernel.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>

#include <cmath>
#include <new>

// Holds the settings of a healing run and the steps its operations share. Make creates the
// component, and SetModes and SetMaxDeformation store settings in it. BodiesOf vets the input
// before anything dereferences it, and MaxDeformation then resolves the working distance. Output
// closes a run by building the new body and pairing old tags with new ones.
QOR_IMPLEMENT_CLASS(PLYXHealingImpl, QORClassPlain, QORBaseUnknown, QORNullLateType, "Healing")
QOR_TIE_CREATOR(QORIExchangeHealing, PLYXHealingImpl, QORClassTiePlain)

namespace {
/// The default maximal deformation, in resolutions.
constexpr double kDefaultDeformationFactor = 10.0;
} // namespace

QORBaseUnknown* PLYXHealingImpl::Make() {
  static const bool registered = [] {
    QORFillDictionary(PLYXHealingImpl::MetaObject(), QORIExchangeHealing::MetaObject(),
                      &CreateTIEQORIExchangeHealingPLYXHealingImpl, nullptr, 1);
    return true;
  }();
  (void)registered;
  return new (std::nothrow) PLYXHealingImpl;
}

HRESULT PLYXHealingImpl::SetModes(unsigned char repair, unsigned char simplify,
                                  unsigned char largeTolerance, unsigned char offsetMode) {
  // All four flags are replaced together, so a caller changing one must pass the other three
  // again.
  _repair = repair;
  _simplify = simplify;
  _largeTolerance = largeTolerance;
  _offset = offsetMode;
  return S_OK;
}

HRESULT PLYXHealingImpl::SetMaxDeformation(double& maxDeformation) {
  // NaN needs its own test because it compares false with 0.0 and would pass the second one.
  if (std::isnan(maxDeformation) || maxDeformation < 0.0)
    return E_INVALIDARG;
  // Zero or an infinite value is accepted and leaves the default in force.
  if (maxDeformation > 0.0 && std::isfinite(maxDeformation))
    _maxDeformation = maxDeformation;
  return S_OK;
}

double PLYXHealingImpl::MaxDeformation(const QORGeoFactory* container) const {
  // The initial -1.0 means that no value was given. With a resolution of 0.001 the fallback is
  // then 0.01. The container must not be null here.
  if (_maxDeformation > 0.0)
    return _maxDeformation;
  return kDefaultDeformationFactor * container->GetResolution();
}

bool PLYXHealingImpl::BodiesOf(const QORGeoFactory* container, const QORListPtrQORBody& bodies) {
  if (!container)
    return false;
  // The list is numbered from 1. An empty list passes, so callers needing a body must test the
  // size themselves.
  for (int i = 1; i <= bodies.Size(); ++i) {
    const QORBody* body = bodies[i];
    if (!body || body->GetContainer() != container)
      return false;
    const QORBodyKernel* kernel = QORKernelOf(body);
    if (!kernel)
      return false;
  }
  return true;
}

QORBody* PLYXHealingImpl::Output(QORGeoFactory* container, QORBody* input,
                                 const TopoDS_Shape& original, const TopoDS_Shape& result,
                                 const BRepTools_History& history, QORListValQORULONG32& oldIds,
                                 QORListValQORULONG32& newIds) {
  // The body is built before any pair is written, so a failure leaves both lists as they were.
  QORBody* made = QORMakeBodyFromShape(container, result);
  if (!made)
    return nullptr;
  static constexpr TopAbs_ShapeEnum kTypes[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
  for (TopAbs_ShapeEnum type : kTypes) {
    TopTools_IndexedMapOfShape cells;
    // The map holds a cell shared by several faces once, which keeps its pairs from being
    // repeated.
    TopExp::MapShapes(original, type, cells);
    for (int i = 1; i <= cells.Extent(); ++i) {
      const TopoDS_Shape& cell = cells(i);
      if (history.IsRemoved(cell))
        continue;
      QORCell* from = QORCellOf(input, cell);
      if (!from)
        continue;
      TopTools_ListOfShape images;
      if (history.HasModified() || history.HasGenerated())
        images = history.Modified(cell);
      // The history lists no image for an untouched cell, which is then its own image. A face 12
      // split in two gives 12 -> 40 and 12 -> 41; faces 12 and 13 merged give 12 -> 40 and 13 ->
      // 40.
      if (images.IsEmpty())
        images.Append(cell);
      for (TopTools_ListIteratorOfListOfShape it(images); it.More(); it.Next()) {
        if (it.Value().ShapeType() != type)
          continue;
        if (QORCell* to = QORCellOf(made, it.Value())) {
          oldIds.Append(from->GetPersistentTag());
          newIds.Append(to->GetPersistentTag());
        }
      }
    }
  }
  return made;
}
