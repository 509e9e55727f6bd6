// Join (assemble) of bodies: their faces sewn along the edges that meet within a tolerance.
#pragma once

#include "QORBody.h"
#include "QOROperator.h"

/// Sews the faces of a list of bodies into shells: two face boundaries that lie within the
/// tolerance of each other become one shared edge (their vertices one vertex), so that faces
/// meeting edge to edge end in one shell. The inputs are not changed.
///
/// Results after QORRunOk:
///   GetResult: a new body in the container holding the joined faces, one shell per connected
///     set of faces (a closed shell where the faces close up); with SetSuppressMode(1) without the
///     faces joined to no other. Null when no face is left in it (then Run answers
///     QORRunNoSolution). When the inputs hold exactly one face, that face as a shell of its own
///     (unchanged, QORRunOk, whatever the suppress mode) and no suppress body.
///   GetSuppressBody: a new body of the input faces that were joined to no other face (each face
///     a shell of its own); null when every face was joined.
///   GetNumberOfFreeEdges: the edges of the result's faces that bound only one face.
/// Both bodies are held by the container (and by the operator while it lives). When the
/// topological data has a journal, each input face, edge and vertex is recorded with its image
/// in the result, and a face joined to no other also with its image in the suppress body
/// (QORHRXJournalList::FindLasts on an input face answers its output faces, FindFirsts on an
/// output face the input faces it came from).
///
/// Run answers QORRunOk, QORRunNoSolution (see GetResult), QORRunInvalidInput (no body holds a
/// face, a null body in the list) or QORRunKernelFailure; after a failure both bodies are null.
class QORHybAssemble : public QOROperator {
  QOR_DECLARE_CLASS(QORHybAssemble)
public:
  ~QORHybAssemble() override;

  /// 0 (default): one sewing at the tolerance. 1: first a sewing at the container's resolution,
  /// then one at the tolerance, so that edges that truly meet are paired before looser
  /// candidates are considered.
  void SetFirstPassMode(int mode);
  /// 1 (default): a free edge may be joined to a part of another (edges are cut where the ends of
  /// the others fall). 0: only edges that match end to end are joined.
  void SetBorderMode(int mode);
  /// 0 (default): faces joined to no other stay in the result as shells of their own. 1: they
  /// are left out of the result (they are in GetSuppressBody in both modes).
  void SetSuppressMode(int mode);
  /// 0 (default): the joined faces are kept as they are. 1: afterwards, neighbouring faces on
  /// the same surface are merged into one face, and edges on the same curve into one edge.
  void SetSimplifyMode(int mode);
  /// 1 (default): edges shorter than the tolerance are kept. 0: they are collapsed into their
  /// vertices (and faces that become degenerated are dropped).
  void SetKeepSmallEdges(int mode);
  /// The largest gap joined (a finite positive length); another value is ignored. Default: the
  /// container's join tolerance (10 resolutions).
  void SetTolerance(double tolerance);
  /// The tolerance the next Run sews with.
  double GetTolerance() const { return _tolerance; }
  /// Whether the operator allows edges shared by more than two faces (made by
  /// QORCreateNewTopAssemble).
  bool IsNonManifold() const { return _nonManifold; }

  /// The joined body (see the class comment), or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// The body of the faces not joined, or null.
  QORBody* GetSuppressBody() const { return _suppress.Ptr(); }
  /// Number of free edges of the result (0 for a closed result or without one).
  int GetNumberOfFreeEdges() const { return _freeEdges; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  int RunOnOneFace();
  friend QORHybAssemble* QORCreateTopAssemble(QORGeoFactory*, QORTopData*, int, QORBody* const*);
  friend QORHybAssemble* QORCreateNewTopAssemble(QORGeoFactory*, QORTopData*, int, QORBody* const*);
  static QORHybAssemble* Make(QORGeoFactory* container, QORTopData* data, int count,
                              QORBody* const* bodies, bool nonManifold);
  QORHybAssemble(QORGeoFactory* container, QORTopData* data, int count, QORBody* const* bodies,
                 bool nonManifold);

  std::vector<QORBody_var> _bodies;
  bool _nonManifold;
  int _firstPassMode = 0;
  int _borderMode = 1;
  int _suppressMode = 0;
  int _simplifyMode = 0;
  int _keepSmallEdges = 1;
  double _tolerance;
  QORBody_var _result;
  QORBody_var _suppress;
  int _freeEdges = 0;
};

/// A new join of the bodies (the operator holds them, the container and the data; data may be
/// null: nothing is journaled), manifold: an edge joins at most two faces. The caller removes
/// it. Null for a null container, no body, or a null body in the list.
QORHybAssemble* QORCreateTopAssemble(QORGeoFactory* container, QORTopData* data,
                                     const QORListPtrQORBody& bodies);
QORHybAssemble* QORCreateTopAssemble(QORGeoFactory* container, QORTopData* data, int count,
                                     QORBody* const* bodies);
/// The same allowing edges shared by more than two faces (non-manifold joins).
QORHybAssemble* QORCreateNewTopAssemble(QORGeoFactory* container, QORTopData* data,
                                        const QORListPtrQORBody& bodies);
QORHybAssemble* QORCreateNewTopAssemble(QORGeoFactory* container, QORTopData* data, int count,
                                        QORBody* const* bodies);
