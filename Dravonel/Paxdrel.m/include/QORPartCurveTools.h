// The curve utilities that importers and exported classes share: identifiers of generated M2
// objects, small curve queries, copies and halves of curves, inversion, point parameters, NURBS
// pieces and intersection tests.
#pragma once

#include "PaxdrelExport.h"
#include "QORCurve.h"
#include "QORPCurve.h"

class QORFrFNurbsMultiForm;
class QORGeoFactory;
class QORLine;
class QORMetaClass;
class QORNurbsCurve;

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

private:
  QORPartCurveTools() = default;
  ~QORPartCurveTools() = default;
  QORPartCurveTools(const QORPartCurveTools&) = delete;
  QORPartCurveTools& operator=(const QORPartCurveTools&) = delete;

  int _NewId = kFirstId;
};
