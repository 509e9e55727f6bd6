// A vertex: a 0-D cell of a body, a point of the model.
#pragma once

#include "QORCell.h"

class QORMathPoint;

class QORVertex : public QORCell {
  QOR_DECLARE_CLASS(QORVertex)
public:
  ~QORVertex() override;

  /// 0.
  int GetDimension() const override;
  /// Sets point to the vertex's position and returns true; false (point unchanged) when detached
  /// or when the kernel fails.
  bool GetPoint(QORMathPoint& point) const;
  /// The vertex's tolerance (the radius of the ball it stands for); 0 when detached.
  double GetTolerance() const;

protected:
  QORVertex();
};

/// The vertex of the modeler, under its late type.
class QORCXVertex : public QORVertex {
  QOR_DECLARE_CLASS(QORCXVertex)
public:
  QORCXVertex();
  ~QORCXVertex() override;
  /// QORKindVertex.
  int GetKindCode() const override;
};

using QORVertex_var = QOR_var<QORVertex>;
