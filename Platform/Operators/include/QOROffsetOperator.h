// Offset of a surface piece along its normal, as a NURBS surface on the piece's own parameters.
#pragma once

#include "QOROperator.h"
#include "QORSurLimits.h"

class QORSurface;

/// Makes the NURBS surface whose point at every modeler (u, v) of a box of the basis is the exact
/// offset B(u, v) + d N(u, v), N the unit normal du x dv of the basis in its modeler parameters
/// and d the signed distance. The result keeps the basis's parameters over the box: its u and v
/// run as the basis's do (the kernel's knots carried onto the modeler's axis-wise scales), so
/// 2D geometry laid on the basis lies on the offset at the same (u, v).
///
/// The kernel approximates its own offset of the piece within the container's resolution, C2 in
/// both directions, or C1 where its C2 approximation does not keep the offset's parameters
/// within the resolution (it drifts along the boundaries of some B-spline bases). The deviation is the largest distance between the result and the
/// exact offset point at the same (u, v), measured at a 21 x 21 grid of the box and its corners.
///
/// Run answers:
///   QORRunOk: GetResult is the NURBS surface (a root of the container, held by the operator
///     too), GetDeviation its deviation (at most the resolution);
///   QORRunInvalidInput: a surface without geometry, an empty, NaN or flat box, a NaN or
///     infinite distance;
///   QORRunNoSolution: the distance reaches a radius of curvature of the basis inside the box
///     (the offset folds over or degenerates there);
///   QORRunToleranceNotReached: the approximation deviates by more than the resolution;
///     GetDeviation then gives that deviation;
///   QORRunKernelFailure: the kernel cannot offset the basis (not C1) or its approximation fails.
/// No result after a failure.
class QOROffsetOperator : public QOROperator {
  QOR_DECLARE_CLASS(QOROffsetOperator)
public:
  ~QOROffsetOperator() override;

  /// The offset surface of the last successful Run; null otherwise.
  QORSurface* GetResult() const { return _result.Ptr(); }
  /// The deviation from the exact offset (see the class comment); NaN before a Run that measured.
  double GetDeviation() const { return _deviation; }
  QORSurface* GetBasis() const { return _basis.Ptr(); }
  double GetDistance() const { return _distance; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QOROffsetOperator* QORCreateOffsetOperator(QORGeoFactory*, QORSoftwareConfiguration*,
                                                    QORSurface*, double, const QORSurLimits&, int);
  QOROffsetOperator(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                    QORSurface* basis, double distance, const QORSurLimits& limits, int skill);

  QOR_var<QORSurface> _basis;
  double _distance;
  QORSurLimits _limits;
  QOR_var<QORSurface> _result;
  double _deviation;
};

/// A new offset of basis over limits (the basis's own limits when empty) by distance, made in
/// container (the operator holds both); the caller removes it. Null for a null container or basis.
QOROffsetOperator* QORCreateOffsetOperator(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration,
                                           QORSurface* basis, double distance,
                                           const QORSurLimits& limits, int skill = QORSkillBasic);
