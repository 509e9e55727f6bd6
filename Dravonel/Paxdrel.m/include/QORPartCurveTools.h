// The curve utilities that importers and exported classes share: identifiers of generated M2
// objects, small curve queries, copies and halves of curves, inversion, point parameters, NURBS
// pieces and intersection tests.
#pragma once

#include "PaxdrelExport.h"
#include "QORCurve.h"
#include "QORPCurve.h"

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
  int IsClosedChain(QORGeoFactory* container, const QORListPtrQORCurve* curves,
                    double startLength, double knownLength) const;
  /// A copy of curve in container (a deep copy, then a p-curve's copy is put back onto the
  /// input's own support and the support copied with it is removed, so the container gains one
  /// root). The container holds the copy. Null for a null argument or a copy that failed.
  QORCurve* CloneCurve(QORCurve* curve, QORGeoFactory* container) const;
  /// Halves a curve shared by two objects: with m1 the middle of first's limits, nothing is done
  /// (0) when tolerance >= |m1 - start|; otherwise first is limited to [start, m1] and second to
  /// [m2, end] of its own limits (m2 its own middle), and the answer is 1. 0 when either is null.
  int SplitCurveInTwo(QORCurve* first, QORCurve* second, double tolerance) const;

private:
  QORPartCurveTools() = default;
  ~QORPartCurveTools() = default;
  QORPartCurveTools(const QORPartCurveTools&) = delete;
  QORPartCurveTools& operator=(const QORPartCurveTools&) = delete;

  int _NewId = kFirstId;
};
