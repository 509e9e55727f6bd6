// Moving a body: a rigidly moved copy of a body, with the journal of its cells.
#pragma once

#include "QORBody.h"
#include "QORMathTransformation.h"
#include "QOROperator.h"

/// Makes a new body that is the input body moved by a rigid transformation (rotation,
/// translation, mirror: an orthogonal linear part, so that lengths and the modeler's parameters
/// are kept). The input body is not changed.
///
/// Results after QORRunOk: GetResult, a new body in the container (held by it and by the
/// operator) with the same domains and cells as the input, moved. When the topological data has
/// a journal, each cell of the input (vertices, edges, faces, volumes) is recorded with its moved
/// cell in the result.
///
/// Run answers QORRunOk, QORRunInvalidInput (a body without shape, a transformation with NaN
/// values, a scaling or a shear: nothing made) or QORRunKernelFailure; after a failure GetResult
/// is null.
class QORDynTransformation : public QOROperator {
  QOR_DECLARE_CLASS(QORDynTransformation)
public:
  ~QORDynTransformation() override;

  /// The transformation the next Run applies (the identity until set).
  void SetTransformation(const QORMathTransformation& transformation);
  const QORMathTransformation& GetTransformation() const { return _transformation; }

  /// The moved body, or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// The input body (held by the operator).
  QORBody* GetBody() const { return _body.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORDynTransformation* QORCreateDynTransformation(QORGeoFactory*, QORTopData*, QORBody*);
  QORDynTransformation(QORGeoFactory* container, QORTopData* data, QORBody* body);

  QORBody_var _body;
  QORMathTransformation _transformation;
  QORBody_var _result;
};

/// A new transformation operator on body (the operator holds container, data and body; data may
/// be null: nothing is journaled); the caller removes it. Null for a null container or body.
QORDynTransformation* QORCreateDynTransformation(QORGeoFactory* container, QORTopData* data,
                                                 QORBody* body);
