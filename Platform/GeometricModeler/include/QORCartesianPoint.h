// Cartesian point of the modeler: a point given by its coordinates.
#pragma once

#include "QORPoint.h"

/// A point at fixed coordinates, which can be moved.
class QORCartesianPoint : public QORPoint {
  QOR_DECLARE_CLASS(QORCartesianPoint)
public:
  ~QORCartesianPoint() override;

  /// The coordinates as kept.
  QORMathPoint GetPoint() const override;
  /// Moves the point to (x, y, z) and returns true; false and no change for a NaN or infinite
  /// coordinate.
  bool SetCoord(double x, double y, double z);
  bool SetPoint(const QORMathPoint& point);

protected:
  QORCartesianPoint();
};

/// The concrete cartesian point (late type "QORCartesianPointHRX").
class QORCartesianPointHRX : public QORCartesianPoint {
  QOR_DECLARE_CLASS(QORCartesianPointHRX)
public:
  QORCartesianPointHRX();
  ~QORCartesianPointHRX() override;
  /// QORKindCartesianPoint.
  int GetKindCode() const override;
};

using QORCartesianPoint_var = QOR_var<QORCartesianPoint>;
using QORCartesianPointHRX_var = QOR_var<QORCartesianPointHRX>;
