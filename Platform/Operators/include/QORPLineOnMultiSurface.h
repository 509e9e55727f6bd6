// A (u, v) segment across a grid of patches: one p-line on each patch it crosses.
#pragma once

#include "QORMathPoint2D.h"
#include "QOROperator.h"
#include "QORPCurve.h"
#include "QORVar.h"

#include <vector>

class QORMultiSurface;

/// Lays the segment from start to end over a multi-surface (a grid of patches sharing one
/// (u, v): each patch's parameters are the grid's over its own box). start and end are given
/// relative to the low corner of patch (0, 0) (its limits' low (u, v)); the p-lines are in the
/// patches' own (absolute) parameters. The grid's columns are cut at the u boundaries of the
/// patches of row 0 and its rows at the v boundaries of the patches of column 0; the segment is
/// cut at every boundary it crosses (each crossing taking the boundary's own value, so two
/// neighbouring p-lines are made from the same point), and each piece is made a p-line on the
/// patch that holds its middle point (QORGeoFactory::CreatePLine), in the segment's order and
/// sense. A piece beyond the grid stays on the nearest boundary patch (a p-line may then leave
/// its patch's limits: judging that is the caller's). Along a direction in which the grid is
/// closed (SetClosedU / SetClosedV of the multi-surface), the segment is also cut where it passes
/// the grid's ends (shifted by whole turns of the grid's width), and a piece beyond the grid is
/// brought back by whole turns and made on the patch it then falls on.
/// Pieces shorter than the resolution are not made.
///
/// Run answers QORRunOk (GetResult gives the p-lines, roots of the container held by the
/// operator too) or QORRunNoSolution when no piece gave a p-line.
class QORPLineOnMultiSurface : public QOROperator {
  QOR_DECLARE_CLASS(QORPLineOnMultiSurface)
public:
  ~QORPLineOnMultiSurface() override;

  /// Appends the p-lines of the last successful run in the segment's order.
  void GetResult(QORListPtrQORPCurve& plines) const;
  /// Their number.
  int GetNumberOfResults() const { return static_cast<int>(_result.size()); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORPLineOnMultiSurface* QORPGMCreatePLineOnMultiSurface(QORGeoFactory*,
                                                                 QORSoftwareConfiguration*,
                                                                 QORMultiSurface*,
                                                                 const QORMathPoint2D&,
                                                                 const QORMathPoint2D&);
  QORPLineOnMultiSurface(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                         QORMultiSurface* grid, const QORMathPoint2D& start,
                         const QORMathPoint2D& end);

  QOR_var<QORMultiSurface> _grid;
  QORMathPoint2D _start, _end;
  std::vector<QOR_var<QORPCurve>> _result;
};

/// A new operator laying the segment [start, end] (relative to patch (0, 0)'s low corner) over
/// grid, making its p-lines in container. Raises a QORError (message identifier 131300) for
/// invalid input: a null container or grid, an empty grid, a patch of another container, or a
/// NaN or infinite coordinate.
QORPLineOnMultiSurface* QORPGMCreatePLineOnMultiSurface(QORGeoFactory* container,
                                                        QORSoftwareConfiguration* configuration,
                                                        QORMultiSurface* grid,
                                                        const QORMathPoint2D& start,
                                                        const QORMathPoint2D& end);
