// Base of the cells of a cloud body.
#include "QORCldCell.h"

#include "QORMathBox.h"
#include "QORTopologyKernel.h"

#include <cmath>

// Stores the measured points of a cloud cell and gives access to them by an index that starts at
// 1. AddPoint appends to the kernel's vector, and the readers go through GetPointIndex, which
// turns an index out of range into 0. The derived cells share this storage and differ here by the
// type they report.
QOR_IMPLEMENT_CLASS(QORCldCell, QORClassPlain, QORGeometry, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCldUniCell, QORClassPlain, QORCldCell, QORNullLateType, "GeometricModeler")

QORCldCell::QORCldCell() : _kernel(std::make_unique<QORCloudKernel>()) {}
QORCldCell::~QORCldCell() = default;

QORCloudKernel* QORKernelOf(const QORCldCell* cell) { return cell ? cell->_kernel.get() : nullptr; }

unsigned int QORCldCell::GetCellType() const { return QORCldTypeCell; }

// The general type QORCldTypeCell matches any cell. Another type has to equal what GetCellType
// reports.
bool QORCldCell::IsCellType(unsigned int type) const {
  return type == QORCldTypeCell || type == GetCellType();
}

int QORCldCell::GetNumberOfPoints(int) const { return static_cast<int>(_kernel->points.size()); }

// Returns the index itself when valid and 0 otherwise: with 3 points, 3 gives 3, while 0 and 4
// give 0.
int QORCldCell::GetPointIndex(int i) const { return i >= 1 && i <= GetNumberOfPoints() ? i : 0; }

bool QORCldCell::GetPoint(int index, QORMathPoint& point) const {
  if (GetPointIndex(index) == 0)
    return false;
  // Indices start at 1 and the vector at 0, so index 3 reads element 2.
  const gp_Pnt& p = _kernel->points[static_cast<std::size_t>(index - 1)];
  point.SetCoord(p.X(), p.Y(), p.Z());
  return true;
}

bool QORCldCell::GetPointCoord(int index, double xyz[3]) const {
  QORMathPoint point;
  if (!xyz || !GetPoint(index, point))
    return false;
  point.GetCoord(xyz);
  return true;
}

// Returns the index of the new point, which equals the new count, or 0 for a refused point.
// Refusing NaN and infinite coordinates keeps them out of the bounding box.
int QORCldCell::AddPoint(const QORMathPoint& point) {
  if (!std::isfinite(point.GetX()) || !std::isfinite(point.GetY()) || !std::isfinite(point.GetZ()))
    return 0;
  _kernel->points.emplace_back(point.GetX(), point.GetY(), point.GetZ());
  return GetNumberOfPoints();
}

bool QORCldCell::GetBoundingBox(QORMathBox& box) const {
  box.SetToEmpty();
  for (const gp_Pnt& p : _kernel->points)
    box.AddPoint(QORMathPoint(p.X(), p.Y(), p.Z()));
  return !box.IsEmpty();
}

QORCldUniCell::QORCldUniCell() = default;
QORCldUniCell::~QORCldUniCell() = default;
