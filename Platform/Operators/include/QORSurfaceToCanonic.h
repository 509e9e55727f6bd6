// Recognition of a canonical surface in a surface piece: the plane, or the cylinder and sphere a
// revolution patch is.
#pragma once

#include "QORMathTransformation2D.h"
#include "QOROperator.h"
#include "QORSurLimits.h"
#include "QORVar.h"

class QORSurface;

/// Looks for the canonical surface a surface piece is (the plane: GeomLib_IsPlanarSurface within
/// the tolerance) and makes it in the container, with, when asked by SetBilinearMapping, the map
/// from the piece's (u, v) to the canonical surface's. The searches for cylinders and spheres are
/// not part of this operator.
///
/// Plane: origin the piece's point at its low corner (u0, v0), first direction towards its point
/// at (u1, v0), normal the plane's; the plane's limits are the box of the images of the piece's
/// corners. Mapping: the affine map A(u, v) = c + M (u - u0, v - v0) fitted on three corners
/// (the plane coordinates of the points at (u0, v0), (u1, v0), (u0, v1)) and accepted only when
/// the plane's point at A(u, v) lies within the tolerance of the piece's point at (u, v) on a
/// grid of 9 x 9 samples (an affine parametrisation, as a bilinear patch whose corners form a
/// parallelogram has); otherwise the recognition is refused.
///
/// Iso searches (SearchIsoCylinder, SearchIsoSphere; the plane is then not looked for): on a
/// revolution patch whose profile points, sampled along the piece (40 intervals), all lie within
/// the tolerance of one cylinder about its axis (a line parallel to the axis), or of one sphere
/// centred on its axis (a circle centred on the axis in a plane through it). The surface is made
/// in the patch's own frame (its X, its axis; a sphere's origin moved along the axis to the
/// centre), so that the two halves of one turn give the same surface, its limits covering the
/// piece. The map from the piece's (u, v) to the surface's is fitted on the piece's corners (the
/// angle runs along the patch's V, the axial coordinate or latitude along its U) and checked on a
/// 5 x 5 grid; when the check fails the surface is still answered, without map.
///
/// Tolerance (factory): a length; 0 or less takes the container's resolution.
///
/// Run answers QORRunOk (GetSurface, and GetBilinearMappingToCanonic when the mapping was asked);
/// QORRunNoSolution for a surface that is not a plane within the tolerance, or whose mapping
/// asked is not affine (nothing made); QORRunInvalidInput for a surface without geometry or an
/// empty, NaN or flat box.
class QORSurfaceToCanonic : public QOROperator {
  QOR_DECLARE_CLASS(QORSurfaceToCanonic)
public:
  ~QORSurfaceToCanonic() override;

  /// The piece of the surface to recognise; empty limits (the default state) mean its current
  /// limits when Run starts.
  void SetLimits(const QORSurLimits& limits) { _limits = limits; }
  /// Asks for the map from the piece's (u, v) to the canonical surface's.
  void SetBilinearMapping() { _mapping = true; }
  /// Looks for a cylinder (a sphere) instead of a plane; the map is then always computed.
  void SearchIsoCylinder() { _searchCylinder = true; }
  void SearchIsoSphere() { _searchSphere = true; }

  /// The canonical surface of the last successful run (a root of the container, held by the
  /// operator too), its limits written into limits; null (limits untouched) otherwise.
  QORSurface* GetSurface(QORSurLimits& limits) const;
  /// The map of the last successful run when it was asked (an iso search: when its check held):
  /// S_OK; E_FAIL otherwise.
  HRESULT GetBilinearMappingToCanonic(QORMathTransformation2D& map) const;

protected:
  int RunOperator() override;
  /// The iso searches on a revolution patch over box.
  int RunIsoSearch(const QORSurLimits& box);
  void ClearResults() override;

private:
  friend QORSurfaceToCanonic* QORCreateSurfaceToCanonic(QORGeoFactory*, QORSoftwareConfiguration*,
                                                        QORSurface*, double, int);
  QORSurfaceToCanonic(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                      QORSurface* surface, double tolerance, int skill);

  QOR_var<QORSurface> _surface;
  double _tolerance;
  QORSurLimits _limits;
  bool _mapping = false;
  bool _searchCylinder = false;
  bool _searchSphere = false;

  QOR_var<QORSurface> _result;
  QORSurLimits _resultLimits;
  QORMathTransformation2D _map;
  bool _hasMap = false;
};

/// A new recognition of surface (a surface of container) at tolerance. Null for a null container
/// or surface, a surface of another container or a NaN tolerance.
QORSurfaceToCanonic* QORCreateSurfaceToCanonic(QORGeoFactory* container,
                                               QORSoftwareConfiguration* configuration,
                                               QORSurface* surface, double tolerance,
                                               int skill = QORSkillBasic);
