// Ordered set of 3D points.
#include "QORMathSetOfPoints.h"

// Keeps points in the order they were appended and hands out copies by zero-based index; a bad
// index returns false and leaves the caller's point unchanged.
void QORMathSetOfPoints::Append(const QORMathPoint& point) { _points.push_back(point); }

void QORMathSetOfPoints::Append(double x, double y, double z) { _points.emplace_back(x, y, z); }

int QORMathSetOfPoints::GetNumberOfPoints() const { return static_cast<int>(_points.size()); }

bool QORMathSetOfPoints::GetPoint(int index, QORMathPoint& point) const {
  if (index < 0 || index >= GetNumberOfPoints())
    return false;
  point = _points[static_cast<std::size_t>(index)];
  return true;
}

// clear keeps the allocated capacity for refilling; Pack asks for it back.
void QORMathSetOfPoints::Reset() { _points.clear(); }

void QORMathSetOfPoints::Pack() { _points.shrink_to_fit(); }
