// Smallest distance from a point to a body.
#pragma once

#include "QORMathPoint.h"
#include "QOROperator.h"

class QORBody;
class QORPoint;

/// How the point-to-body distance sees the body's volumes (SetVolumeMode).
enum QORDistanceVolumeMode : int {
  QORDistanceToBoundary = 0, ///< to the body's faces, edges and vertices only
  QORDistanceToMaterial = 1, ///< volumes are filled: a point inside one is at distance 0
};

/// The distance from a point to a body is the smallest distance between the point and a point of
/// the body's cells; with QORDistanceToMaterial (the default) a point inside one of its volumes
/// is at distance 0. The solution is a closest point of the body.
///
/// Run answers QORRunOk, QORRunInvalidInput (no point set, a NaN point, an empty body) or
/// QORRunKernelFailure. After a failure GetDistance and GetClosestPoint are NaN.
class QORDistancePointBody : public QOROperator {
  QOR_DECLARE_CLASS(QORDistancePointBody)
public:
  ~QORDistancePointBody() override;

  /// QORDistanceVolumeMode; another value is ignored.
  void SetVolumeMode(int mode);
  /// The volume mode of the next Run.
  int GetVolumeMode() const { return _volumeMode; }
  /// The point measured from, for the next Run (a modeler point is read when Run starts).
  void SetPoint(const QORMathPoint& point);
  /// Null leaves no point: the next Run fails.
  void SetPoint(const QORPoint* point);

  /// The smallest distance (>= 0); NaN after a failure or before Run.
  double GetDistance() const { return _distance; }
  /// A closest point of the body (the point itself when inside a filled volume); NaN after a
  /// failure.
  QORMathPoint GetClosestPoint() const { return _closest; }
  /// The body (held by the operator).
  QORBody* GetBody() const { return _body.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORDistancePointBody* QORHRXCreateDistancePointBody(QORBody*, QORTopData*);
  QORDistancePointBody(QORBody* body, QORTopData* data);

  QOR_var<QORBody> _body;
  int _volumeMode = QORDistanceToMaterial;
  bool _hasPoint = false;
  QORMathPoint _point;
  double _distance;
  QORMathPoint _closest;
};

/// A new point-to-body distance operator on body (the operator holds body and data; data may be
/// null); set the point before Run. The caller removes it. Null for a null body.
QORDistancePointBody* QORHRXCreateDistancePointBody(QORBody* body, QORTopData* data);
