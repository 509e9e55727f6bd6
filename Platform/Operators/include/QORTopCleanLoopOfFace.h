// Cleaning of the loops of a one-face body: edges reordered and joined, small edges removed, and
// runs of tangent-continuous edges merged into one edge each.
#pragma once

#include "QORBody.h"
#include "QOROperator.h"

/// Works on a one-face body, wire by wire:
///  - the edges are reordered;
///  - gaps up to the join tolerance are closed;
///  - edges shorter than the small-edge length are removed and their vertices merged (when its
///    switch is on);
///  - each run of consecutive edges that meet with tangent continuity (a turn below the angular
///    tolerance) is merged into one edge, whose p-curve is fitted within the maximal deformation
///    (in the face's surface parameters, the deformation measured in 3D against the run's edges);
///  - a run whose fit would exceed the maximal deformation is left as it was.
/// A wire with no corner at all (a smooth closed loop) keeps its edges. The input is not changed.
///
/// Settings, in the order callers give them: large tolerance (the largest gap ShapeFix may close
/// while reordering; default 100 r); angular tolerance in degrees (not positive: 1 degree); join
/// tolerance (default 10 r); continuity (1 C1, 2 C2 of a merged p-curve; default 2); maximal
/// deformation (0 or less: half the resolution); small-edge length with its switch (default off);
/// rebuild of 3D curves and same-parameter after the merge (default on).
///
/// The result is a new one-face body in the container (GetResult). When the topological data
/// has a journal, each old edge (and the face) is recorded with the new edge (face) that holds it.
///
/// Run answers 0 done (an unchanged copy when there was nothing to do), 1 invalid input (not one
/// face) or 2 kernel failure; no result after a failure.
class QORTopCleanLoopOfFace : public QOROperator {
  QOR_DECLARE_CLASS(QORTopCleanLoopOfFace)
public:
  ~QORTopCleanLoopOfFace() override;

  void SetLargeTolerance(double tolerance) { _largeTolerance = tolerance; }
  void SetAngularTolerance(double degrees) { _angularDegrees = degrees; }
  void SetJoinTolerance(double tolerance) { _joinTolerance = tolerance; }
  void SetContinuity(int continuity) { _continuity = continuity; }
  void SetMaxDeformation(double deformation) { _maxDeformation = deformation; }
  void SetSmallEdgeLength(double length, bool on) {
    _smallEdge = length;
    _smallOn = on;
  }
  void SetRebuild3DCurves(bool on) { _rebuild = on; }

  /// The cleaned one-face body of the last successful Run (held by the container and the
  /// operator), or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// Number of edges merged away by the last Run (edges in minus edges out, small edges
  /// included).
  int GetNumberOfEdgesRemoved() const { return _removed; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORTopCleanLoopOfFace* QORCreateTopCleanLoopOfFaceOperator(QORGeoFactory*, QORTopData*,
                                                                    QORBody*);
  QORTopCleanLoopOfFace(QORGeoFactory* container, QORTopData* data, QORBody* body);

  QORBody_var _body;
  double _largeTolerance = -1.0;
  double _angularDegrees = -1.0;
  double _joinTolerance = -1.0;
  int _continuity = 2;
  double _maxDeformation = 0.0;
  double _smallEdge = 0.0;
  bool _smallOn = false;
  bool _rebuild = true;

  QORBody_var _result;
  int _removed = 0;
};

/// A new clean-loop operator on body (held), its result made in container; data (may be null)
/// gives the configuration and the journal. The caller removes it. Null for a null container or
/// body.
QORTopCleanLoopOfFace* QORCreateTopCleanLoopOfFaceOperator(QORGeoFactory* container,
                                                           QORTopData* data, QORBody* body);
