// A cloud polygon: a polyline through its points, with smooth vertices.
#include "QORCldPolygon.h"

#include "QORGeoFactory.h"
#include "QORTopologyKernel.h"
#include "QORTopologyKinds.h"

#include <algorithm>
#include <new>

// Adds a set of smooth vertices to the point storage inherited from QORCldCell. The set is a
// vector of point indices, starting at 1, in the same kernel as the points. SetSmoothVertex keeps
// it sorted and free of duplicates, and IsSmoothVertex relies on that order for its binary search.
QOR_IMPLEMENT_CLASS(QORCldPolygon, QORClassPlain, QORCldUniCell, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCldPolygonHRX, QORClassPlain, QORCldPolygon, QORNullLateType,
                    "GeometricModeler")

QORCldPolygon::QORCldPolygon() = default;
QORCldPolygon::~QORCldPolygon() = default;

unsigned int QORCldPolygon::GetCellType() const { return QORCldTypePolygon; }

// Marks or unmarks a point that must already exist, so points are added before their marks. Asking
// for the state a vertex already has changes nothing and still returns true.
bool QORCldPolygon::SetSmoothVertex(int index, bool smooth) {
  if (GetPointIndex(index) == 0)
    return false;
  std::vector<int>& smoothVertices = QORKernelOf(this)->smoothVertices;
  // The lower bound is both the place to look and the place to insert: with 2 and 5 stored, index
  // 4 lands before 5 and gives 2, 4, 5.
  auto at = std::lower_bound(smoothVertices.begin(), smoothVertices.end(), index);
  const bool present = at != smoothVertices.end() && *at == index;
  if (smooth && !present)
    smoothVertices.insert(at, index);
  else if (!smooth && present)
    smoothVertices.erase(at);
  return true;
}

// An index out of range answers false, since SetSmoothVertex does not store such an index.
bool QORCldPolygon::IsSmoothVertex(int index) const {
  const std::vector<int>& smoothVertices = QORKernelOf(this)->smoothVertices;
  return std::binary_search(smoothVertices.begin(), smoothVertices.end(), index);
}

int QORCldPolygon::GetNumberOfSmoothVertices() const {
  return static_cast<int>(QORKernelOf(this)->smoothVertices.size());
}

// Returns a copy in ascending order, so changing it does not affect the polygon.
std::vector<int> QORCldPolygon::GetSmoothVertices() const {
  return QORKernelOf(this)->smoothVertices;
}

QORCldPolygonHRX::QORCldPolygonHRX() = default;
QORCldPolygonHRX::~QORCldPolygonHRX() = default;

int QORCldPolygonHRX::GetKindCode() const { return QORKindCldPolygon; }

QORCldPolygon* QORGeoFactory::CreateCldPolygon() {
  return static_cast<QORCldPolygon*>(AdoptRoot(new (std::nothrow) QORCldPolygonHRX));
}
