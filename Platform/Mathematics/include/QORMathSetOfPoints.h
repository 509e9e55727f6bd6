// Ordered set of 3D points: polylines, sample lists and point clouds.
#pragma once

#include "QORMathPoint.h"

#include <vector>

/// Points in the order they were appended, addressed from 0.
class QORMathSetOfPoints {
public:
  /// An empty set.
  QORMathSetOfPoints() = default;

  /// Adds point at the end.
  void Append(const QORMathPoint& point);
  /// Adds the point (x, y, z) at the end.
  void Append(double x, double y, double z);
  /// How many points the set holds.
  int GetNumberOfPoints() const;
  /// Copies point index into point and returns true; false and point unchanged when index is
  /// outside 0..GetNumberOfPoints()−1.
  bool GetPoint(int index, QORMathPoint& point) const;
  /// Removes every point.
  void Reset();
  /// Releases the storage left over after appends and resets.
  void Pack();

private:
  std::vector<QORMathPoint> _points;
};
