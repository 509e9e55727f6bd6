// The (u, v) box that a loop of 3D curves lying on a NURBS surface covers on it.
#pragma once

#include "QORCrvLimits.h"
#include "QOROperator.h"
#include "QORVar.h"

#include <memory>
#include <vector>

class QORCurve;
class QORFrFNurbsBipar;

/// The box, in a bipar's (u, v), of the feet of a set of 3D curve pieces (a face's boundary):
/// each piece is sampled within the tolerance as a sag (GCPnts_QuasiUniformDeflection, both ends
/// included) and each sample projected on the surface over its box (GeomAPI_ProjectPointOnSurf,
/// the nearest foot); the box is the smallest one holding every foot found, within the bipar's
/// box. Samples that have no foot are left out.
///
/// Run answers QORRunOk with a box; QORRunInvalidInput for an invalid bipar or no curve;
/// QORRunNoSolution when no sample had a foot (the box then stays 0, 0, 0, 0).
class QORBoxUVFrom3DLoop : public QOROperator {
  QOR_DECLARE_CLASS(QORBoxUVFrom3DLoop)
public:
  ~QORBoxUVFrom3DLoop() override;

  /// The sampling sag (a finite positive length; another value is ignored). Default: 10 times
  /// the container's resolution.
  void SetTolerance(double tolerance);
  /// Adds the piece limits of curve (a curve of the operator's container, held by the operator).
  /// False, nothing added, for a null curve, one of another container, or empty or NaN limits.
  bool AddCurve(QORCurve* curve, const QORCrvLimits& limits);

  /// The box of the last successful run (u from uMin to uMax, v from vMin to vMax); four zeros
  /// otherwise.
  void GetBoxUV(double& uMin, double& vMin, double& uMax, double& vMax) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORBoxUVFrom3DLoop* QORCreateBoxUVFrom3DLoop(QORGeoFactory*, QORSoftwareConfiguration*,
                                                      const QORFrFNurbsBipar*);
  QORBoxUVFrom3DLoop(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                     const QORFrFNurbsBipar& bipar);

  std::unique_ptr<QORFrFNurbsBipar> _bipar;
  double _tolerance;
  std::vector<QOR_var<QORCurve>> _curves;
  std::vector<QORCrvLimits> _limits;
  double _box[4] = {0.0, 0.0, 0.0, 0.0};
};

/// A new box operator on a copy of bipar, its curves taken from container. Null for a null
/// container or an invalid or null bipar.
QORBoxUVFrom3DLoop* QORCreateBoxUVFrom3DLoop(QORGeoFactory* container,
                                             QORSoftwareConfiguration* configuration,
                                             const QORFrFNurbsBipar* bipar);
