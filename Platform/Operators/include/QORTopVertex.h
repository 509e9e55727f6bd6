// A vertex body made on a point.
#pragma once

#include "QORBody.h"
#include "QOROperator.h"

class QORPoint;

/// Makes a body of one vertex domain at a point's position (read when Run starts).
///
/// Run answers QORRunOk (GetResult: a new body in the container, held by it and by the
/// operator), QORRunInvalidInput (a NaN or infinite point) or QORRunKernelFailure; after a
/// failure GetResult is null.
class QORTopVertex : public QOROperator {
  QOR_DECLARE_CLASS(QORTopVertex)
public:
  ~QORTopVertex() override;

  /// The vertex body, or null.
  QORBody* GetResult() const { return _result.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORTopVertex* QORCreateTopVertex(QORGeoFactory*, QORSoftwareConfiguration*, QORTopData*,
                                          QORPoint*);
  QORTopVertex(QORGeoFactory* container, QORSoftwareConfiguration* configuration, QORTopData* data,
               QORPoint* point);

  QOR_var<QORPoint> _point;
  QORBody_var _result;
};

/// A new vertex operator on point (the operator holds its inputs; configuration and data may be
/// null); the caller removes it. Null for a null container or point.
QORTopVertex* QORCreateTopVertex(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                                 QORTopData* data, QORPoint* point);
/// The same factory under its other spelling.
inline QORTopVertex* QORHRXCreateTopVertex(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration,
                                           QORTopData* data, QORPoint* point) {
  return QORCreateTopVertex(container, configuration, data, point);
}
