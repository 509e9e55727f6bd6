// Free-form NURBS surface definition: one B-spline surface held outside any container, to be
// edited in place and then made into a modeler NURBS surface.
#pragma once

#include "QORKnotVector.h"
#include "QORMathPoint.h"
#include "QORSurLimits.h"

#include <memory>

class QORFrFNurbsMultiForm;
class QORGeoFactory;
class QORNurbsSurface;
class QORSoftwareConfiguration;
class QORSurface;
class QORTolerance;

/// A bipar is a NURBS surface in (u, v): a U and a V knot vector and a grid of nbPolesU x
/// nbPolesV poles with their weights. Poles are numbered (i, j) from (1, 1), i along u and j
/// along v; where poles or weights are given as one array, pole (i, j) is entry
/// (i - 1) nbPolesV + j - 1 (the V index fastest), as in QORGeoFactory::CreateNurbsSurface.
///
/// A valid bipar is always clamped and non-periodic in both directions (end knots of
/// multiplicity degree + 1, so its boundary curves are its boundary rows of poles) and its
/// parameter box is the knot ranges. Constructors bring a periodic or unclamped input to that
/// form without changing the geometry on the box. The surface is rational when its weights are
/// not all equal.
///
/// A constructor that cannot make the bipar gives an invalid one: IsValid is false, counts are
/// 0, value queries answer NaN and empty knot vectors and limits, CreateNurbsSurface answers null.
/// Every in-place operation raises a QORError (message identifier kInvalidBiparError) on an
/// invalid bipar; bad arguments leave it unchanged and make it answer false. The software
/// configuration is accepted (null included) and not kept, as for QORFrFNurbsMultiForm; the
/// tolerance object is kept (its resolution bounds approximations and knot removals, its knot
/// tolerance separates knots).
class QORFrFNurbsBipar {
public:
  /// Message identifier of the QORError an in-place operation raises on an invalid bipar.
  static constexpr unsigned int kInvalidBiparError = 131201;

  /// The invalid (empty) bipar.
  QORFrFNurbsBipar();
  /// The bipar on knotsU and knotsV with nbPolesU x nbPolesV poles (the V index fastest, see the
  /// class comment) and weights in the same order (null for a non-rational surface); periodic
  /// knot vectors give the clamped form of the periodic surface. Invalid for an invalid knot
  /// vector, pole counts other than the knot vectors', null poles, a NaN or infinite coordinate,
  /// or a weight NaN, infinite or not positive.
  QORFrFNurbsBipar(QORSoftwareConfiguration* configuration, const QORKnotVector& knotsU,
                   const QORKnotVector& knotsV, const QORMathPoint* poles, const double* weights,
                   int nbPolesU, int nbPolesV, const QORTolerance& tolerance);
  /// The definition of surface on limits (its current limits for null), in the surface's modeler
  /// (u, v): the box of the bipar is limits. A NURBS surface is copied exactly with its own
  /// parameters; a kind the kernel converts exactly (planes, elementary surfaces, revolutions,
  /// extrusions) is converted with its parameters mapped linearly onto the box (exchanged where
  /// the kind's modeler parameters exchange the kernel's); other kinds are approximated within the
  /// tolerance's resolution. Invalid for a null surface, one without geometry, empty or NaN
  /// limits or of zero width, limits beyond the maximal limits in a non-periodic direction, or a
  /// kernel refusal.
  QORFrFNurbsBipar(QORSoftwareConfiguration* configuration, const QORSurface* surface,
                   const QORSurLimits* limits, const QORTolerance& tolerance);
  /// The ruled surface between curves first and second (1-based, distinct) of form (dimension 3):
  /// u is the form's parameter, v runs on [0, 1] from the first curve to the second, degree 1
  /// along v. The curves of a multi-form already share their degree and knots (see
  /// QORFrFNurbsMultiForm::MakeCompatible for curves that do not), so rulings join poles of equal
  /// index and the boundary rows are exactly the two curves. Invalid for an invalid form,
  /// dimension 2, an index out of range, equal indexes, or curves that coincide (every ruling
  /// within the tolerance's resolution).
  QORFrFNurbsBipar(const QORFrFNurbsMultiForm& form, int first, int second,
                   const QORTolerance& tolerance);
  /// The surface whose rows of poles along u are the N curves of profiles (dimension 3): pole
  /// (i, j) and its weight are pole i of profile j, u the profiles' parameter, v on knotsV, which
  /// must expect exactly N poles (a periodic knotsV gives the clamped form). With a clamped knotsV
  /// the surface passes through the first and last profiles; the others are control rows, not
  /// curves it interpolates. The int argument is accepted for compatibility and not used. Invalid
  /// for an invalid or 2D form, an invalid knotsV or one expecting another number of poles.
  QORFrFNurbsBipar(QORSoftwareConfiguration* configuration, const QORFrFNurbsMultiForm& profiles,
                   const QORKnotVector& knotsV, int reserved, const QORTolerance& tolerance);

  QORFrFNurbsBipar(const QORFrFNurbsBipar& other);
  QORFrFNurbsBipar& operator=(const QORFrFNurbsBipar& other);
  ~QORFrFNurbsBipar();

  /// Whether the bipar was made (see the class comment).
  bool IsValid() const;
  /// Whether the weights are not all equal; false when invalid.
  bool IsRational() const;
  /// The (clamped, non-periodic) knot vectors; invalid when the bipar is.
  QORKnotVector GetKnotVectorU() const;
  QORKnotVector GetKnotVectorV() const;
  /// Pole counts along u and v; 0 when invalid.
  int GetNumberOfPolesU() const;
  int GetNumberOfPolesV() const;
  /// Pole (i, j), 1-based; NaN out of range or when invalid.
  QORMathPoint GetPole(int i, int j) const;
  /// Weight of pole (i, j), 1-based (1 for a non-rational surface); NaN out of range or when
  /// invalid.
  double GetWeight(int i, int j) const;
  /// The parameter box (the knot ranges); empty when invalid.
  QORSurLimits GetLimits() const;
  /// Point at (u, v); outside the box, the end polynomials extended. NaN for a NaN or infinite
  /// parameter or when invalid.
  QORMathPoint Evaluate(double u, double v) const;
  /// Whether the boundary curves at the low and high u (v) are the same within tolerance, sampled
  /// along v (u) at the knots and between them; false for a NaN or negative tolerance or when
  /// invalid.
  bool IsClosedU(double tolerance) const;
  bool IsClosedV(double tolerance) const;

  /// Keeps the piece [u0, u1] x [v0, v1] (each pair in either order) with its own parameters. An
  /// end beyond the box by at most the knot tolerance is brought onto it. False for a NaN value,
  /// an interval of zero width or an end further outside the box.
  bool Restrict(double u0, double u1, double v0, double v1);
  /// The flags are the already-C1 flags of the two directions. For each direction whose flag is
  /// 0, reparametrises as QORFrFNurbsMultiForm does along a curve: knot spans proportional to the
  /// arc lengths of the arcs (the mean over iso-parametric curves across the surface), geometry
  /// kept, knots lowered back where the surface stays within the resolution. Flag 1 (already C1)
  /// leaves a direction as it is. False (no change) for a flag other than 0 and 1 or a direction
  /// of zero length.
  bool NormalReparametrisationForC1(int flagU, int flagV);

  /// Exchanges the parameters in place (Geom_BSplineSurface::ExchangeUV): the new (u, v) is the
  /// former (v, u), pole (i, j) becomes pole (j, i); the geometry is kept and the normal reversed.
  /// Raises on an invalid bipar.
  void ExchangeUV();

  /// The old optimiser of continuity, in place, the surface counterpart of
  /// QORFrFNurbsMultiForm::OptimiseContinuities in both directions: every inner knot is lowered by
  /// knot removal (RemoveUKnot / RemoveVKnot at tolerance) as far as the surface stays within
  /// tolerance; then, with stages 1, where a knot is still not C2 the surface is approximated again
  /// at C2 both ways (GeomConvert_ApproxSurface) and takes the approximation when it lies within
  /// tolerance. stages 0 stops after the knot removal. Answers the deviation from the surface as
  /// it was divided by tolerance (points of a grid of samples projected with
  /// GeomAPI_ProjectPointOnSurf). The other arguments are accepted (zeros and nulls) and not used.
  /// Answers -2.0 and changes nothing for a NaN or non-positive tolerance or stages other than 0
  /// and 1. Raises on an invalid bipar.
  double OptimiseContinuities(double tolerance, int stages, int reserved1, void* reserved2,
                              int reserved3, int reserved4, void* reserved5, int reserved6);

  /// Cuts the bipar into a grid of patches of continuity at least continuityU along u and
  /// continuityV along v: cuts at every inner knot where degree - multiplicity is below the
  /// direction's continuity (GeomConvert_BSplineSurfaceKnotSplitting), each patch the bipar on
  /// one cell of the cuts (Geom_BSplineSurface::Segment) with its own parameters. The bipar is not
  /// changed. With isNearlyC2 1 each such knot is first lowered on a copy by knot removal at the
  /// resolution to multiplicity degree - continuity (a knot where the surface is of that
  /// continuity within the resolution is kept, lowered, inside its patch).
  /// Writes the patch counts into nbU and nbV and a new table into pieces: pieces[i][j] is the
  /// patch of the i-th U interval and the j-th V interval (both from 0), each a new bipar; the
  /// caller deletes each patch, each row (delete[]) and the table (delete[]). indexU and indexV,
  /// when not null, are the caller's tables of at least nbU - 1 and nbV - 1 entries (it gives one
  /// entry per distinct knot): entry k receives the index, counted from 0 among the distinct knots
  /// of the bipar (after the lowering), of the knot between patch intervals k and k + 1; the other
  /// entries are left as they are. closedU and closedV say whether the caller's surface is closed
  /// that way; the cut is the same (a closed direction is cut at its knots like any other). The
  /// trailing arguments are accepted (null, null, 1) and not used. Answers 0 on success; 1 for an
  /// invalid bipar, 2 for a negative continuity, 3 for a kernel refusal (counts 0, table null).
  int ConvertToContinuousNurbsBipares(int continuityU, int continuityV, int& nbU, int& nbV,
                                      QORFrFNurbsBipar***& pieces, int* indexU, int* indexV,
                                      int isNearlyC2, int closedU, int closedV, void* reserved1,
                                      void* reserved2, int reserved3) const;

  /// A new NURBS surface of container on this bipar (the container holds it, as for any Create);
  /// limits the box. Null for a null container, an invalid bipar or the container's refusal.
  QORNurbsSurface* CreateNurbsSurface(QORGeoFactory* container) const;

private:
  // The kernel view of the platform libraries (kernel/QORFrFNurbsKernel.h).
  friend struct QORFrFNurbsKernel;
  struct Data;
  [[noreturn]] void RaiseInvalid(const char* operation) const;

  std::unique_ptr<Data> _data;
};

/// The name under which the bipar's surface operations (ExchangeUV, GetKnotVectorU, and
/// CreateNurbsSurface for a conversion into a modeler surface) are known where it is used as a
/// mathematical NURBS rather than a free-form definition: one class.
using QORMathNurbsBipar = QORFrFNurbsBipar;
