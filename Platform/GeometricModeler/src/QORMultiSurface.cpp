// Grid of surfaces taken as one.
#include "QORMultiSurface.h"

#include "QORSurfaceKinds.h"

// Keeps an nbU by nbV grid of surfaces in one flat list, with a parallel list of limits. The
// constructor checks all its input before it stores anything, so refused input adds no patch.
QOR_IMPLEMENT_CLASS(QORMultiSurface, QORClassPlain, QORGeometry, QORNullLateType,
                    "GeometricModeler")

QORMultiSurface::QORMultiSurface() = default;

QORMultiSurface::QORMultiSurface(int nbU, int nbV, const QORListPtrQORSurface& surfaces,
                                 const std::vector<QORSurLimits>* limits) {
  // The division comes first so that nbU * nbV is only computed when it cannot exceed the list
  // size, and so cannot overflow.
  if (nbU < 1 || nbV < 1 || surfaces.Size() / nbU < nbV || surfaces.Size() != nbU * nbV)
    return;
  const std::size_t count = static_cast<std::size_t>(surfaces.Size());
  if (limits && limits->size() != count)
    return;
  for (int i = 1; i <= surfaces.Size(); ++i)
    if (!surfaces[i])
      return;
  _nbU = nbU;
  _nbV = nbV;
  for (int i = 1; i <= surfaces.Size(); ++i)
    _patches.emplace_back(surfaces[i]);
  _limits = limits ? *limits : std::vector<QORSurLimits>(count);
}

QORMultiSurface::~QORMultiSurface() = default;

int QORMultiSurface::Index(int iU, int iV) const {
  if (iU < 1 || iU > _nbU || iV < 1 || iV > _nbV)
    return -1;
  // V runs fastest: in a 2 by 3 grid, (2, 1) gives 1 * 3 + 0 = 3, the fourth patch of the list.
  return (iU - 1) * _nbV + (iV - 1);
}

QORSurface* QORMultiSurface::GetPatch(int iU, int iV) const {
  const int index = Index(iU, iV);
  return index < 0 ? nullptr : _patches[static_cast<std::size_t>(index)].Ptr();
}

QORSurLimits QORMultiSurface::GetPatchLimits(int iU, int iV) const {
  const int index = Index(iU, iV);
  if (index < 0)
    return QORSurLimits();
  const QORSurLimits& box = _limits[static_cast<std::size_t>(index)];
  // An empty stored box falls back on the surface's own limits, read at the time of the call.
  return box.IsEmpty() ? _patches[static_cast<std::size_t>(index)]->GetLimits() : box;
}

int QORMultiSurface::GetKindCode() const { return QORKindMultiSurface; }

void QORMultiSurface::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  for (const QORSurface_var& patch : _patches)
    used.push_back(patch.Ptr());
}
