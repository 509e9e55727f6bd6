// Ordered set of points of any dimension: parameter samples (u, v), weighted poles, and the like.
#pragma once

#include <vector>

/// Points of a fixed dimension, in the order they were appended, addressed from 0. The dimension
/// is set at construction; a copy takes the dimension of its source.
class QORMathSetOfPointsND {
public:
  /// An empty set of points with dimension coordinates each; a dimension below 1 is taken as 1.
  explicit QORMathSetOfPointsND(int dimension);

  /// Coordinates per point (at least 1).
  int GetDimension() const { return _dimension; }
  /// How many points the set holds.
  int GetNumberOfPoints() const;
  /// Adds a point at the end from the first GetDimension() values of coords. A null pointer adds
  /// nothing and returns false.
  bool Append(const double* coords);
  /// Adds a point at the end whose first coordinates are x, y, z, as many as the dimension holds
  /// (a set of dimension 2 keeps x and y); coordinates beyond the third are 0.
  void Append(double x, double y, double z);
  /// Copies the GetDimension() coordinates of point index into coords and returns true; false
  /// and nothing written when index is out of range or coords is null.
  bool GetPoint(int index, double* coords) const;
  /// Removes every point; the dimension is kept.
  void Reset();
  /// Releases the storage left over after appends and resets.
  void Pack();

private:
  int _dimension;
  std::vector<double> _coords;
};
