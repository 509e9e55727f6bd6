// Straight line of the modeler: an origin and a unit direction, parameter the signed length.
#pragma once

#include "QORCurve.h"
#include "QORMathDirection.h"

/// P(t) = origin + t direction, with a unit direction: t is the signed distance from the origin.
/// A line made between two points has its origin on the first, limits [0, distance]; a line
/// made from a point and a direction is unbounded: limits [-M, M], M the container's model size.
class QORLine : public QORCurve {
  QOR_DECLARE_CLASS(QORLine)
public:
  ~QORLine() override;

  /// The origin as the line keeps it (the point at t = 0); NaN without geometry.
  QORMathPoint GetOrigin() const;
  /// The unit direction as the line keeps it; NaN without geometry.
  QORMathVector GetDirection() const;
  /// The points at the start and at the end of the current limits.
  void GetPoints(QORMathPoint& start, QORMathPoint& end) const;
  /// Re-places the line between two points: origin start, direction towards end, limits
  /// [0, distance]. Returns false and changes nothing when a coordinate is NaN or infinite or the
  /// points are within the container's resolution of each other.
  bool SetPoints(const QORMathPoint& start, const QORMathPoint& end);

  /// Degree 1, knots {low, high} of the current limits, multiplicities {2, 2}.
  QORKnotVector GetKnotVector() const override;

protected:
  QORLine();
};

/// The concrete line (late type "QORLineHRX").
class QORLineHRX : public QORLine {
  QOR_DECLARE_CLASS(QORLineHRX)
public:
  QORLineHRX();
  ~QORLineHRX() override;
  /// QORKindLine.
  int GetKindCode() const override;
};

using QORLine_var = QOR_var<QORLine>;
using QORLineHRX_var = QOR_var<QORLineHRX>;
