// Split of a shell by a wire lying on it: the faces cut along the wire, one side of it kept.
#pragma once

#include "QORBody.h"
#include "QOROperator.h"

/// The side of the wire a split keeps. Sides are told walking along the wire in its direction,
/// seen from the side the shell's face normals point to (the faces as the shell uses them).
enum QORHybSelectionMode : int {
  QORHybSelectRight = 1,         ///< the right side
  QORHybSelectLeft = 2,          ///< the left side
  QORHybSelectRightFromBack = 3, ///< the right side seen from the back: the left side
  QORHybSelectLeftFromBack = 4,  ///< the left side seen from the back: the right side
};

/// Cuts the faces of a shell body along a wire body (closed, or open from border to border of the
/// shell) that lies on them within the larger of the container's join tolerance and the wire's
/// edge tolerances, and keeps the pieces on the selected side. Faces closed on themselves are
/// divided first, so that a seam never hides a side; each kept face is fixed. The inputs are not
/// changed.
///
/// A piece is on the left of the wire when the wire bounds it walking with its material on the
/// left (the faces' own boundary orientation); pieces that the wire does not touch take the side
/// of the pieces they share an edge with. A wire along the shell's free boundary therefore
/// divides nothing: the whole shell lies on one side, and the other side is empty.
///
/// Run answers QORRunOk (GetResult: a new body in the container of one shell of the kept pieces,
/// held by it and by the operator), QORRunNoSolution (null result: the selected side is empty, or
/// the wire does not divide the shell: it ends inside a face, or some piece lies on both sides or
/// on neither), QORRunInvalidInput (no face in the shell body, no edge in the wire body, a
/// selection outside 1 to 4, an extrapolation mode other than 0) or QORRunKernelFailure. When the
/// topological data has a journal, each input face is recorded with its kept pieces
/// (QORHRXJournalList::FindLasts on an input face answers them).
class QORHybSplit : public QOROperator {
  QOR_DECLARE_CLASS(QORHybSplit)
public:
  ~QORHybSplit() override;

  /// The body of the kept pieces, or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// The side selection given to the factory (QORHybSelectionMode).
  int GetSelectionMode() const { return _selection; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORHybSplit* QORCreateTopSplitShell(QORGeoFactory*, QORTopData*, QORBody*, QORBody*, int,
                                             int);
  QORHybSplit(QORGeoFactory* container, QORTopData* data, QORBody* shell, QORBody* wire,
              int selection, int extrapolation);

  QORBody_var _shell;
  QORBody_var _wire;
  int _selection;
  int _extrapolation;
  QORBody_var _result;
};

/// A new split of the shell body by the wire body, keeping the side selection (QORHybSelectionMode)
/// with the extrapolation mode (only 0, no extrapolation of the wire, is supported); the operator
/// holds the bodies, the container and the data (may be null: nothing is journaled). The caller
/// removes it. Null for a null container or body.
QORHybSplit* QORCreateTopSplitShell(QORGeoFactory* container, QORTopData* data, QORBody* shell,
                                    QORBody* wire, int selection, int extrapolation);
