// Base of the cells of a cloud body: clouds, polygons and scans of measured points.
#pragma once

#include "QORGeometry.h"
#include "QORListPtr.h"

#include <memory>

class QORMathBox;
class QORMathPoint;
struct QORCloudKernel;

/// Type codes of cloud cells, as tested by IsCellType and selected by QORCldBody::GetCells.
enum QORCldCellType : unsigned int {
  QORCldTypeCell = 0xd210004,       ///< any cloud cell
  QORCldTypeCloud = 0xd211005,      ///< an unordered cloud of points
  QORCldTypeScan = 0xd212005,       ///< one scan line (points in scanning order)
  QORCldTypeSetOfScans = 0xd213005, ///< a set of scans (no cell of the modeler has this type)
  QORCldTypePolygon = 0xd214005,    ///< a polyline through its points, with smooth vertices
};

/// A cell holds points numbered from 1 in the order they were added. Point queries with an index
/// outside 1..count answer false (or 0).
class QORCldCell : public QORGeometry {
  QOR_DECLARE_CLASS(QORCldCell)
public:
  ~QORCldCell() override;
  QORCldCell(const QORCldCell&) = delete;
  QORCldCell& operator=(const QORCldCell&) = delete;

  /// The cell's type code (QORCldCellType); QORCldTypeCell for this base.
  virtual unsigned int GetCellType() const;
  /// Whether the cell answers type: QORCldTypeCell for every cell, else its own type code.
  bool IsCellType(unsigned int type) const;
  /// Number of points; the mode is accepted for compatibility (1).
  int GetNumberOfPoints(int mode = 1) const;
  /// Index of the i-th point (1-based): i itself while 1 <= i <= count, else 0 (not a valid
  /// index).
  int GetPointIndex(int i) const;
  /// Sets point to the coordinates of the point of that index and returns true; false (point
  /// unchanged) for an index out of range.
  bool GetPoint(int index, QORMathPoint& point) const;
  /// Writes x, y, z of the point of that index into xyz[0..2]; false for an index out of range or
  /// a null xyz.
  bool GetPointCoord(int index, double xyz[3]) const;
  /// Adds point at the end; returns its index, or 0 (nothing added) for a NaN or infinite
  /// coordinate.
  int AddPoint(const QORMathPoint& point);
  /// Empties box, then sets it to the box of the points; false with an empty box when there is
  /// no point.
  bool GetBoundingBox(QORMathBox& box) const;

protected:
  QORCldCell();

private:
  friend QORCloudKernel* QORKernelOf(const QORCldCell* cell);
  std::unique_ptr<QORCloudKernel> _kernel;
};

/// A cloud cell that is one cell (a cloud, a polygon or a scan), as opposed to a set of them.
class QORCldUniCell : public QORCldCell {
  QOR_DECLARE_CLASS(QORCldUniCell)
public:
  ~QORCldUniCell() override;

protected:
  QORCldUniCell();
};

using QORCldCell_var = QOR_var<QORCldCell>;
using QORCldUniCell_var = QOR_var<QORCldUniCell>;
using QORListPtrQORCldCell = QORListPtr<QORCldCell>;
