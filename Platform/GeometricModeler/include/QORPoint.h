// Base of the modeler's points: a position in model space, however the point is defined.
#pragma once

#include "QORGeometry.h"
#include "QORMathPoint.h"

#include <memory>

struct QORPointKernel;

/// A point of model space. The kinds keep coordinates (QORCartesianPoint), a curve and a
/// parameter (QORPointOnCurve) or a surface and (u, v) (QORPointOnSurface); every kind answers
/// its model-space position. A point whose definition cannot be evaluated (no geometry yet, a
/// NaN parameter) answers NaN coordinates.
class QORPoint : public QORGeometry {
  QOR_DECLARE_CLASS(QORPoint)
public:
  ~QORPoint() override;
  QORPoint(const QORPoint&) = delete;
  QORPoint& operator=(const QORPoint&) = delete;

  /// The model-space position.
  virtual QORMathPoint GetPoint() const = 0;
  /// Its coordinates.
  double GetX() const { return GetPoint().GetX(); }
  double GetY() const { return GetPoint().GetY(); }
  double GetZ() const { return GetPoint().GetZ(); }
  void GetCoord(double& x, double& y, double& z) const;

protected:
  QORPoint();

private:
  friend QORPointKernel* QORKernelOf(const QORPoint* point);
  std::unique_ptr<QORPointKernel> _kernel;
};

using QORPoint_var = QOR_var<QORPoint>;
