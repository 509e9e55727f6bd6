// Mass properties of a body, a domain or a cell: length, area, volume and centre of gravity, with
// the accuracy the integration reached.
#pragma once

#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QOROperator.h"

class QORIHRXObject;

/// Measures an object's cells with uniform density:
///   length: the total length of its edges, each edge once (degenerated edges count 0);
///   area: the total area of its faces, each face once;
///   volume: the total volume of its volumes (solids), each with the sign of its orientation: a
///     volume whose shells face inwards counts negative (callers report it and take its
///     magnitude); 0 for an object without a volume;
///   centre of gravity: the centre of the measure of the object's highest dimension (the
///     material of the volumes, whatever their orientation, for an object with a volume of
///     non-zero volume, else the faces', else the edges', else the mean of its vertices);
///   scalar measure: that highest measure (volume, area, length; 0 for vertices only).
/// The integrations are adaptive and stop when their estimated relative error is below the
/// tolerance (a fraction of each measure: 1e-9 by default for QORDynCreateMassProperties3D, the
/// value given to QORCreateMassProperties3DAPP). Planar faces and straight edges are exact.
///
/// Results are measured by Run, or by the first read after the operator was made or its
/// tolerance changed. Run answers QORRunOk, QORRunInvalidInput (the object lost its shape: a
/// detached cell; every measure is then 0, the centre NaN and every accuracy invalid) or
/// QORRunKernelFailure (same results).
class QORDynMassProperties3D : public QOROperator {
  QOR_DECLARE_CLASS(QORDynMassProperties3D)
public:
  /// Default relative accuracy of the exact computation.
  static constexpr double kDefaultAccuracy = 1e-9;

  ~QORDynMassProperties3D() override;

  /// Asks the integrations for this relative accuracy (a finite value in (0, 1)); another value
  /// is ignored. The next read measures again.
  void SetTolerance(double relativeAccuracy);
  /// The relative accuracy asked of the integrations.
  double GetTolerance() const { return _accuracy; }

  /// The measures of the class comment: the centre (NaN after a failure or for an object
  /// without cells), the length, area and volume (0 where the object has none and after a
  /// failure).
  QORMathPoint GetCenterOfGravity() const;
  double GetLength() const;
  double GetArea() const;
  double GetVolume() const;
  /// The measure of the object's highest dimension (see the class comment).
  double GetScalarMeasure() const;
  /// The dimension of that measure: 3, 2, 1, or 0 for vertices only; -1 for an object without
  /// any cell or after a failure.
  int GetMeasureDimension() const;

  /// Each answers whether its measure is defined for the object (edges for the length, faces
  /// for the area, a volume for the volume) and was computed, and sets accuracy to the
  /// integration's estimated error relative to the measure (0 for an exact computation).
  /// False (accuracy unchanged) otherwise.
  bool GetLengthAccuracy(double& accuracy) const;
  bool GetAreaAccuracy(double& accuracy) const;
  bool GetVolumeAccuracy(double& accuracy) const;
  /// The centre's accuracy as two triples: relative, the estimated relative error of the
  /// measure the centre was computed from, on each axis; absolute, a bound of the centre's error
  /// on each axis: twice that relative error times the object's extent along the axis. False
  /// (triples unchanged) when the centre is not defined (no cell, or after a failure).
  bool GetCenterOfGravityAccuracy(QORMathVector& absolute, QORMathVector& relative) const;

  /// The object measured (held by the operator).
  QORIHRXObject* GetObject() const { return _object.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORDynMassProperties3D* QORDynCreateMassProperties3D(QORTopData*, QORIHRXObject*);
  friend QORDynMassProperties3D* QORCreateMassProperties3DAPP(QORTopData*, QORIHRXObject*, double);
  QORDynMassProperties3D(QORTopData* data, QORIHRXObject* object, double accuracy);
  int Measure() const;
  void EnsureMeasured() const;

  QOR_var<QORIHRXObject> _object;
  double _accuracy;

  mutable bool _measured = false;
  mutable double _length = 0.0, _area = 0.0, _volume = 0.0;
  mutable double _lengthError = -1.0, _areaError = -1.0, _volumeError = -1.0;
  mutable int _dimension = -1;
  mutable double _centre[3] = {0.0, 0.0, 0.0};
  mutable double _extent[3] = {0.0, 0.0, 0.0};
  mutable double _centreError = -1.0;
};

/// A new exact mass-properties operator on a body, a domain or a cell (the operator holds data
/// and object), relative accuracy kDefaultAccuracy; the caller removes it. Null for a null object
/// or an object that is no body, domain or cell. Data may be null.
QORDynMassProperties3D* QORDynCreateMassProperties3D(QORTopData* data, QORIHRXObject* object);

/// The same computed to the relative accuracy tolerance (see SetTolerance; a value outside
/// (0, 1) gives 1e-6): the approximate computation, faster on curved geometry.
QORDynMassProperties3D* QORCreateMassProperties3DAPP(QORTopData* data, QORIHRXObject* object,
                                                     double tolerance = 1e-6);
