// The free boundary of a body's faces as a wire body.
#pragma once

#include "QORBody.h"
#include "QOROperator.h"

class QORCell;
class QORDomain;

/// Makes a wire body of the edges that bound only one of the faces looked at: the faces of the
/// body, or of one of its domains, or one face cell. An edge shared by two faces is inside, and so
/// is a seam (an edge a face uses twice, as a cylinder's); degenerate edges (a cone's apex) have
/// no length and are left out. The edges are the body's own (the wire body shares them) and are
/// gathered into one wire per connected run.
///
/// Run answers QORRunOk (GetResult: a new body in the container, held by it and by the operator),
/// QORRunNoSolution (no such edge: a closed shell, a body without faces; GetResult null),
/// QORRunInvalidInput (a domain or cell that is not the body's, a cell that is not a face) or
/// QORRunKernelFailure; after a failure GetResult is null.
class QORTopBoundary : public QOROperator {
  QOR_DECLARE_CLASS(QORTopBoundary)
public:
  ~QORTopBoundary() override;

  /// The boundary body, or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// The propagation mode given to the factory (kept; every mode looks at the same faces).
  int GetPropagationMode() const { return _propagation; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORTopBoundary* QORCreateTopBoundary(QORGeoFactory*, QORTopData*, QORBody*, QORDomain*,
                                              QORCell*, int);
  QORTopBoundary(QORGeoFactory* container, QORTopData* data, QORBody* body, QORDomain* domain,
                 QORCell* cell, int propagation);

  QORBody_var _body;
  QOR_var<QORDomain> _domain;
  QOR_var<QORCell> _cell;
  int _propagation;
  QORBody_var _result;
};

/// A new boundary operator on body, restricted to domain or to cell when one is given (both
/// null: the whole body); the operator holds its inputs, the caller removes it. Null for a null
/// container or body.
QORTopBoundary* QORCreateTopBoundary(QORGeoFactory* container, QORTopData* data, QORBody* body,
                                     QORDomain* domain = nullptr, QORCell* cell = nullptr,
                                     int propagation = 0);
