// Base of the modeler's cells: volumes, faces, loops, edges and vertices of a body.
#pragma once

#include "QORListPtr.h"
#include "QORTopObject.h"

/// A cell stands for one volume (solid), face, loop (a face's wire), edge or vertex of its body,
/// whatever its orientation in the places that use it: the uses carry the orientation (a face in
/// a shell, an edge in a loop). The cell's own reference orientation is the forward one, so a
/// face's normal is its surface's normal and an edge runs along its curve.
class QORCell : public QORTopObject {
  QOR_DECLARE_CLASS(QORCell)
public:
  ~QORCell() override;

protected:
  QORCell();
};

using QORCell_var = QOR_var<QORCell>;
using QORListPtrQORCell = QORListPtr<QORCell>;
