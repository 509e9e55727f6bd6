// The curve utilities that importers and exported classes share: identifiers of generated M2
// objects, small curve queries, copies and halves of curves, inversion, point parameters, NURBS
// pieces and intersection tests.
#pragma once

#include "PaxdrelExport.h"
#include "QORCurve.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORGeoFactory.h"
#include "QORPCurve.h"
#include "QORSurLimits.h"
#include "QORSurface.h"

class QORFrFNurbsBipar;
class QORFrFNurbsMultiForm;
class QORNurbsQuality;
class QORGeoFactory;
class QORPartInterface;
class QORLine;
class QORMetaClass;
class QORNurbsCurve;
class QORPNurbs;
class QORPSpline;

/// A process-wide singleton, made on first use (GetInstance) and destroyed by the last live
/// document of the module (DeleteInstance). It holds no geometry: every operation works on the
/// modeler objects it is given and on the container they live in. It is not a reference-counted
/// object; its class record only lets the object modeler name it.
///
/// The container's tolerance below is the length tolerance of the container's tolerance object
/// (its resolution r).
class PAXDREL_EXPORT QORPartCurveTools final {
public:
  /// First identifier GetNewId answers (the largest signed 32-bit value); they count down.
  static constexpr int kFirstId = 2147483647;

  /// Class record: "QORPartCurveTools", kind 1, base that of QORBaseUnknown, late type "QORNull",
  /// framework "Dravonel"; made on the first call.
  static QORMetaClass* MetaObject();
  /// "QORPartCurveTools"; makes the class record on the first call.
  static const char* ClassName();
  virtual QORMetaClass* GetMetaObject() const;
  /// The class name.
  virtual const char* IsA() const;
  /// 1 when name is this class's or a base's name, else 0.
  virtual int IsAKindOf(const char* name) const;

  /// The instance, made on the first call with the counter at kFirstId; null when it cannot be
  /// allocated (callers test it).
  static QORPartCurveTools* GetInstance();
  /// Frees the instance (nothing without one); the next GetInstance makes a fresh one.
  static void DeleteInstance();

  /// The counter, then decremented: identifiers for the edges the importers generate, counting
  /// down from kFirstId.
  int GetNewId();

  // --- Small curve queries ----------------------------------------------------------------------

  /// |end - start| of the curve's current limits; 0.0 for null.
  double GetParamSpan(const QORCurve* curve) const;
  /// Distance between the points at the start and end limits; -1.0 for null.
  double GetEndPointsGap(const QORCurve* curve) const;
  /// Sum of the lengths (1D mass properties) of the non-null curves; 0.0 for null. A curve that
  /// cannot be measured makes the sum NaN.
  double GetCurvesLength(const QORListPtrQORCurve* curves) const;
  /// 1 when curve is closed in container, 0 when open, -1 for a null argument. With r the
  /// container's resolution and d the gap between its ends: d >= 2 r is open; otherwise, L its
  /// length, it is closed when d > r/10 and L/d > 1.5, or when d <= r/10 and L > r/10 (a curve
  /// whose ends meet only because it is short is not closed). The two trailing arguments are
  /// accepted for the callers that pass them and not read.
  int IsClosedCurve(QORGeoFactory* container, QORCurve* curve, int unused = 0,
                    double unusedLength = -1.0) const;
  /// 1 when the chain of curves, in list order, closes in container, else 0 (also for a null or
  /// empty list, or a null first or last curve). One curve is IsClosedCurve. Otherwise d is the
  /// gap from the first curve's start to the last curve's end (d >= 2 r is open), and the chain
  /// length L is knownLength when it is above startLength; else startLength plus the lengths of
  /// the curves in order until the sum exceeds 4 r (no further curve is measured). L then
  /// decides as for one curve.
  int IsClosedChain(QORGeoFactory* container, const QORListPtrQORCurve* curves, double startLength,
                    double knownLength) const;
  /// A copy of curve in container (a deep copy, then a p-curve's copy is put back onto the
  /// input's own support and the support copied with it is removed, so the container gains one
  /// root). The container holds the copy. Null for a null argument or a copy that failed.
  QORCurve* CloneCurve(QORCurve* curve, QORGeoFactory* container) const;
  /// Halves a curve shared by two objects: with m1 the middle of first's limits, nothing is done
  /// (0) when tolerance >= |m1 - start|; otherwise first is limited to [start, m1] and second to
  /// [m2, end] of its own limits (m2 its own middle), and the answer is 1. 0 when either is null.
  int SplitCurveInTwo(QORCurve* first, QORCurve* second, double tolerance) const;

  // --- Inversion, point parameters, NURBS pieces, intersection classes --------------------------

  /// Replaces curve by its reverse: a new NURBS curve of container over the same parameter
  /// range [p0, p1] of its limits that starts at the old end (made through the curve-to-NURBS
  /// conversion and a multi-form), and removes the input from container. 0 replaced, 1 not (no
  /// container or curve, a conversion that failed, sending
  /// "QORPartExpElement.Warning.EchecConvertCrvToNurbsCrv" with the curve's identifier, or no
  /// curve made). When the new ends moved by more than the container's tolerance,
  /// "QORPartExpElement.Warning.EchecParametrizationOfMultiform" is sent with the new curve's
  /// identifier. A platform error sends "QORPartExpElement.Warning.PbInMethod" and is thrown
  /// again (file "QORPartCurveTools").
  int Invert(QORCurve*& curve, QORGeoFactory* container);
  /// Reverses a p-curve: a p-line in place (its points exchanged, the same object); any other
  /// kind is replaced by a new p-NURBS of container on the same support over the same range,
  /// starting at the old end, and the input is removed from container. 0 done, 1 not (a null
  /// argument, no p-NURBS made). A platform error is traced, sends
  /// "QORPartExpElement.Warning.EchecParametrizationOfMultiform" and
  /// "QORPartExpElement.Warning.PbInMethod", and is thrown again.
  int Invert(QORPCurve*& pcurve, QORGeoFactory* container);
  /// The parameter on curve of point (three coordinates; null is the origin), found with a
  /// ladder of tries at growing tolerances from the file tolerance f: projections at the
  /// modeler's tolerance and at f (accepted below f), an inclusion at 10 f (below 10 f), a
  /// projection at 50 f (below 50 f), an inclusion at 100 f (below 100 f). 0 with param set, 1
  /// (param untouched) for a null curve, a curve outside any container or every try failing.
  /// The container holds the same roots afterwards on every road; platform errors are absorbed.
  int GetCrvParam(QORCurve* curve, const double* point, double fileTolerance, double& param);
  /// The knot of holder nearest to parameter, of the two ends of the arc holding it (the upper
  /// end on a tie; outside the knots, the first or last arc), with parameter - knot and its
  /// absolute value. Nothing is written for a null holder or an invalid knot vector.
  void GetNearestKnot(const QORFrFNurbsMultiForm* holder, double parameter, double& knot,
                      double& offset, double& absOffset) const;
  /// The piece of curve between t0 and t1 as a new NURBS curve of its container, each bound
  /// moved onto its nearest knot when within 5 container tolerances. 0 with piece set; 1 with
  /// piece null for a null curve, one outside any container, a closed curve (within the snap
  /// tolerance) unless closedAllowed, an interval empty after snapping, limits refused, or a
  /// platform error (absorbed). Never the unrestricted curve.
  int SplitNurbs(QORNurbsCurve* curve, double t0, double t1, int closedAllowed,
                 QORNurbsCurve*& piece);
  /// How a revolution profile meets its axis: -1 for a null argument or a failed intersection;
  /// with n points, n + 1 when n is neither 1 nor 2 (no point gives 1); otherwise n, or 3 when a
  /// point lies at least the container's tolerance from both ends of the curve, with that
  /// point's parameter on the curve in param (the last such point; param untouched otherwise).
  int IsCurveIntersectingAxis(QORCurve* curve, QORLine* axis, QORGeoFactory* container,
                              double& param);
  /// How two ruled-surface generatrices meet: -1 for a null argument or a failed intersection;
  /// the number of points when it is not 1; with one point, 2 when it lies inside either curve
  /// (at least 2 resolutions from both its ends), 1 when it is at an end of both.
  int IsCurveIntersectingCurve(QORCurve* first, QORCurve* second, QORGeoFactory* container);

  // --- UV boxes, loop containment and p-curve chaining -------------------------------------------
  //
  // Boxes are (u, v) boxes of the modeler; loop indices in arguments count from 0, loop numbers
  // in texts from 1. The numbered texts go to the message sink as detail texts (level 4, kind 2),
  // only when the sink's level is at least 4.

  /// Text [7909]: the box of the p-curve (surfaceFlag 0) or surface (1) number.
  void TraceUVBox(const QORSurLimits& box, unsigned char surfaceFlag, int number) const;
  /// The union of the (u, v) boxes of the non-null p-curves, each traced with TraceUVBox under
  /// its position (from 1). S_OK when the union is not empty; E_FAIL for a null or empty list or
  /// an empty union (box is left empty then).
  HRESULT GetPCurvesUVBox(const QORListPtrQORPCurve* pcurves, QORSurLimits& box) const;
  /// The same over the limits of surfaces.
  HRESULT GetSurfacesUVBox(const QORListPtrQORSurface* surfaces, QORSurLimits& box) const;
  /// Finds the outer loop among n loop boxes, starting from the candidate index (outside
  /// 0 .. n-1 it is taken as 0): the box that holds every other box within tolerance. S_OK with
  /// index set; 1 with index 0 for a single loop; E_FAIL for no box or when no box holds them
  /// all (index -1).
  HRESULT DetectExternalLoop(const QORSurLimits* boxes, int n, int& index, double tolerance) const;
  /// Of n >= 3 loop boxes, the loop with the lowest (uMin, vMin) corner (pair[0], "left") and the
  /// one with the highest (uMax, vMax) corner (pair[1], "right"), ties going to the later loop.
  /// pair (two ints) is (-1, -1) first. S_OK when the two differ; E_FAIL otherwise, or for no
  /// boxes, n < 3 or a null pair.
  HRESULT GetBoundaryParams(const QORSurLimits* boxes, int n, int* pair) const;
  /// Whether the loops lie inside the surface box and inside loop 1 (box 0): -1 for no boxes, n =
  /// 0 or an empty surface box; 1 as soon as a loop leaves the surface box; otherwise the number
  /// (from 2) of the last inner loop that leaves box 0 while staying in the surface, or 0.
  /// Every loop found outside is reported with ReportLoopNotInside.
  int CheckLoopInSurface(const QORSurLimits& surfaceBox, const QORSurLimits* boxes, int n,
                         double tolerance) const;
  /// Texts [7844] (surfaceFlag 1: not in the face's surface) or [7843] (not in loop 1), then
  /// [7842] with the loop's box when it is not empty, then [7841] or [7840] with the containing
  /// box when it is not empty.
  void ReportLoopNotInside(const QORSurLimits& containing, const QORSurLimits& loop, int number,
                           unsigned char surfaceFlag) const;
  /// Text [7905]: the (u, v) of the p-curve at its low and high limits (nothing for a null
  /// argument or empty limits).
  void CheckPCurveLimits(QORPCurve* pcurve, QORGeoFactory* container, int number) const;
  /// Whether the p-curve lies inside its surface's limits: box, first made empty, gets the exact
  /// (u, v) box of the p-curve on its limits (traced as [7909]). 0 inside within the container's
  /// resolution, or when the limits, the support or the support's limits are empty; 1 outside,
  /// with text [7906]; E_FAIL for a null argument.
  HRESULT CheckPCurveInSurface(QORPCurve* pcurve, QORGeoFactory* container, int number,
                               QORSurLimits& box) const;
  /// Whether the p-curves made for a chain of curves (lists[i - 1] for curve i; null lists hold
  /// none) meet the curves and one another. kind and gap are 0 on entry. 3 for a null curve
  /// list; 0 for an empty one. When the first curve's start and the first p-curve's start, or
  /// the last curve's end and the last p-curve's end, are farther apart than tolerance in space:
  /// 0 with kind 1 and that distance as gap. Otherwise, with two p-curves or more and
  /// CheckPCurveChain answering 0: 0 with kind 2 and its gap. Else 1 (chained).
  int ChainPCurves(const QORListPtrQORCurve* curves, QORListPtrQORPCurve* const* lists,
                   double tolerance, int& kind, double& gap) const;
  /// Whether the first m p-curves of the list follow one another: -1 for no list or a null
  /// p-curve among them; 1 for m < 2 or when every end meets the next start within tolerance in
  /// (u, v) or, failing that, in space (a seam); 0 at the first pair apart in both. gap is the
  /// (u, v) distance of the last pair looked at.
  int CheckPCurveChain(const QORListPtrQORPCurve* pcurves, int m, double tolerance,
                       double& gap) const;

  // --- Lay-down and projection of curves on surfaces --------------------------------------------

  /// Lays the boundary curves down on the grid of nbU x nbV patches (patch (iU, iV), from 0, at
  /// list position iU nbV + iV + 1) with the modeler's lay-down, in the container of engine.
  /// Entry i of pcurveLists (n entries, n the number of curves) receives the p-curves made from
  /// curve i: a null entry gets a new empty list (owned by the caller), an entry holding a list is
  /// emptied and reused. nbPCurves and flag are set to 0 first; flag becomes 1 when part of a curve
  /// could not be laid (a negative global distance). The largest curve-surface distance is written
  /// to largestDistance, and when it is above the resolution the curve index (from 0) and the
  /// surface's list position to curveIndex and surfaceIndex (each may be null).
  /// Answers 1 p-curves made, or the multi-surface or the operator could not be made
  /// ("QORPartImportedLoop.Error.MultiSurf" / "...Error.Posage", no p-curve: callers look at the
  /// number of p-curves too); 0 nothing found, a null engine, curve list, surface list or array, no
  /// container, or a caught platform error ("...Info.PosageException"); -1 the curves are
  /// point-like (total length below 2 resolutions, "...Info.PosagePCurveNulle"). Platform errors
  /// do not leave; other errors are thrown on.
  int Posage(QORListPtrQORSurface* surfaces, QORListPtrQORCurve* curves,
             QORListPtrQORPCurve** pcurveLists, int nbU, int nbV, int* nbPCurves, int* flag,
             QORPartInterface* engine, double* largestDistance, int* curveIndex, int* surfaceIndex);
  /// Projects the boundary curves onto the grid (as Posage) with the modeler's normal projection,
  /// parts farther than tolerance (when not negative) left out. The largest distance, with the
  /// curve index (from 0) and the patch's list position (from 1), is written unchanged. Unless the
  /// setting QORDXDisableProjectionAfterLayDown is present, or pcurveLists is null, the p-curves
  /// are appended to the lists of their curves (a null entry gets a new list, owned by the caller)
  /// and nbPCurves is their number (set to 0 first). Answers 1 p-curves made; 0 nothing made (also
  /// when nothing is kept), no operator ("QORPartImportedLoop.Error.ProjCrvSur"), a null engine,
  /// curve or surface list, or a caught platform error; -1 the curves are point-like (no message).
  int Projection(QORListPtrQORSurface* surfaces, QORListPtrQORCurve* curves,
                 QORListPtrQORPCurve** pcurveLists, int nbU, int nbV, int* nbPCurves,
                 double tolerance, double* largestDistance, QORPartInterface* engine,
                 int* curveIndex, int* surfaceIndex);

  // --- 3D curves from p-curves, and NURBS fitting ----------------------------------------------
  //
  // Messages go to the catalogue "QORExportFromBrastin" from sink level 2, and a curve's
  // identifier in them is the identifier of its exchange property (0 without one). New curves are
  // made in the input's container. A platform error that these operations catch outside a fitting
  // run sends "QORPartExpElement.Warning.PbInMethod" and is thrown again (file
  // "QORPartCurveTools").

  /// A curve in space for curve that an exported class can write: GlobalCreate3DCurveCore's
  /// answer when it answers the exchange curve interface, otherwise the fitted NURBS of curve
  /// (GlobalCreate3DCurve_Fitted), the curve the core made on the way then being removed. Null
  /// when neither gives one.
  QORCurve* GlobalCreate3DCurve(QORCurve* curve);
  /// The modeler's curve in space for curve, or null for null:
  ///   - a p-curve of a container: none when shorter than the resolution (warning
  ///     "QORPartExportedTools.Warning.Create3DCurveSmall" with its length); otherwise its own
  ///     exact space curve (QORPCurve::CreateSpaceCurve) when that is a plain 3D curve, else the
  ///     fit of the p-curve (or of its space curve when that is a p-curve), the space curve then
  ///     removed;
  ///   - an edge curve: GlobalCreate3DCurve of a copy of its first component that gives one, the
  ///     copy limited to the part the edge curve covers (the edge curve is never changed; copies
  ///     that do not become the result are removed); the edge curve itself when none does;
  ///   - any other curve (or a p-curve outside any container): the curve itself.
  QORCurve* GlobalCreate3DCurveCore(QORCurve* curve);
  /// The NURBS fit of curve on its current limits within the container's resolution (a tenth of
  /// it for a p-curve not longer than the resolution): a NURBS curve, or a p-NURBS on the same
  /// support for a p-curve. Null for null, a curve outside any container, or a fit that failed
  /// ("QORPartExpElement.Warning.EchecFittingCurve" with the curve's identifier).
  QORCurve* GlobalCreate3DCurve_Fitted(QORCurve* curve);
  /// The p-NURBS fit of pspline within its container's resolution into nurbs (emptied first);
  /// pspline is removed from its container once replaced. Nothing for null;
  /// "QORPartExpElement.Info.ConvertPSplineToNurbs" is sent otherwise.
  void ConvertPSplineToNurbs(QOR_var<QORPNurbs>& nurbs, QORPSpline* pspline);

  // --- NURBS quality check ---------------------------------------------------------------------
  //
  // A B-spline definition is checked by the modeler's NURBS quality checker before it becomes
  // modeler NURBS: a curve definition (a multi-form, given by pointer so that a correction can
  // replace it) or, when no curve is given, a surface definition (a bipar). Messages go to the
  // catalogue "QORImportIntoBrastin" about the element's exchange property, under the key
  // "QORPartImportedBSpline" + "Curve." or "Surface." + word + "." + name, each only when the
  // sink's level is at least its own level. A replaced definition is deleted; the checker's new
  // one becomes the caller's.

  /// Checks flags (a byte: 2 adds the check and correction of close knots, 4 that of end
  /// tangents, 8, for curves, that of closure; 1 only switches the check on at the caller; null
  /// is 1) and sets *answer: 1 good, 2 rejected (a collapsed curve, a surface collapsed in both
  /// directions), 7 accepted with findings. E_FAIL (answer 1) when neither definition is given or
  /// the first check failed; otherwise 0 when nothing was found and 1 when something was.
  HRESULT CheckNurbsQuality(QORGeoFactory* container, QORFrFNurbsMultiForm** curve,
                            QORFrFNurbsBipar** surface, QORBaseUnknown* element,
                            const unsigned char* flags, int* answer);
  /// Checks one diagnostic type at severity (0 errors, 1 warnings), with its correction when
  /// correct is not 0; count is the number of findings. 0 nothing (left) found, 1 findings left,
  /// or the checker's failure (E_FAIL).
  HRESULT CheckNurbsDiagnostic(int surfaceFlag, int type, int severity, QORGeoFactory* container,
                               QORFrFNurbsMultiForm** curve, QORFrFNurbsBipar** surface,
                               QORBaseUnknown* element, int correct, int& count);
  /// Runs checker on one type at severity (tolerance the resolution, thorough mode): 0 with count
  /// the errors (severity 0) or warnings (severity 1) found, E_FAIL when it failed.
  HRESULT RunNurbsCheck(QORNurbsQuality* checker, int type, int severity, int& count);
  /// Runs checker's correction of type and, when it corrected something, replaces the caller's
  /// definition (surfaceFlag chooses which) by the checker's new one: 0 when a definition
  /// remains, 1 when both are null; E_FAIL when the correction failed or changed nothing (the
  /// definition is then kept).
  HRESULT CorrectNurbs(QORNurbsQuality* checker, int type, int surfaceFlag,
                       QORFrFNurbsMultiForm** curve, QORFrFNurbsBipar** surface);
  /// The final pass over knots, poles and weights (every type but collapse; closure left out for
  /// a curve with flag 8, close knots with flag 2 and end tangents with flag 4); count is the
  /// number of findings, each sent as "CheckNurbsQualDiag" + its type at level 0. 0 none, 1
  /// some, E_FAIL when the checker failed.
  HRESULT CheckNurbsAllDiagnostics(int surfaceFlag, unsigned char flags, QORGeoFactory* container,
                                   QORFrFNurbsMultiForm* curve, QORFrFNurbsBipar* surface,
                                   QORBaseUnknown* element, int& count);
  /// Sends the message word.name of the curve or surface form at level, when the sink's level is
  /// at least level.
  void SendNurbsQualityMessage(int level, int surfaceFlag, const char* word, const char* name,
                               QORBaseUnknown* element);

  // --- Curve cleaning --------------------------------------------------------------------------

  /// Cleans in place the list of curves (or p-curves, pcurveFlag 1, on the first element's
  /// support) that an importer made for one element: a curve cleaner on the curves of the list
  /// (other elements are skipped) with the maximal deformation, the mode factor and the closure
  /// mode (read, not written back; null is 2, to be detected). When the clean succeeds with a
  /// result, the input curves the result does not hold are removed from the container and the
  /// list is refilled with the result (count its new size); otherwise the list stays. Lists of
  /// fewer than two elements are not cleaned. Statistics 16 and 17 get the sizes before and after.
  void CleanCurves(QORGeoFactory_var container, double maxDeformation, double modeFactor,
                   const int* closureMode, QORListValQORBaseUnknown_var& elements, int& count,
                   unsigned char pcurveFlag);

private:
  QORPartCurveTools() = default;
  ~QORPartCurveTools() = default;
  QORPartCurveTools(const QORPartCurveTools&) = delete;
  QORPartCurveTools& operator=(const QORPartCurveTools&) = delete;

  int _NewId = kFirstId;
};
