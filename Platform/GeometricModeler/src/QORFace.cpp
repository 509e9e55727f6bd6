// A face: a 2-D cell of a body, with its surface, (u, v) box, loops and boundary walk.
#include "QORFace.h"

#include "QORFaceBoundaryIterator.h"
#include "QORGeoFactory.h"
#include "QORLoop.h"
#include "QORSurLimits.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORTopologyGeometry.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>

#include <new>

// Supplies the surface, parameter limits, loops and boundary walk of a face from its kernel shape.
// Surface, limits and loops are worked out on first request and kept in the face's kernel record.
// Faces of one body that lie on the same kernel surface share one modeler surface, found through a
// table in the body's kernel. GetSurLimits needs that surface for its parameter map, so making the
// surface anew also discards the kept limits. CreateBoundaryIterator goes through GetLoop and
// copies the edge uses into a finished list.
QOR_IMPLEMENT_CLASS(QORFace, QORClassPlain, QORCell, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXFace, QORClassPlain, QORFace, QORNullLateType, "GeometricModeler")

using namespace QORTopologyShapeTools;

namespace {

const std::vector<QORTopChild>& LoopsOf(QORTopObjectKernel& kernel) {
  if (!kernel.childrenKnown) {
    kernel.children = FaceLoops(TopoDS::Face(kernel.shape));
    // Set only after FaceLoops has returned, so an exception there leaves the loops to be found by
    // a later call. A flag is needed because an empty list is a possible answer.
    kernel.childrenKnown = true;
  }
  return kernel.children;
}

// The (u, v) box of every face of body on the kernel surface at location: the piece of the
// surface their one modeler surface must cover.
void UnionOfBoxes(const QORBodyKernel& body, const Geom_Surface* surface,
                  const TopLoc_Location& location, double& uMin, double& uMax, double& vMin,
                  double& vMax) {
  // The first matching face overwrites the caller's box and later ones widen it. With no match the
  // caller's values stand.
  bool first = true;
  for (TopExp_Explorer faces(body.shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location faceLocation;
    const Handle(Geom_Surface)& own = BRep_Tool::Surface(face, faceLocation);
    // Surfaces are compared by identity, not by shape: two separate planes in the same place do
    // not match.
    if (own.get() != surface || !faceLocation.IsEqual(location))
      continue;
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    if (first) {
      uMin = u0, uMax = u1, vMin = v0, vMax = v1;
      first = false;
      continue;
    }
    // The result is one box, gaps included: u ranges [0, 1] and [3, 4] give [0, 4].
    uMin = std::min(uMin, u0), uMax = std::max(uMax, u1);
    vMin = std::min(vMin, v0), vMax = std::max(vMax, v1);
  }
}

} // namespace

QORFace::QORFace() = default;
QORFace::~QORFace() = default;

int QORFace::GetDimension() const { return 2; }

QORSurface* QORFace::GetSurface(short* orientation) const {
  if (orientation)
    *orientation = QORTopOrientationOther;
  QORGeoFactory* container = GetContainer();
  if (!IsAttached() || !container)
    return nullptr;
  QORTopObjectKernel& kernel = *QORKernelOf(this);
  auto* surface = static_cast<QORSurface*>(kernel.geometry.Ptr());
  // A surface that was removed from the container is no longer the face's: make a new one.
  if (!surface || surface->GetContainer() != container) {
    kernel.geometry = nullptr;
    // The kept limits were computed with the parameter map of the surface now being replaced.
    kernel.limitsKnown = false;
    surface = Guard<QORSurface*>(nullptr, [&]() -> QORSurface* {
      const TopoDS_Face face = TopoDS::Face(kernel.shape);
      // The faces of one body on one kernel surface at one location share one modeler surface.
      TopLoc_Location location;
      const Handle(Geom_Surface)& own = BRep_Tool::Surface(face, location);
      if (own.IsNull())
        return nullptr;
      QORBodyKernel* body = kernel.body ? QORKernelOf(kernel.body) : nullptr;
      if (body) {
        // One kernel surface can have several entries, one for each location at which faces of the
        // body use it.
        auto range = body->surfaces.equal_range(own.get());
        for (auto it = range.first; it != range.second; ++it) {
          if (!it->second.location.IsEqual(location))
            continue;
          auto* shared = static_cast<QORSurface*>(it->second.made.Ptr());
          if (shared && shared->GetContainer() == container)
            return shared;
          // The entry's surface has left the container, so the entry makes way for the one added
          // below. The loop must end here because erasing makes the iterator invalid.
          body->surfaces.erase(it);
          break;
        }
      }
      // The located surface: a copy moved by the face's location when it has one.
      Handle(Geom_Surface) geometry = BRep_Tool::Surface(face);
      double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
      BRepTools::UVBounds(face, uMin, uMax, vMin, vMax);
      // Other faces will be handed this same surface later, so it has to cover their boxes as well
      // as this one.
      if (body)
        UnionOfBoxes(*body, own.get(), location, uMin, uMax, vMin, vMax);
      QORSurface* made =
          QORTopologyGeometry::MakeSurface(*container, geometry, uMin, uMax, vMin, vMax);
      // The key is the surface without its location. The located geometry may be a moved copy, and
      // its address would match no other face.
      if (made && body)
        body->surfaces.emplace(own.get(), QORBodySurface{own, location, QORIHRXObject_var(made)});
      return made;
    });
    if (!surface)
      return nullptr;
    kernel.geometry = surface;
  }
  if (orientation)
    *orientation = QORTopOrientationForward;
  return surface;
}

// Tells whether GetSurface would find a usable surface already made; it does not make one.
bool QORFace::HasSurface() const {
  QORGeoFactory* container = GetContainer();
  if (!IsAttached() || !container)
    return false;
  const auto* surface = static_cast<const QORSurface*>(QORKernelOf(this)->geometry.Ptr());
  return surface && surface->GetContainer() == container;
}

// The pointer leads into the face's own record, so the caller does not own it, and limits computed
// later overwrite what it shows.
const QORSurLimits* QORFace::GetSurLimits() const {
  // Called even if limits are kept: when the surface has to be made again, this call clears
  // limitsKnown.
  QORSurface* surface = GetSurface();
  if (!surface)
    return nullptr;
  QORTopObjectKernel& kernel = *QORKernelOf(this);
  if (kernel.limitsKnown)
    return &kernel.limits;
  const bool known = Guard(false, [&] {
    double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
    BRepTools::UVBounds(TopoDS::Face(kernel.shape), uMin, uMax, vMin, vMax);
    const QORSurfaceKernel* map = QORKernelOf(surface);
    double u0 = 0.0, v0 = 0.0, u1 = 0.0, v1 = 0.0;
    // Two opposite corners of the kernel box are carried over to the modeler's parameters, and the
    // limits are built from them.
    map->FromKernel(uMin, vMin, u0, v0);
    map->FromKernel(uMax, vMax, u1, v1);
    QORSurLimits limits(QORSurParam(u0, v0), QORSurParam(u1, v1));
    // A face on a whole unbounded surface has infinite bounds: keep the accepted region.
    limits.SetToIntersection(surface->GetMaxLimits());
    kernel.limits = limits;
    return true;
  });
  if (!known)
    return nullptr;
  kernel.limitsKnown = true;
  return &kernel.limits;
}

int QORFace::GetNumberOfLoops() const {
  if (!IsAttached())
    return 0;
  return Guard(0, [&] { return static_cast<int>(LoopsOf(*QORKernelOf(this)).size()); });
}

// Loops count from 1. An index past the last gives null, as a detached face does.
QORLoop* QORFace::GetLoop(int i) const {
  if (!IsAttached() || i < 1)
    return nullptr;
  return Guard<QORLoop*>(nullptr, [&]() -> QORLoop* {
    QORTopObjectKernel& kernel = *QORKernelOf(this);
    const std::vector<QORTopChild>& loops = LoopsOf(kernel);
    if (i > static_cast<int>(loops.size()))
      return nullptr;
    return static_cast<QORLoop*>(
        LoopOf(GetBody(), kernel.shape, loops[static_cast<std::size_t>(i - 1)].shape));
  });
}

// Either the whole boundary is listed or the result is null: if a loop or an edge cannot be
// obtained, the partly filled iterator is deleted. A face without loops gives an iterator that
// ends at once.
QORFaceBoundaryIterator* QORFace::CreateBoundaryIterator() const {
  if (!IsAttached())
    return nullptr;
  QORFaceBoundaryIterator* iterator = new (std::nothrow) QORFaceBoundaryIterator;
  if (!iterator)
    return nullptr;
  const int loops = GetNumberOfLoops();
  for (int i = 1; i <= loops; ++i) {
    QORLoop* loop = GetLoop(i);
    if (!loop) {
      delete iterator;
      return nullptr;
    }
    const int uses = loop->GetNumberOfCells();
    for (int j = 1; j <= uses; ++j) {
      const QOREdgeUse use = loop->GetEdgeUse(j);
      if (!use.edge) {
        delete iterator;
        return nullptr;
      }
      QORFaceBoundaryIterator::Use entry;
      entry.edge = use.edge;
      entry.loop = loop;
      entry.side = use.sense;
      // Marks the first use of each loop, so that the walk can tell where one loop ends and the
      // next begins.
      entry.newLoop = j == 1;
      iterator->_uses.push_back(entry);
    }
  }
  return iterator;
}

void QORFace::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  // A surface taken out of the container is no longer the face's.
  if (QORIHRXObject* surface = QORKernelOf(this)->geometry.Ptr())
    if (surface->GetContainer() == GetContainer())
      used.push_back(surface);
}

QORCXFace::QORCXFace() = default;
QORCXFace::~QORCXFace() = default;

int QORCXFace::GetKindCode() const { return QORKindFace; }
