// Location of 3D points on the faces of a body: which face, where in its support's (u, v), how
// far.
#pragma once

#include "QORCell.h"
#include "QORCurve.h"
#include "QORMathPoint.h"
#include "QOROperator.h"
#include "QORSurParam.h"

#include <vector>

/// Locates points on a list of face cells (held by the localizer). Locate answers the face
/// (position from 1 in the cell list), the (u, v) on its support surface (the modeler's (u, v))
/// and the distance from the point to that surface point. Among the faces whose region holds the
/// foot of the point, the nearest wins; when no region holds it, the nearest surface. A previous
/// (u, v) given with the point starts the search there, which keeps a run of points on one side
/// of a seam.
///
/// Run checks the cells (QORRunOk, or QORRunInvalidInput for no cell or a cell that is not a face
/// on a surface with geometry); Locate works whether Run was called or not.
class QORLocalizer2DFrom3D : public QOROperator {
  QOR_DECLARE_CLASS(QORLocalizer2DFrom3D)
public:
  ~QORLocalizer2DFrom3D() override;

  /// Locates point; false (outputs untouched) for a NaN point, no usable face or a kernel
  /// failure. previous, when not null, is a (u, v) on the face the search starts from.
  bool Locate(const QORMathPoint& point, int& face, QORSurParam& uv, double& distance,
              const QORSurParam* previous = nullptr) const;
  /// The cells searched.
  int GetNumberOfFaces() const { return static_cast<int>(_cells.size()); }
  /// Face i (1-based), null out of range.
  QORCell* GetFace(int i) const;

protected:
  int RunOperator() override;
  void ClearResults() override {}

private:
  friend QORLocalizer2DFrom3D* QORCreateLocalizer2DFrom3D(QORGeoFactory*, QORSoftwareConfiguration*,
                                                          const QORListPtrQORCell*,
                                                          const QORListPtrQORCurve*, int);
  QORLocalizer2DFrom3D(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                       const QORListPtrQORCell& cells, int skill);

  std::vector<QORCell_var> _cells;
};

/// A new localizer on the face cells (the list is copied). Only points are located: curves must be
/// null. Null for a null container or cell list, or curves given.
QORLocalizer2DFrom3D* QORCreateLocalizer2DFrom3D(QORGeoFactory* container,
                                                 QORSoftwareConfiguration* configuration,
                                                 const QORListPtrQORCell* faceCells,
                                                 const QORListPtrQORCurve* curves,
                                                 int skill = QORSkillFull);
