// A cloud body: the cloud cells (clouds, polygons, scans) that make one measured object.
#pragma once

#include "QORCldCell.h"

#include <memory>

struct QORCldBodyKernel;

/// The body holds a reference on each of its cells (which are root objects of the container:
/// removing the body leaves them there). Cells are listed in the order they were added.
class QORCldBody : public QORGeometry {
  QOR_DECLARE_CLASS(QORCldBody)
public:
  ~QORCldBody() override;
  QORCldBody(const QORCldBody&) = delete;
  QORCldBody& operator=(const QORCldBody&) = delete;

  /// Adds cell at the end; false (nothing changed) for null, a cell the body already holds, or
  /// a cell of another container.
  bool AddCell(QORCldCell* cell);
  /// Takes cell out (the body's reference goes); false when the body does not hold it.
  bool RemoveCell(QORCldCell* cell);
  /// Number of cells.
  int GetNumberOfCells() const;
  /// Replaces the content of cells with the body's cells that answer type (QORCldTypeCell: all);
  /// not referenced, held by the body. The mode is accepted for compatibility (0). Returns their
  /// number.
  int GetCells(unsigned int type, int mode, QORListPtrQORCldCell& cells) const;
  /// Completion after the cells were added: the body is marked complete. Returns the number of
  /// cells.
  int Complete();
  /// Whether Complete was called (adding or removing a cell clears it).
  bool IsComplete() const;
  /// Empties box, then sets it to the box of every cell's points; false when there is no point.
  bool GetBoundingBox(QORMathBox& box) const;

  /// QORKindCldBody.
  int GetKindCode() const override;
  /// The body's cells.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QORCldBody();

private:
  friend QORCldBodyKernel* QORKernelOf(const QORCldBody* body);
  std::unique_ptr<QORCldBodyKernel> _kernel;
};

/// The cloud body of the modeler, under its late type.
class QORCldBodyHRX : public QORCldBody {
  QOR_DECLARE_CLASS(QORCldBodyHRX)
public:
  QORCldBodyHRX();
  ~QORCldBodyHRX() override;
};

using QORCldBody_var = QOR_var<QORCldBody>;
