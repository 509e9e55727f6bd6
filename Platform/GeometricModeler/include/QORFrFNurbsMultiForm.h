// Free-form NURBS curve definition: one or several B-splines on one knot vector, held outside any
// container, to be edited in place and then made into modeler curves or p-curves.
#pragma once

#include "QORCrvLimits.h"
#include "QORKnotVector.h"
#include "QORMathPoint.h"

#include <memory>
#include <vector>

class QORCurve;
class QORGeoFactory;
class QORMathPoint2D;
class QORMathSetOfPoints;
class QORNurbsCurve;
class QORPCurve;
class QORPNurbs;
class QORSoftwareConfiguration;
class QORSurface;
class QORTolerance;

/// A multi-form is a set of nbCurves NURBS curves of one dimension (3 for curves of space, 2 for
/// the (u, v) definition of a p-curve in a support's modeler parameters) that share one knot
/// vector: the same degree, the same distinct knots and multiplicities, hence the same number of
/// poles. A single curve is a multi-form of one curve. Curves, poles and knots are numbered from 1.
///
/// A valid form is always clamped and non-periodic: its first and last knots have multiplicity
/// degree + 1, so its first and last poles are its start and end points and its parameter range
/// (GetLimits) is [first knot, last knot]. Every constructor brings a periodic or an unclamped
/// input to that form without changing its geometry on the range. Each curve is rational when its
/// weights are not all equal.
///
/// A constructor that cannot make the form (null or inconsistent input, a kernel refusal) gives
/// an invalid form: IsValid is false, the counts are 0, the value queries answer NaN (points,
/// weights), an empty knot vector and empty limits, and the Create operations answer null. Every
/// in-place operation raises a QORError (message identifier kInvalidFormError) on an invalid form:
/// editing a form that was never made is a caller's mistake, to be caught by checking IsValid.
/// Bad arguments of an in-place operation (NaN, out of range) leave the form unchanged and make
/// it answer false.
///
/// The software configuration the constructors take names the level a caller runs at; this
/// level of the modeler has a single behaviour, so it is accepted (null included) and not kept.
/// The tolerance object given at construction is kept: its resolution bounds the approximations,
/// its join tolerance is AddForms' gap, its knot tolerance separates knots.
class QORFrFNurbsMultiForm {
public:
  /// Message identifier of the QORError an in-place operation raises on an invalid form.
  static constexpr unsigned int kInvalidFormError = 131200;

  /// The invalid (empty) form.
  QORFrFNurbsMultiForm();

  /// The 3D definition of curve between the ends of limits (its current limits for null): one
  /// curve of dimension 3 running from the point at limits' start to the point at its end (a
  /// reversed piece gives a reversed form), parameter range [low, high] of the limits. A NURBS or
  /// a spline curve is copied exactly with its own parameter; a line, a conic or a Bezier piece
  /// is converted exactly (a conic's parameter then is the conversion's, mapped linearly onto the
  /// range); an edge curve is the join of its components; any other kind, p-curves included (their
  /// points in space), is approximated within the tolerance's resolution. Invalid for a null
  /// curve, a curve without geometry, empty, NaN, infinite or zero-length limits, limits outside
  /// the maximal limits of a non-periodic curve, or a kernel refusal.
  QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration, const QORCurve* curve,
                       const QORCrvLimits* limits, const QORTolerance& tolerance);
  /// The (u, v) definition of a p-curve in its support's modeler parameters between the ends of
  /// limits (its current limits for null): one curve of dimension 2, built as for a 3D curve from
  /// the p-curve's 2D curve (a p-NURBS and a p-spline exactly with their own parameter, p-lines and
  /// p-conics exactly, other kinds approximated within the resolution in (u, v)). Invalid also for
  /// a p-curve without 2D curve.
  QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration, const QORPCurve* pcurve,
                       const QORCrvLimits* limits, const QORTolerance& tolerance);
  /// The piece of curve (or p-curve) between the ends of piece: the same as the constructors
  /// above with &piece.
  QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration, const QORCurve* curve,
                       const QORCrvLimits& piece, const QORTolerance& tolerance);
  QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration, const QORPCurve* pcurve,
                       const QORCrvLimits& piece, const QORTolerance& tolerance);

  /// nbCurves curves of the dimension (3, or 2 for (u, v): x is u, y is v, z is ignored) on
  /// knots. poles holds nbCurves x n points, n = knots.GetNumberOfControlPoints(): pole i of
  /// curve c is point (c - 1) n + i - 1 (0-based index of the set). For rational, weights holds
  /// the nbCurves x n positive weights in the same order; for a non-rational form weights is
  /// ignored (null allowed). A periodic knot vector gives the clamped form of the periodic curves.
  /// Invalid for nbCurves < 1, a dimension other than 2 or 3, an invalid knot vector, a point
  /// count other than nbCurves x n, a NaN or infinite coordinate, or rational with null weights or
  /// a weight NaN, infinite or not positive.
  QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration, const QORMathSetOfPoints& poles,
                       int nbCurves, const QORKnotVector& knots, int dimension, bool rational,
                       const double* weights, const QORTolerance& tolerance);

  /// The join of count forms (forms[0] .. forms[count - 1]) in that order and sense: the end of
  /// each curve of forms[k] must lie within joinTolerance of the start of the same curve of
  /// forms[k + 1]. The degrees are raised to the highest; each form keeps the length of its
  /// parameter range and starts where the one before it ends, so the range is [first form's
  /// start, first start + the sum of the lengths]. At a junction the two end poles become their
  /// middle point and the rational weights of the later form are scaled to meet the earlier one
  /// (which keeps each form's geometry); the junction knot is then lowered as far as the curves
  /// stay within the resolution (a tangent junction whose speeds agree becomes smooth). Invalid
  /// for count < 1, a null array or form, an invalid form, forms of different dimensions or
  /// curve counts, a NaN or negative joinTolerance, or a gap above it.
  QORFrFNurbsMultiForm(const QORFrFNurbsMultiForm* const* forms, int count, double joinTolerance,
                       const QORTolerance& tolerance);
  /// The concatenation of count forms in the order given, each oriented to follow the chain: a
  /// form whose end (rather than its start) meets the end of the chain within lengthTolerance is
  /// reversed before it is joined (and the first form is reversed when its start meets the second
  /// form). The result is the join of the oriented forms. Invalid on the join's conditions with
  /// lengthTolerance as the gap, or when a form meets the chain at neither end.
  QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration,
                       const QORFrFNurbsMultiForm* const* forms, int count, double lengthTolerance,
                       const QORTolerance& tolerance);

  QORFrFNurbsMultiForm(const QORFrFNurbsMultiForm& other);
  QORFrFNurbsMultiForm& operator=(const QORFrFNurbsMultiForm& other);
  ~QORFrFNurbsMultiForm();

  /// The count forms' curves gathered into one multi-form of the sum of their curve counts, in
  /// order, made compatible: each reparametrised linearly onto the first form's range, raised to
  /// the highest degree and given the union of all knots (knot insertion keeps every curve's
  /// geometry). The result keeps the first form's tolerance object. Invalid for count < 1, a null
  /// array or form, an invalid form or forms of different dimensions.
  static QORFrFNurbsMultiForm MakeCompatible(const QORFrFNurbsMultiForm* const* forms, int count);

  /// Whether the form was made (see the class comment).
  bool IsValid() const;
  /// 3 or 2; 0 when invalid.
  int GetDimension() const;
  /// Number of curves sharing the knot vector; 0 when invalid.
  int GetNumberOfCurves() const;
  /// Whether some curve has weights that are not all equal; false when invalid.
  bool IsRational() const;
  /// The shared (clamped, non-periodic) knot vector; invalid when the form is.
  QORKnotVector GetKnotVector() const;
  /// Degree; 0 when invalid.
  int GetDegree() const;
  /// Number of poles of each curve; 0 when invalid.
  int GetNumberOfPoles() const;
  /// Writes pole i of curve (both 1-based) into x, y, z and returns true; for dimension 2, x is u,
  /// y is v and z is 0. False and NaN coordinates for an index out of range or an invalid form.
  bool GetPole(int i, double& x, double& y, double& z, int curve = 1) const;
  /// Weight of pole i of curve (1 for a non-rational curve); NaN out of range or when invalid.
  double GetWeight(int i, int curve = 1) const;
  /// For dimension 2: the first and last (u, v) poles of curve, which are its start and end as
  /// the form is clamped; returns true. False and NaN points for dimension 3, a curve out of range
  /// or an invalid form.
  bool GetPoles(QORMathPoint2D& first, QORMathPoint2D& last, int curve = 1) const;
  /// The parameter range [first knot, last knot]; empty when invalid.
  QORCrvLimits GetLimits() const;
  /// Point of curve at parameter t ((u, v, 0) for dimension 2); outside the range, the end
  /// polynomials extended. NaN for a NaN or infinite t, a curve out of range or an invalid form.
  QORMathPoint Evaluate(double t, int curve = 1) const;
  /// Whether the start and end of every curve are within tolerance of each other; false for a
  /// NaN or negative tolerance or an invalid form.
  bool IsClosed(double tolerance) const;

  /// Raises the degree of every curve by delta (0 changes nothing) keeping the geometry. False
  /// for delta < 0 or a degree that would pass 25.
  bool IncreaseDegree(int delta);
  /// Keeps the piece between p0 and p1 (in either order; the sense of the form is kept), with
  /// its own parameter. An end within snapTolerance of a knot is moved onto it, so that no arc
  /// shorter than snapTolerance is made (0 snaps nothing). False for a NaN end, ends equal after
  /// snapping, an end outside the range by more than the knot tolerance, or a NaN or negative
  /// snapTolerance.
  bool Relimit(double p0, double p1, double snapTolerance = 0.0);
  /// Maps the parameter linearly onto [p0, p1] (the knots move, the poles stay). False unless
  /// p0 < p1, both finite and their difference too, or when two knots would come within the knot
  /// tolerance.
  bool SetParameterRange(double p0, double p1);
  /// Reverses every curve: the new parameter t' = first + last - t on the same range.
  void Invert();
  /// Adds the curves of other as further curves of this multi-form (a two-form multi-form of two
  /// single curves, for instance the two profiles of a ruled surface): the whole is made
  /// compatible as MakeCompatible makes it (other's curves mapped onto this form's range, one
  /// degree, the union of the knots), each curve keeping its geometry. To join a form after
  /// this one, use the join constructor. False and no change when other is invalid or of another
  /// dimension, or when the kernel refuses.
  bool AddForms(const QORFrFNurbsMultiForm& other);

  // --- Poles, weights and pieces ---------------------------------------------------------------
  /// Number of control points of each curve (the same for every curve); 0 when invalid.
  int GetNumberOfCPsByForm() const { return GetNumberOfPoles(); }
  /// Control point index (1-based) of curve form (1-based); a NaN point out of range or when
  /// invalid.
  QORMathPoint GetOneControlPoint(int index, int form) const;
  /// Moves control point index of curve form onto point (its weight kept). False, no change, for
  /// an index out of range or a NaN or infinite point.
  bool SetOneControlPoint(int index, int form, const QORMathPoint& point);
  /// The control points of every curve, curve after curve: pole i of curve c at
  /// (c - 1) n + i - 1, n = GetNumberOfCPsByForm(). Empty when invalid.
  std::vector<QORMathPoint> GetControlPoints() const;
  /// Weights of every pole: null gives every pole of every curve the weight 1 (the curve of a
  /// non-rational form is unchanged); otherwise weights holds n per curve, in the order of
  /// GetControlPoints. False, no change, for a weight NaN, infinite or not positive.
  bool SetWeights(const double* weights);
  /// The form cut at count parameters strictly inside its range, in increasing order: count + 1
  /// new forms, each curve's piece between two cuts with its own parameters (the kernel's
  /// Segment). Empty for cuts not strictly increasing or not inside the range, a null array with
  /// count > 0, or a kernel refusal; count 0 gives a copy.
  std::vector<QORFrFNurbsMultiForm> Explode(const double* knots, int count) const;
  /// flag is the already-C1 flag. flag 0: reparametrises the form on its own range so that each
  /// arc's knot span is proportional to its arc length (the mean over the curves), keeping the
  /// geometry: every inner knot is first raised to multiplicity degree (each arc then stands
  /// alone), the knots are moved, and each inner knot is lowered again, to its former multiplicity
  /// or, for a knot that was C0, to C1, where the curves stay within the resolution. Where the
  /// former speeds at a knot are unequal the knot stays at multiplicity degree: the form is then
  /// only C0 there in its new parameter, tangent where it was. flag 1 (already C1) leaves the form
  /// as it is. False for another flag or a form of zero length.
  bool NormalReparametrisationForC1(int flag);

  /// The old optimiser of continuity, in place: raises every inner knot to C2 where the curves
  /// stay within tolerance (a length in the form's own space: (u, v) for dimension 2), then
  /// answers the deviation from the form as it was divided by tolerance (the largest distance of
  /// points sampled on the former curves to the new ones, GeomAPI_ProjectPointOnCurve), or -1.0
  /// when measure is 0 (nothing is measured then).
  /// segmentationMode: 1 keeps the form's knots: each knot is only lowered by knot removal
  /// (Geom_BSplineCurve::RemoveKnot at tolerance) to multiplicity degree - 2, never removed, and
  /// nothing else is done. 0 and 2 (the free and the refitted segmentation; this level makes one
  /// choice for both) remove each knot as far as tolerance allows, and when a knot is still not
  /// C2 (knot removal cannot lift a knot whose two sides run at different speeds, as the arc-length
  /// reparametrisation leaves it) a single-curve form is approximated again at C2
  /// (a C2 least-squares fit, GeomAPI_PointsToBSpline) and takes the approximation when it lies within
  /// tolerance; a form of several curves, whose curves must keep one knot vector, stays with the
  /// removal. The two reserved arguments are accepted (0 and null) and not used.
  /// Answers -2.0 and changes nothing for a NaN or non-positive tolerance or a segmentation mode
  /// other than 0, 1 and 2. Raises on an invalid form.
  double OptimiseContinuities(double tolerance, int segmentationMode, int reserved,
                              void* reservedData, int measure);

  /// Cuts the form into pieces of continuity at least continuity (0, 1 or 2 and up): a cut at
  /// every inner knot where degree - multiplicity < continuity (the kernel's
  /// GeomConvert_BSplineCurveKnotSplitting), each piece the form between two cuts
  /// (GeomConvert::SplitBSplineCurve) with its own parameters. The form is not changed.
  /// mode: 0 cuts at every such knot; 1 ("nearly" continuous) first lowers each such knot on a
  /// copy by knot removal at the resolution to multiplicity degree - continuity, so that a knot
  /// where the curves are of that continuity within the resolution is kept, lowered, in its piece;
  /// adding 10 (10 or 11) splits a result of a single piece in two at its middle parameter (the
  /// caller asks so for a closed curve it wants in two).
  /// Writes the number of pieces into count and a new array of count new forms into pieces: the
  /// caller deletes each form and then the array (delete[]). The reserved argument is accepted
  /// (null) and not used. Answers 0 on success; 1 for an invalid form, 2 for a continuity below 0
  /// or another mode, 3 for a kernel refusal; count is then 0 and pieces null.
  int ConvertToContinuousNurbsMultiFormes(int continuity, int& count,
                                          QORFrFNurbsMultiForm**& pieces, void* reserved,
                                          int mode) const;

  /// A new NURBS curve of container on curve c of this form of dimension 3 (the container holds
  /// it, as for any Create); limits the form's range. Null for a null container, dimension 2, a
  /// curve out of range, an invalid form or the container's refusal.
  QORNurbsCurve* CreateNurbsCurve(QORGeoFactory* container, int curve = 1) const;
  /// The modeler curve of curve 1 of this form: a NURBS curve, as CreateNurbsCurve; when nurbs is
  /// not null it receives the same NURBS curve (or null).
  QORCurve* CreateCurve(QORGeoFactory* container, QORNurbsCurve** nurbs = nullptr) const;
  /// A new p-NURBS of container on support (a surface of that container) from curve c of this
  /// form of dimension 2, its poles the (u, v) of support's modeler parameters; limits the form's
  /// range. Null for a null container or support, a support of another container, dimension 3, a
  /// curve out of range, an invalid form or the container's refusal.
  QORPNurbs* CreatePNurbs(QORGeoFactory* container, QORSurface* support, int curve = 1) const;

private:
  // The kernel view of the platform libraries (kernel/QORFrFNurbsKernel.h).
  friend struct QORFrFNurbsKernel;
  struct Data;
  explicit QORFrFNurbsMultiForm(std::unique_ptr<Data> data);
  [[noreturn]] void RaiseInvalid(const char* operation) const;

  std::unique_ptr<Data> _data;
};
