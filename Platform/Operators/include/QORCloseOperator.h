// Closing of a body's closed shells into volumes.
#pragma once

#include "QORBody.h"
#include "QOROperator.h"

/// Makes a volume body from a shell body: each closed shell of the body bounds a new volume
/// (oriented so that its material is inside), each volume of the body is kept. Shells that are
/// not closed are first sewn together at the tolerance (gaps up to it are joined); every shell
/// must be closed afterwards. The input body is not changed.
///
/// Results after QORRunOk: GetResult, a new body in the container (held by it and by the
/// operator) whose domains are lumps, one per volume. When the topological data has a journal,
/// each face of the input is recorded with its face in the result.
///
/// In place (SetInPlace), the input body itself becomes the volume body instead: the body keeps
/// its tag, name and attributes, and each face keeps its cell (tag, attributes, debug colour)
/// on its image in the volume; GetResult is then the input body, and nothing is journaled.
///
/// Run answers QORRunOk, QORRunInvalidInput (no body, a body without any face), QORRunNotClosed
/// (a shell keeps free edges) or QORRunKernelFailure; after a failure GetResult is null.
class QORCloseOperator : public QOROperator {
  QOR_DECLARE_CLASS(QORCloseOperator)
public:
  ~QORCloseOperator() override;

  /// The largest gap joined in open shells (a finite positive length); another value is
  /// ignored. Default: the container's resolution.
  void SetTolerance(double tolerance);
  /// The tolerance the next Run joins gaps with.
  double GetTolerance() const { return _tolerance; }
  /// Closes the input body itself (see above) rather than making a new body.
  void SetInPlace(bool inPlace = true) { _inPlace = inPlace; }

  /// The volume body, or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// The input body (held by the operator).
  QORBody* GetBody() const { return _body.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORCloseOperator* QORCreateCloseOperator(QORGeoFactory*, QORTopData*, QORBody*);
  QORCloseOperator(QORGeoFactory* container, QORTopData* data, QORBody* body);

  QORBody_var _body;
  double _tolerance;
  bool _inPlace = false;
  QORBody_var _result;
};

/// A new close operator on body (the operator holds container, data and body; data may be null:
/// nothing is journaled); the caller removes it. Null for a null container or body.
QORCloseOperator* QORCreateCloseOperator(QORGeoFactory* container, QORTopData* data, QORBody* body);
/// The same without topological data.
inline QORCloseOperator* QORCreateCloseOperator(QORGeoFactory* container, QORBody* body,
                                                QORTopData* data = nullptr) {
  return QORCreateCloseOperator(container, data, body);
}
/// The same under its other spelling.
inline QORCloseOperator* QORPGMCreateCloseOperator(QORGeoFactory* container, QORTopData* data,
                                                   QORBody* body) {
  return QORCreateCloseOperator(container, data, body);
}
inline QORCloseOperator* QORPGMCreateCloseOperator(QORGeoFactory* container, QORBody* body,
                                                   QORTopData* data = nullptr) {
  return QORCreateCloseOperator(container, data, body);
}
