// Axis-aligned bounding box of 3D space: extents of geometry and quick rejection tests.
#pragma once

#include "QORMathPoint.h"

/// The set of points between a low and a high corner, or the empty set. A new box is empty: its
/// low corner is at +infinity and its high corner at −infinity (the "inverted" state), so that
/// the first AddPoint sets both corners to that point. An empty box contains nothing, is
/// contained in nothing, and adding it to another box changes nothing.
class QORMathBox {
public:
  /// The empty box.
  QORMathBox();
  /// The smallest box holding the two points (in any order). A NaN coordinate in either point
  /// makes the box empty, as AddPoint does.
  QORMathBox(const QORMathPoint& a, const QORMathPoint& b);

  /// True when the box holds no point.
  bool IsEmpty() const;
  /// Makes the box empty.
  void SetToEmpty();
  /// Puts the box in the inverted state of a new box: low corner at +infinity, high corner at
  /// −infinity. Afterwards IsEmpty is true; this is the same as SetToEmpty.
  void Invert();

  /// Grows the box to hold point. A point with a NaN coordinate is ignored (it has no place in
  /// any box); infinite coordinates are accepted.
  void AddPoint(const QORMathPoint& point);
  /// Grows the box to hold other (the union); an empty other changes nothing.
  void AddBox(const QORMathBox& other);

  /// True when every point of other is in this box. False when either box is empty.
  bool IsContaining(const QORMathBox& other) const;
  /// True when point is in the box grown by tolerance on every side (a negative tolerance
  /// shrinks it). False for an empty box or a NaN coordinate.
  bool IsContaining(const QORMathPoint& point, double tolerance = 0.0) const;

  /// Copies the limits; an empty box gives +infinity for the minima and −infinity for the maxima.
  void GetLimits(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin,
                 double& zmax) const;
  /// Copies the low and high corners; for an empty box they are as GetLimits says.
  void GetExtremities(QORMathPoint& low, QORMathPoint& high) const;
  /// Extent along X (xmax − xmin); 0 for an empty box.
  double GetDX() const;
  /// Extent along Y; 0 for an empty box.
  double GetDY() const;
  /// Extent along Z; 0 for an empty box.
  double GetDZ() const;
  /// Length of the diagonal from the low to the high corner; 0 for an empty box.
  double GetDiagonalLength() const;

private:
  static constexpr int kDimension = 3;
  double _low[kDimension];
  double _high[kDimension];
};
