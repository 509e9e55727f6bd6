// A cloud of points: a plain set of points numbered from 0, outside any cloud body.
#pragma once

#include "QORGeometry.h"

#include <memory>

class QORMathPoint;
struct QORCloudKernel;

class QORCloudOfPoints : public QORGeometry {
  QOR_DECLARE_CLASS(QORCloudOfPoints)
public:
  ~QORCloudOfPoints() override;
  QORCloudOfPoints(const QORCloudOfPoints&) = delete;
  QORCloudOfPoints& operator=(const QORCloudOfPoints&) = delete;

  /// Number of points.
  int GetNumberOfPoints() const;
  /// Sets point to point i (0-based) and returns true; false (point unchanged) out of range.
  bool GetPoint(int i, QORMathPoint& point) const;
  /// Writes x, y, z of point i (0-based) into xyz[0..2]; false out of range or for a null xyz.
  bool GetPointCoord(int i, double xyz[3]) const;
  /// Adds point at the end; returns its 0-based index, or -1 (nothing added) for a NaN or
  /// infinite coordinate.
  int AddPoint(const QORMathPoint& point);

protected:
  QORCloudOfPoints();

private:
  friend QORCloudKernel* QORKernelOf(const QORCloudOfPoints* cloud);
  std::unique_ptr<QORCloudKernel> _kernel;
};

/// The cloud of points of the modeler, under its late type.
class QORCloudOfPointsHRX : public QORCloudOfPoints {
  QOR_DECLARE_CLASS(QORCloudOfPointsHRX)
public:
  QORCloudOfPointsHRX();
  ~QORCloudOfPointsHRX() override;
  /// QORKindCloudOfPoints.
  int GetKindCode() const override;
};

using QORCloudOfPoints_var = QOR_var<QORCloudOfPoints>;
