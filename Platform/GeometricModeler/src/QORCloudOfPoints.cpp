// A cloud of points: a plain set of points numbered from 0.
#include "QORCloudOfPoints.h"

#include "QORGeoFactory.h"
#include "QORMathPoint.h"
#include "QORTopologyKernel.h"
#include "QORTopologyKinds.h"

#include <cmath>
#include <new>

// Keeps a plain set of finite points in a kernel of its own and reads them by an index from 0,
// unlike the cloud cells, which count from 1. The factory can fill the set at creation, and
// AddPoint extends it later. Both refuse NaN and infinite coordinates through the same IsFinite
// check.
QOR_IMPLEMENT_CLASS(QORCloudOfPoints, QORClassPlain, QORGeometry, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCloudOfPointsHRX, QORClassPlain, QORCloudOfPoints, QORNullLateType,
                    "GeometricModeler")

namespace {
bool IsFinite(const QORMathPoint& point) {
  return std::isfinite(point.GetX()) && std::isfinite(point.GetY()) && std::isfinite(point.GetZ());
}
} // namespace

QORCloudOfPoints::QORCloudOfPoints() : _kernel(std::make_unique<QORCloudKernel>()) {}
QORCloudOfPoints::~QORCloudOfPoints() = default;

QORCloudKernel* QORKernelOf(const QORCloudOfPoints* cloud) {
  return cloud ? cloud->_kernel.get() : nullptr;
}

int QORCloudOfPoints::GetNumberOfPoints() const { return static_cast<int>(_kernel->points.size()); }

// The valid range is 0 to count - 1. On failure the caller's point is left unchanged.
bool QORCloudOfPoints::GetPoint(int i, QORMathPoint& point) const {
  if (i < 0 || i >= GetNumberOfPoints())
    return false;
  const gp_Pnt& p = _kernel->points[static_cast<std::size_t>(i)];
  point.SetCoord(p.X(), p.Y(), p.Z());
  return true;
}

bool QORCloudOfPoints::GetPointCoord(int i, double xyz[3]) const {
  QORMathPoint point;
  // The null test comes first, so nothing is written unless both the array and the index are
  // usable.
  if (!xyz || !GetPoint(i, point))
    return false;
  point.GetCoord(xyz);
  return true;
}

// Returns the index of the new point, 0 for the first one. Failure is -1 because 0 is a valid
// index here.
int QORCloudOfPoints::AddPoint(const QORMathPoint& point) {
  if (!IsFinite(point))
    return -1;
  _kernel->points.emplace_back(point.GetX(), point.GetY(), point.GetZ());
  return GetNumberOfPoints() - 1;
}

QORCloudOfPointsHRX::QORCloudOfPointsHRX() = default;
QORCloudOfPointsHRX::~QORCloudOfPointsHRX() = default;

int QORCloudOfPointsHRX::GetKindCode() const { return QORKindCloudOfPoints; }

// A null array is accepted with any count that is not negative and gives an empty cloud.
QORCloudOfPoints* QORGeoFactory::CreateCloudOfPoints(const QORMathPoint* points, int count) {
  if (count < 0)
    return nullptr;
  // All points are checked before the object is created, so one bad point refuses the whole call
  // and no partly filled cloud remains.
  for (int i = 0; points && i < count; ++i)
    if (!IsFinite(points[i]))
      return nullptr;
  QORCloudOfPointsHRX* cloud = new (std::nothrow) QORCloudOfPointsHRX;
  if (!cloud)
    return nullptr;
  for (int i = 0; points && i < count; ++i)
    cloud->AddPoint(points[i]);
  return static_cast<QORCloudOfPoints*>(AdoptRoot(cloud));
}
