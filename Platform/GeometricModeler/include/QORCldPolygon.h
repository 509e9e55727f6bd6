// A cloud polygon: a polyline through its points, some of its vertices marked smooth.
#pragma once

#include "QORCldCell.h"

#include <vector>

/// The polygon's vertices are its points in order. A smooth vertex is one where the polyline
/// stands for a smooth curve (no corner); the others are corners.
class QORCldPolygon : public QORCldUniCell {
  QOR_DECLARE_CLASS(QORCldPolygon)
public:
  ~QORCldPolygon() override;
  /// QORCldTypePolygon.
  unsigned int GetCellType() const override;

  /// Marks the vertex of that index smooth (or a corner); false for an index out of range.
  bool SetSmoothVertex(int index, bool smooth = true);
  /// Whether the vertex of that index is smooth (false out of range).
  bool IsSmoothVertex(int index) const;
  /// Number of smooth vertices.
  int GetNumberOfSmoothVertices() const;
  /// The indices of the smooth vertices, ascending (a copy for the caller).
  std::vector<int> GetSmoothVertices() const;

protected:
  QORCldPolygon();
};

/// The polygon of the modeler, under its late type.
class QORCldPolygonHRX : public QORCldPolygon {
  QOR_DECLARE_CLASS(QORCldPolygonHRX)
public:
  QORCldPolygonHRX();
  ~QORCldPolygonHRX() override;
  /// QORKindCldPolygon.
  int GetKindCode() const override;
};

using QORCldPolygon_var = QOR_var<QORCldPolygon>;
