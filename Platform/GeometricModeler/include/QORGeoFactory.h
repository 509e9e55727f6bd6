// The geometric container: the modeler objects of a part, their tags, persistence and creation.
#pragma once

#include "QORIHRXObject.h"
#include "QORTolerance.h"

#include <map>
#include <vector>

class QORMathAxis;
class QORMathAxis2D;
class QORMathDirection;
class QORMathPlane;
class QORMathPoint;
class QORMathPoint2D;
class QORMathVector;
class QORKnotVector;
class QORCrvLimits;
class QORSurParam;
class QORCurve;
class QORPCurve;
class QORSurface;
class QORCartesianPoint;
class QORLine;
class QORCircle;
class QOREllipse;
class QORNurbsCurve;
class QORSplineCurve;
class QOREdgeCurve;
class QORPLine;
class QORPCircle;
class QORPEllipse;
class QORPNurbs;
class QORPSpline;
class QORPlane;
class QORCylinder;
class QORCone;
class QORSphere;
class QORTorus;
class QORNurbsSurface;
class QORRevolutionSurface;
class QORTabulatedCylinder;
class QORBody;

/// Selector of the next-object walk: the root objects of the container, in creation order.
constexpr int QORNextRootObject = 1;

/// A geometric container owns one reference on each of its root objects (the objects made in it)
/// and numbers every object it holds, roots and cells alike, with a persistent tag unique in the
/// container. An object is persistent once a document keeps it (SetPersistent marks it and every
/// object it uses); the container's cleaning removes the root objects that are not persistent.
/// Objects loaded from a file are persistent.
///
/// Each Create<Kind> operation makes a root object of that kind in the container and returns it
/// without a further reference (the container holds it; take a handle to keep it past a Remove).
/// A creation that cannot make its object (degenerate data, NaN) returns null or, where the
/// operation says so, raises a QORError. The Create operations of each kind are defined with the
/// kind's class.
class QORGeoFactory : public QORIHRXObject {
  QOR_DECLARE_CLASS(QORGeoFactory)
public:
  /// A container of the given resolution (the smallest length told apart; a non-positive or NaN
  /// value gives 0.001).
  explicit QORGeoFactory(double resolution = 0.001);
  ~QORGeoFactory() override;
  QORGeoFactory(const QORGeoFactory&) = delete;
  QORGeoFactory& operator=(const QORGeoFactory&) = delete;

  /// The resolution r; the kind argument is accepted for compatibility (every kind answers r).
  double GetResolution(int kind = 0) const;
  /// Half-width of the accepted region: 1e8 r (100 m at r = 0.001).
  double GetModelSize() const;
  /// The tolerance object of the container (owned by it).
  const QORTolerance* GetTolerance() const { return &_tolerance; }

  /// Puts a new object into the container as a root: gives it a tag and takes over the caller's
  /// creation reference. Returns the object, or null for a null object or one already held.
  QORIHRXObject* AdoptRoot(QORIHRXObject* object);
  /// Numbers an object that is a part of another (a cell of a body) without holding it.
  void RegisterPart(QORIHRXObject* object);
  /// Forgets a part (its owner is going away).
  void UnregisterPart(QORIHRXObject* object);
  /// Tag for a loaded object: the given tag when it is free, else a new one. Returns the tag.
  QORULONG32 RegisterPartWithTag(QORIHRXObject* object, QORULONG32 tag);
  QORIHRXObject* AdoptRootWithTag(QORIHRXObject* object, QORULONG32 tag);

  /// Removes a root object: the container releases it and forgets its tag. Mode 1 is the cleaning
  /// of non-persistent roots, 0 any other removal; both remove the object. Removing an object that
  /// is not a root of this container does nothing. Returns whether it was removed.
  bool Remove(QORIHRXObject* object, int mode = 0);
  /// The root after previous in creation order (the first for null), or null at the end or for
  /// an unknown selector or previous.
  QORIHRXObject* Next(const QORIHRXObject* previous, int selector = QORNextRootObject) const;
  /// Number of root objects.
  int GetRootCount() const { return static_cast<int>(_roots.size()); }
  /// The object (root or part) of that tag, or null.
  QORIHRXObject* FindObjectFromTag(QORULONG32 tag) const;

  /// Highest tag given so far.
  QORULONG32 GetLastTag() const { return _lastTag; }
  /// New tags from now on are above tag (a loader reserves the tags of the file it reads).
  void ReserveTagsThrough(QORULONG32 tag);
  /// The next new tag follows the larger of floor and the highest tag in use (a loader drops the
  /// numbers it used only while rebuilding).
  void ResetLastTag(QORULONG32 floor);
  /// Gives object (held by this container) the tag when it is free; returns whether it has it.
  bool ChangeTag(QORIHRXObject* object, QORULONG32 tag);

  /// Marks object and everything it uses as persistent.
  void SetPersistent(QORIHRXObject* object);
  /// Removes every root that is not persistent; returns how many went.
  int RemoveNonPersistent();
  /// Releases every root; the container is empty afterwards.
  void RemoveAll();

  // Creation: points and 3D curves.
  // (Kinds not declared at the top of this file are named with "class" where first used.)
  // Each returns the new object held by the container, or null as said.

  /// A cartesian point at (x, y, z); null for a NaN or infinite coordinate.
  QORCartesianPoint* CreateCartesianPoint(double x, double y, double z);
  /// The point of curve (a curve of this container; the point holds a reference on it) at
  /// parameter t; null for a null curve, one of another container, or a NaN or infinite t.
  class QORPointOnCurve* CreatePointOnCurve(QORCurve* curve, double t);
  /// The same with t as a curve parameter; null also for the empty parameter.
  QORPointOnCurve* CreatePointOnCurve(QORCurve* curve, const class QORCrvParam& t);
  /// The point of surface (a surface of this container; the point holds a reference on it) at
  /// param in its modeler (u, v); null for a null surface, one of another container or without
  /// geometry, or a NaN or infinite parameter.
  class QORPointOnSurface* CreatePointOnSurface(QORSurface* surface, const QORSurParam& param);
  /// The line from start to end: origin start, limits [0, distance]; null for a NaN or infinite
  /// coordinate or points closer than the resolution (a line of exactly the resolution's length
  /// is made: below it a length is a point).
  QORLine* CreateLine(const QORMathPoint& start, const QORMathPoint& end);
  /// The unbounded line through origin along direction (normalised): limits [-M, M], M the model
  /// size; null for a NaN or infinite value or a zero direction.
  QORLine* CreateLine(const QORMathPoint& origin, const QORMathVector& direction);
  /// The full circle of radius r in plane (see QORCircle for the angle), limits [0, 2 pi]. Null
  /// when r is NaN, not above the resolution or beyond the model size, or when the plane has a
  /// NaN value or parallel directions.
  QORCircle* CreateCircle(double radius, const QORMathPlane& plane);
  /// The arc of that circle from angle start to angle end (kept as given: start > end is a
  /// reversed use; at most one turn apart). Every refusal raises a QORError of message
  /// identifier 131080 whose text names the cause: the radius or plane as for the full circle,
  /// or angles NaN, infinite, equal or more than a turn apart.
  QORCircle* CreateCircle(double radius, const QORMathPlane& plane, double start, double end);
  /// The full ellipse P(t) = O + r1 cos t D1 + r2 sin t D2 in plane (see QOREllipse), limits
  /// [0, 2 pi]; null on the full circle's conditions applied to r1 and r2 and the plane.
  QOREllipse* CreateEllipse(double r1, double r2, const QORMathPlane& plane);
  /// The arc of that ellipse from start to end; every refusal raises a QORError of message
  /// identifier 131080, as for an arc of a circle.
  QOREllipse* CreateEllipse(double r1, double r2, const QORMathPlane& plane, double start,
                            double end);
  /// The NURBS curve on knots with nbPoles control points (copied) and weights (null for a
  /// non-rational curve, else nbPoles positive values); limits the knot range. Null for an invalid
  /// knot vector, a pole count other than the one it expects (too few poles included), a null
  /// or NaN pole, a weight that is NaN or not positive, or a kernel refusal.
  QORNurbsCurve* CreateNurbsCurve(const QORKnotVector& knots, const QORMathPoint* poles,
                                  const double* weights, int nbPoles);
  /// The interpolating spline through nbPoints points (copied), see QORSplineCurve. Null for
  /// fewer than two points, a null array, a NaN point, two consecutive points within the
  /// resolution, or a kernel refusal.
  QORSplineCurve* CreateSplineCurve(int nbPoints, const QORMathPoint* points);
  /// The edge curve chaining count components (see QOREdgeCurve): curves[i] walked on the piece
  /// limits[i] in sense senses[i] (+1 or -1); the edge curve holds a reference on each curve;
  /// limits [0, total]. Null for count < 1, a null array or curve, a curve of another container,
  /// an empty, NaN or zero-length piece, a sense other than +1 / -1, or a component that does not
  /// start within the join tolerance of where the one before it ends.
  QOREdgeCurve* CreateEdgeCurve(int count, QORCurve* const* curves, const QORCrvLimits* limits,
                                const int* senses);
  /// The curve basis moved by distance along (B' ^ reference) normalised (see QOROffsetCurve),
  /// with the basis's limits; it keeps a copy of the basis's geometry. Null for a basis that is
  /// null, of another container, an edge curve or a p-curve, a NaN distance, a NaN or zero
  /// reference, or a reference parallel to the basis's tangent at its start, middle or end.
  class QOROffsetCurve* CreateOffsetCurve(const QORCurve* basis, double distance,
                                          const QORMathVector& reference);

  // Creation: p-curves.
  // Every p-curve lies on a support surface of this container and holds a reference on it; each
  // creation returns null for a null support, one of another container or one without geometry.
  // Coordinates (u, v) are the support's modeler parameters.

  /// The p-line from start to end: origin start, limits [0, distance in (u, v)]; null also for a
  /// NaN or infinite value or points within the resolution of each other.
  QORPLine* CreatePLine(const QORSurParam& start, const QORSurParam& end, QORSurface* support);
  /// The arc centre + radius (cos t, sin t), t from start to end (at most a turn apart, kept as
  /// given); null also for a NaN centre, a radius NaN, not above the resolution or beyond the
  /// model size, or angles NaN, equal or more than a turn apart.
  QORPCircle* CreatePCircle(const QORMathPoint2D& centre, double radius, double start, double end,
                            QORSurface* support);
  /// The arc O + r1 cos t D1 + r2 sin t D2 of axis (see QORPEllipse) from start to end; null on
  /// the p-circle's conditions for r1, r2 and the angles, or for a NaN or degenerate axis.
  QORPEllipse* CreatePEllipse(const QORMathAxis2D& axis, double r1, double r2, double start,
                              double end, QORSurface* support);
  /// The p-NURBS on knots with nbPoles (u, v) control points and weights (null for
  /// non-rational); limits the knot range. Null on the NURBS curve's conditions.
  QORPNurbs* CreatePNurbs(const QORKnotVector& knots, const QORMathPoint2D* poles,
                          const double* weights, int nbPoles, QORSurface* support);
  /// The interpolating p-spline through nbPoints (u, v) points (see QORPSpline); null on the
  /// spline curve's conditions.
  QORPSpline* CreatePSpline(int nbPoints, const QORMathPoint2D* points, QORSurface* support);
  /// A p-curve equation (QORPCurveEquation) O + a cosh t D1 + b sinh t D2 of axis, limits
  /// [start, end]. Null also for a NaN or degenerate axis, a or b NaN, not above the resolution
  /// or beyond the model size, or limits NaN, equal or where a point leaves the model size
  /// (|t| > asinh(M / max(a, b))).
  class QORPCurveEquation* CreatePHyperbola(const QORMathAxis2D& axis, double a, double b,
                                            double start, double end, QORSurface* support);
  /// A p-curve equation O + t^2 / (2 p) D1 + t D2 of axis (the parabola v^2 = 2 p u of the axis,
  /// t its v coordinate), limits [start, end]. Null also for a NaN or degenerate axis, p NaN, not
  /// above the resolution or beyond the model size, or limits NaN, equal or beyond the model
  /// size.
  QORPCurveEquation* CreatePParabola(const QORMathAxis2D& axis, double p, double start, double end,
                                     QORSurface* support);
  /// A p-curve equation on support carrying a copy of definition's 2D curve, parameter and
  /// limits (the same (u, v) trace, on another support or the same); null also for a null
  /// definition or one without geometry.
  QORPCurveEquation* CreatePCurveEquation(const QORPCurve* definition, QORSurface* support);

  // Creation: surfaces.
  // (Kinds not declared at the top of this file are named with "class" where first used.) Each
  // returns the new surface held by the container, or null as said. Angles are radians; every
  // kind's (u, v) and how its creation's values become its limits are in its header. An angle
  // interval is sorted and cut to one turn when longer; a length interval is sorted and brought
  // into [-M, M] (M the model size). Curves and surfaces given must be of this container; a
  // surface built on them holds a reference on each. Values NaN or infinite, an interval of
  // zero width, a degenerate axis system (see below) or a kernel refusal always give null.
  // An axis system (O, X, Y, Z) gives the frame: Z its third direction (the kind's axis), X its
  // first made orthogonal to Z, Y on the side of its second (a left-handed system stays so).

  /// The plane origin + u X + v Y of plane (see QORPlane), limits [-M, M] x [-M, M]. Null for
  /// directions that are not orthogonal (beyond the angular tolerance).
  QORPlane* CreatePlane(const QORMathPlane& plane);
  /// The cylinder of axis (Z the axis) and radius: u = radius angle on [radius angleStart,
  /// radius angleEnd], v the axial length on [axialStart, axialEnd]. Null also for a radius not
  /// above the resolution or beyond the model size.
  QORCylinder* CreateCylinder(const QORMathAxis& axis, double radius, double axialStart,
                              double axialEnd, double angleStart, double angleEnd);
  /// The sphere of axis (Z the polar axis) and radius: u = radius longitude on the longitudes
  /// [meridianStart, meridianEnd] (the bounding meridians), v = radius latitude on the latitudes
  /// [parallelStart, parallelEnd] (the bounding parallels, brought into [-pi/2, pi/2]). Null also
  /// on the cylinder's radius conditions.
  QORSphere* CreateSphere(const QORMathAxis& axis, double radius, double meridianStart,
                          double meridianEnd, double parallelStart, double parallelEnd);
  /// The torus of axis, major radius R and minor radius r: u = R angle on [R uStart, R uEnd], v =
  /// r tube angle on [r vStart, r vEnd]. Null also for a radius on the cylinder's conditions or
  /// R - r not above the resolution (use CreateDegeneratedTorus).
  QORTorus* CreateTorus(const QORMathAxis& axis, double majorRadius, double uStart, double uEnd,
                        double minorRadius, double vStart, double vEnd);
  /// The part (QORTorusApple 0 or QORTorusLemon 1) of the torus of axis with r > R (see
  /// QORTorus): u on [R uStart, R uEnd], v on the part's tube angles times r. Null also for another
  /// part flag, radii on the cylinder's conditions, r < R, or the lemon with r - R not above the
  /// resolution (a horn torus has an apple only).
  QORTorus* CreateDegeneratedTorus(const QORMathAxis& axis, double majorRadius, double uStart,
                                   double uEnd, double minorRadius, int part);
  /// The cone of axis with radius R at O and rule angle ruleAngle between the rule and the plane
  /// normal to Z (pi/2 minus the half angle; in (0, pi), above pi/2 for a cone narrowing along Z):
  /// u = Rm angle on the angles [angleStart, angleEnd], v the rule length on [ruleStart, ruleEnd]
  /// (see QORCone, Rm the medium radius of that piece). Null also for R negative or beyond the
  /// model size, a half angle within the angular tolerance of 0 or of pi/2, or Rm not above the
  /// resolution (a piece centred on the apex).
  QORCone* CreateCone(const QORMathAxis& axis, double radius, double ruleAngle, double angleStart,
                      double angleEnd, double ruleStart, double ruleEnd);
  /// The surface of revolution of profile (a 3D curve with its own geometry: not a p-curve nor an
  /// edge curve) about the axis (origin, Z) of frame, the profile turned from startAngle to
  /// endAngle (0 is the profile itself): u on the profile's current limits, v = angle. Null also
  /// for a null profile or one lying on the axis.
  QORRevolutionSurface* CreateRevolutionSurface(QORCurve* profile, const QORMathAxis& frame,
                                                double startAngle, double endAngle);
  /// The tabulated cylinder of directrix (a 3D curve as for a profile) along direction
  /// (normalised): u on the directrix's current limits, v the length on [b0, b1]. Null also for a
  /// null directrix, a zero direction, or a directrix along the direction.
  QORTabulatedCylinder* CreateTabulatedCylinder(QORCurve* directrix, const QORMathVector& direction,
                                                double b0, double b1);
  /// The NURBS surface on the knot vectors with nbPolesU x nbPolesV control points, pole (i, j) at
  /// poles[(i - 1) nbPolesV + j - 1] (the V index fastest), weights in the same order or null for
  /// a non-rational surface; limits the knot ranges. Null for an invalid knot vector, pole counts
  /// other than the knot vectors', a null or NaN pole, a weight NaN or not positive.
  QORNurbsSurface* CreateNurbsSurface(const QORKnotVector& knotsU, const QORKnotVector& knotsV,
                                      const QORMathPoint* poles, const double* weights,
                                      int nbPolesU, int nbPolesV);
  /// The ruled surface between first and second on their current limits (see QORRuledSurface).
  /// Null also for a null curve, a curve without its own 3D geometry (a p-curve, an edge curve),
  /// or curves that coincide.
  class QORRuledSurface* CreateRuledSurface(QORCurve* first, QORCurve* second);
  /// The generic ruled surface between the pieces firstLimits of first and secondLimits of second
  /// (see QORGenericRuledSurface). Null on the ruled surface's conditions or for empty limits.
  class QORGenericRuledSurface* CreateGenericRuledSurface(QORCurve* first,
                                                          const QORCrvLimits& firstLimits,
                                                          QORCurve* second,
                                                          const QORCrvLimits& secondLimits);
  /// The offset of basis by the signed distance along its normal, keeping a copy of its geometry
  /// (see QOROffsetSurface). Null for a null basis, one without geometry, a distance beyond the
  /// model size, or a basis the kernel cannot offset (not C1).
  class QOROffsetSurface* CreateOffsetSurface(QORSurface* basis, double distance);
  /// The procedural offset of basis by distance, holding the basis (see QORProcOffsetSurface);
  /// null on the offset surface's conditions.
  class QORProcOffsetSurface* CreateProcOffsetSurface(QORSurface* basis, double distance);
  /// The sweep of profile along path, both on their current limits (see QORSweepSurface), with
  /// its NURBS representation made in this container. Null for curves as for a ruled surface or
  /// when the kernel cannot sweep.
  class QORSweepSurface* CreateSweepSurface(QORCurve* path, QORCurve* profile);
  /// The circular sweep of radius along path (see QORCircularSweep); null for a path as for a
  /// sweep, a radius on the cylinder's conditions, or when the kernel cannot sweep.
  class QORCircularSweep* CreateCircularSweep(QORCurve* path, double radius);
  /// A surface of a kind with only the generic behaviour (a code of QORSurfaceKinds.h from
  /// QORKindFilletSurface to QORKindSubdivGridSurface) or a sweep kind (QORKindSweepSurface,
  /// QORKindCircularSweep: with its NURBS representation, without path or profile), on a copy of
  /// source's geometry with its parameters and current limits. Null for another code, a null
  /// source, one of another container or without geometry.
  QORSurface* CreateSurfaceOfKind(int kindCode, const QORSurface* source);
  /// The same kinds on NURBS data, as CreateNurbsSurface; null for another code or on its
  /// conditions.
  QORSurface* CreateSurfaceOfKind(int kindCode, const QORKnotVector& knotsU,
                                  const QORKnotVector& knotsV, const QORMathPoint* poles,
                                  const double* weights, int nbPolesU, int nbPolesV);

  // Creation: bodies and clouds.

  // (The elaborated class names below declare these classes at namespace scope.)
  /// A new empty body (no domain) named name ("Unknown" for null). The type, the configuration
  /// and the flags are accepted for compatibility and not kept. Null when the body cannot be
  /// allocated. Bodies on a kernel shape are made with QORMakeBodyFromShape
  /// (kernel/QORTopologyKernel.h).
  QORBody* CreateBody(int type = 1, const char* name = "Unknown",
                      class QORSoftwareConfiguration* configuration = nullptr, int flags = 0);
  /// A new empty cloud body; null when it cannot be allocated.
  class QORCldBody* CreateCldBody();
  /// A new empty cloud, polygon or scan (fill it with AddPoint, put it in a cloud body with
  /// QORCldBody::AddCell); null when it cannot be allocated.
  class QORCldCloud* CreateCldCloud();
  class QORCldPolygon* CreateCldPolygon();
  class QORCldScan* CreateCldScan();
  /// A new cloud of the count points (count 0 or null points: empty). Null for a negative count,
  /// a NaN or infinite coordinate, or when it cannot be allocated.
  class QORCloudOfPoints* CreateCloudOfPoints(const QORMathPoint* points = nullptr, int count = 0);

private:
  QORULONG32 NewTag();

  double _resolution;
  QORTolerance _tolerance;
  std::vector<QORIHRXObject*> _roots;
  std::map<QORULONG32, QORIHRXObject*> _byTag;
  QORULONG32 _lastTag = 0;
};

using QORGeoFactory_var = QOR_var<QORGeoFactory>;
