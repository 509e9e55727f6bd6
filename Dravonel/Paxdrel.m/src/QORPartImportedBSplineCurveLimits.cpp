// Relimitation of the B-spline curve importer: the exchange curve's own limits (extents mapped
// through the knot tables, or end points found on the curve) cut into the converted multi-form,
// with closed curves and edges through the closure point recognised.
#include "QORPartImportedBSplineCurve.h"

#include "QORCartesianPoint.h"
#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORIExchangeBSplineCurve.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeProperty.h"
#include "QORInclusionPtCrv.h"
#include "QORKnotVector.h"
#include "QORMassProperties1D.h"
#include "QORMathConstants.h"
#include "QORNurbsCurve.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORProjectionPtCrv.h"
#include "QORSoftwareConfiguration.h"
#include "QORTolerance.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

using QORPartImportedElementSupport::ScopedOperator;

constexpr const char* kSourceFile = "QORPartImportedBSplineCurve";
constexpr int kLineSplit = 2587;

/// The closure tolerance and the file tolerance are this many resolutions.
constexpr double kClosureInResolutions = 2.0;
constexpr double kFileInResolutions = 2.0;
/// The snap distance is this many length tolerances of the tolerance object (5 r); the same
/// length tolerance joins the two pieces of an edge through the closure point.
constexpr double kSnapInLengthTolerances = 5.0;
/// Two end points closer than this share of the resolution close the curve whatever its length;
/// a curve whose length is above this many times the gap closes it too.
constexpr double kClosedGapShare = 0.1;
constexpr double kClosedLengthRatio = 1.5;
/// The failure cause of the face dump for a point the search cannot place on its curve.
constexpr int kCauseProjection = 17;

// A null sink counts as a level not reached, so callers may pass the exchange sink without testing
// it first.
bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

// The gate is the level the sink must have reached for the message to go out; the severity is only
// passed on with it.
void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int gate, int severity) {
  if (LevelReached(sink, gate))
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, severity);
}

QORSoftwareConfiguration_var FreshConfiguration() {
  return QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
}

// One rung of the point search: the operator, the tolerance set on it (0: its own), and the
// acceptance distance, both in file tolerances.
struct Rung {
  bool inclusion;
  double toleranceFactor;
  double boundFactor;
  // Printed before the rung runs. The count text below is a format that must hold exactly one %d,
  // since RunNearest passes it the solution count.
  const char* trace;
  const char* countTrace;
};

// Tried from top to bottom until one accepts, so a tight match wins over a loose one. With a file
// tolerance of 0.002 the acceptance distances are 0.002, 0.002, 0.02, 0.1 and 0.2.
const Rung kRungs[] = {
    {false, 0.0, 1.0, "Projection du point: essai a la tolerance modeleur\n",
     "Nb projections du point = %d\n"},
    {false, 1.0, 1.0, "Projection du point: essai a la tolerance fichier\n",
     "Nb projections du point = %d\n"},
    {true, 10.0, 10.0, "Inclusion du point a 10 fois la tolerance fichier\n",
     "Nb inclusions du point = %d\n"},
    {false, 50.0, 50.0, "Projection du point: essai a la tolerance fichier\n",
     "Nb projections du point = %d\n"},
    {true, 100.0, 100.0, "Inclusion du point a 100 fois la tolerance fichier\n",
     "Nb inclusions du point = %d\n"},
};

// Runs op and finds its nearest solution (the first on a tie); no point of the container is made
// for the solutions, so none is left behind.
template <class Operator>
int RunNearest(Operator& op, const char* countTrace, double& distance, double& param) {
  // Solutions are numbered from 1, which leaves 0 free to mean none yet. Distances 0.3, 0.1, 0.1
  // give solution 2. With no solution, distance and param keep the caller's values, so the
  // returned count must be tested first.
  op.Run();
  const int count = op.GetNumberOfSolutions();
  PartTracePrint(6, countTrace, count);
  int nearest = 0;
  for (int i = 1; i <= count; ++i)
    if (nearest == 0 || op.GetDistance(i) < op.GetDistance(nearest))
      nearest = i;
  if (nearest) {
    distance = op.GetDistance(nearest);
    param = op.GetParam(nearest).GetParam();
  }
  return count;
}

} // namespace

// Returns 0 when the limits were handled, even if the range was too short to cut, 1 for a missing
// input or a caught exception, and 2 when the form gives no curve. The form may be deleted and
// replaced on the way, so callers must not keep another pointer to it.
short QORPartImportedBSplineCurve::ActiveSplit(QORFrFNurbsMultiForm*& form,
                                               QORIExchangeBSplineCurve_var& curve,
                                               QORPartInterface* documentEngine, short& closed,
                                               int mapping) {
  if (!form || !curve || !documentEngine)
    return 1;
  QORExchangeErr* sink = _ExchangeErr;
  QORIExchangeProperty_var property(curve);
  QORBaseUnknown* about = property.Ptr();
  // The operations below speak about the same input.
  _Relimited = about;
  // Clears the member on every exit, early returns and exceptions included. It is declared after
  // property, so it runs before property is destroyed and the member never outlives what it points
  // to.
  struct Forget {
    QORBaseUnknown*& held;
    ~Forget() { held = nullptr; }
  } forget{_Relimited};
  // Declared outside the try block so that the catch handler can still remove the temporary
  // curves.
  QORGeoFactory_var container;
  QORNurbsCurve* temporary = nullptr;
  // CheckClosurePointOnEdge can put another curve in temporary; first keeps the original, so both
  // can be removed.
  QORNurbsCurve* first = nullptr;
  // The temporary curves never outlive the relimitation.
  auto removeTemporaries = [&] {
    if (!container)
      return;
    if (temporary)
      container->Remove(temporary);
    // The two pointers are equal unless the curve was replaced; without this test the same curve
    // would be removed twice.
    if (first && first != temporary)
      container->Remove(first);
    // Nulling both makes a second call harmless.
    temporary = first = nullptr;
  };
  try {
    container = documentEngine->GetGeometricContainer();
    if (!container)
      return 1;
    temporary = form->CreateNurbsCurve(container.Ptr());
    if (!temporary)
      return 2;
    first = temporary;
    // These are the limits of the whole converted curve. They serve below as the range to clamp
    // to, and they are replaced if the curve is rebuilt across its closure point.
    const QORCrvLimits limits = temporary->GetLimits();
    QORCrvParam startLimit = limits.GetStartParam();
    QORCrvParam endLimit = limits.GetEndParam();
    const double resolution = container->GetResolution();
    closed = form->IsClosed(kClosureInResolutions * resolution) ? 1 : 0;

    QORIExchangeCurve_var exchange(curve);
    if (!exchange) {
      removeTemporaries();
      return 1;
    }
    double start = 0.0, end = 0.0;
    const HRESULT extents = exchange->GetParamExtents(&start, &end);
    // Only E_NOINTERFACE leads to the search by end points; with any other result start and end
    // are used as parameters.
    if (extents != E_NOINTERFACE) {
      if (mapping) {
        // The extents refer to the old knot table, so each is carried to the new one on its own.
        // One that cannot be mapped is reported and becomes 0, and the import goes on.
        for (double* value : {&start, &end}) {
          double mapped = 0.0;
          if (ComputeNewParam(*value, mapped) != 0) {
            mapped = 0.0;
            Send(sink, about, "QORPartImportedBSplineCurve.Warning.ErreurReparam",
                 QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
          }
          *value = mapped;
        }
      }
    } else {
      double startPoint[3] = {0.0, 0.0, 0.0};
      double endPoint[3] = {0.0, 0.0, 0.0};
      // On failure start and end both stay 0. With a curve range of [0, 1] they are then too close
      // to cut, and with [1, 2] the clamping below widens them to the whole curve.
      if (exchange->GetEndPoints(startPoint, endPoint) != S_OK) {
        PartTracePut(1, "Erreur relimitations BSplineCurve\n");
        Send(sink, about, "QORPartImportedBSplineCurve.Warning.PbLimitation",
             QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      } else {
        QORCrvParam startParam, endParam;
        // A result of 0 means the parameter was not set, so it keeps its default-constructed value
        // and the relimitation continues with it.
        if (GetCrvParam(documentEngine, startPoint, temporary, startParam) == 0)
          Send(sink, about, "QORPartImportedBSplineCurve.Error.BSplineCrvStartPoint",
               QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
        if (GetCrvParam(documentEngine, endPoint, temporary, endParam) == 0)
          Send(sink, about, "QORPartImportedBSplineCurve.Error.BSplineCrvEndPoint",
               QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
        start = startParam.GetParam();
        end = endParam.GetParam();
        // CheckLimits may change start and end, and answers 1 only for a closed curve. Only then
        // can the edge run through the closure point, which the next call deals with.
        if (CheckLimits(container, temporary, start, end, startLimit, endLimit) == 1) {
          closed = 1;
          QORCrvParam s(start), e(end);
          const short moved =
              CheckClosurePointOnEdge(container, temporary, s, e, startLimit, endLimit);
          if (moved == -1) {
            PartTracePut(2, "Probleme sur CheckClosurePointOnEdge");
          } else if (moved == 1) {
            start = s.GetParam();
            end = e.GetParam();
            // The limits now refer to the curve in temporary, which may be a newly joined one with
            // other knots, so the form has to be built again from it. The new form is built before
            // the old one is deleted: if the constructor throws, form still points to a valid
            // object.
            auto* rebuilt = new QORFrFNurbsMultiForm(FreshConfiguration().Ptr(), temporary, nullptr,
                                                     QORGetDefaultTolerance());
            delete form;
            form = rebuilt;
          }
        }
      }
    }

    // Relimit is given the lower value first. Extents of 5 and 2 become 2 and 5.
    if (end < start) {
      std::swap(start, end);
      Send(sink, about, "QORPartImportedBSplineCurve.Info.PermuteLimitsKnots",
           QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
    }
    double low = start, high = end;
    const double lowest = startLimit.GetParam();
    const double highest = endLimit.GetParam();
    double outside = 0.0;
    // A low value outside the range on either side goes to the lower limit, and a high one to the
    // upper limit. In [0, 10], -0.5 and 12 become 0 and 10 with outside at 2; 12 and 15, both
    // beyond the end, give the whole curve.
    if (low < lowest || low > highest) {
      outside = std::max(outside, low < lowest ? lowest - low : low - highest);
      low = lowest;
    }
    if (high < lowest || high > highest) {
      outside = std::max(outside, high < lowest ? lowest - high : high - highest);
      high = highest;
    }
    // An overshoot within the resolution is corrected silently; a larger one is reported whatever
    // the sink's level, which is why Send is not used here.
    if (outside > resolution && sink)
      sink->PutMsgPard(about, "QORPartImportedBSplineCurve.Warning.AdjustedLimitsKnots",
                       QORPartCatalog::kImport, QORPartMessageLevel::kAlways);

    try {
      const double snap = kSnapInLengthTolerances * container->GetTolerance()->GetLengthTolerance();
      // A range shorter than the snap distance is left uncut, and the form keeps its full extent.
      if (std::fabs(low - high) >= snap) {
        // FindNearestKnot leaves its outputs alone when it finds no arc. Starting beyond the snap
        // distance makes that case read as no knot nearby.
        double knot = 0.0, offset = 0.0, distance = snap + 1.0;
        FindNearestKnot(form, low, knot, offset, distance);
        if (distance <= snap)
          low = knot;
        // Reset for the second search; otherwise the distance found for low could pass for a knot
        // near high.
        distance = snap + 1.0;
        FindNearestKnot(form, high, knot, offset, distance);
        if (distance <= snap)
          high = knot;
        // The limits were snapped above: the form snaps nothing more.
        form->Relimit(low, high, 0.0);
      }
    } catch (...) {
      // A failed cut gets its own message here, then is thrown again to the outer handler, which
      // removes the temporaries and returns 1.
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(6, "<E> Exception capturee dans QORPartImportedBSplineCurve::ActiveSplit\n");
      Send(sink, about, "QORPartImportedBSplineCurve.Error.ExcSplit", QORPartMessageLevel::kErrors,
           QORPartMessageLevel::kErrors);
      error->Throw(kSourceFile, kLineSplit);
    }
    removeTemporaries();
    return 0;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(6, "<E> Exception capturee dans QORPartImportedBSplineCurve::ActiveSplit\n");
    removeTemporaries();
    return 1;
  }
}

// Climbs the rungs until a solution lies within its acceptance distance. Returns 1 with param set,
// 0 when the point could not be placed and param is untouched, and -1 without an engine or
// container.
short QORPartImportedBSplineCurve::GetCrvParam(QORPartInterface* documentEngine,
                                               const double point[3], QORNurbsCurve* curve,
                                               QORCrvParam& param) {
  // A null point is read as the origin.
  const double xyz[3] = {point ? point[0] : 0.0, point ? point[1] : 0.0, point ? point[2] : 0.0};
  if (!documentEngine)
    return -1;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return -1;
  QORCartesianPoint* made = container->CreateCartesianPoint(xyz[0], xyz[1], xyz[2]);
  if (!made)
    return 0;
  const double resolution = container->GetResolution();
  // The file tolerance never drops below two resolutions. With a resolution of 0.001, an input
  // tolerance of 0.004 gives 0.008, while 0.0003 gives 0.002.
  double fileTolerance = kFileInResolutions * resolution;
  double input = 0.0;
  if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
    if (options->GetInputFileTolerance(input) == S_OK)
      fileTolerance = std::max(kFileInResolutions * input, kFileInResolutions * resolution);

  short answer = 0;
  {
    // The operators are built on the temporary point, so this inner block lets them go out of
    // scope before the point is removed from the container.
    ScopedOperator<QORProjectionPtCrv> projection(
        QORCreateProjection(container.Ptr(), FreshConfiguration().Ptr(), made, curve, nullptr, 1));
    ScopedOperator<QORInclusionPtCrv> inclusion;
    bool found = false;
    // Set when an operator could not be created. The search then answers 0 without recording a
    // cause or falling back to a curve end, unlike a search that ran and found nothing suitable.
    bool ended = false;
    int lastCount = 0;
    if (!projection) {
      ended = true;
    }
    for (const Rung& rung : kRungs) {
      if (ended || found)
        break;
      PartTracePut(6, rung.trace);
      double distance = 0.0, value = 0.0;
      int count = 0;
      if (rung.inclusion) {
        // Created only when a rung first needs it, then reused by the last rung with a wider
        // tolerance.
        if (!inclusion)
          inclusion.Reset(QORCreateInclusion(container.Ptr(), FreshConfiguration().Ptr(), made,
                                             curve, rung.toleranceFactor * fileTolerance, 1));
        if (!inclusion) {
          // No later rung can run without the inclusion: the point has no parameter.
          ended = true;
          break;
        }
        inclusion->SetTolerance(rung.toleranceFactor * fileTolerance);
        count = RunNearest(*inclusion.Get(), rung.countTrace, distance, value);
      } else {
        // The first rung has factor 0 and runs before any tolerance is set, so the projection
        // works with its own. Moving that rung down would lose this.
        if (rung.toleranceFactor > 0.0)
          projection->SetTolerance(rung.toleranceFactor * fileTolerance);
        count = RunNearest(*projection.Get(), rung.countTrace, distance, value);
      }
      lastCount = count;
      // The count must be tested too: with no solution distance is still 0 and would pass the
      // bound.
      if (count > 0 && distance < rung.boundFactor * fileTolerance) {
        param.SetParam(value);
        found = true;
      }
    }
    if (found) {
      answer = 1;
    } else if (!ended) {
      if (QORPartFaceSpy::IsRecording())
        QORPartFaceSpy::AddCause(kCauseProjection);
      // The count comes from the last and widest rung. Zero leads to the fallback on a curve end,
      // which the caller sees as success; solutions that are all too far away give 0 instead.
      if (lastCount == 0) {
        PartTracePut(4, "<E> Unable to determine start parameter of BSpline.\n");
        Send(_ExchangeErr, _Relimited, "QORPartImportedBSplineCurve.Warning.ProjPointCrvFail",
             QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
        // Nothing near the point at all: it stands for the nearer end of the curve.
        const QORMathPoint p(xyz[0], xyz[1], xyz[2]);
        const QORCrvLimits limits = curve->GetLimits();
        // An equal distance to both ends chooses the start, because the comparison is strict.
        const bool nearerEnd =
            p.DistanceTo(curve->GetEndPoint()) < p.DistanceTo(curve->GetStartPoint());
        param.SetParam(nearerEnd ? limits.GetEnd() : limits.GetStart());
        answer = 1;
      } else {
        Send(_ExchangeErr, _Relimited, "QORPartImportedBSplineCurve.Warning.ProjPointCrvFail",
             QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      }
    }
  }
  container->Remove(made);
  return answer;
}

// Puts start and end in a usable order. Returns 1 for a closed curve, 0 when the limits were
// already in order or the curve is open, and -1 without a curve.
short QORPartImportedBSplineCurve::CheckLimits(QORGeoFactory_var& container, QORNurbsCurve* curve,
                                               double& start, double& end,
                                               const QORCrvParam& startLimit,
                                               const QORCrvParam& endLimit) {
  if (!container)
    return 0;
  const double resolution = container->GetResolution();
  // Limits in order and further apart than the resolution need no closure test, so a closed curve
  // also answers 0 here.
  if (end > start && end - start > resolution)
    return 0;
  QORExchangeErr* sink = _ExchangeErr;
  const bool merged = std::fabs(end - start) < resolution;
  if (merged)
    Send(sink, _Relimited, "QORPartImportedBSplineCurve.Info.MergedExtr",
         QORPartMessageLevel::kDetails, QORPartMessageLevel::kDetails);
  PartTracePrint(4, "Parametres de limitation : StartParam: %lf, EndParam : %lf \n", start, end);
  if (!curve)
    return -1;
  const QORMathPoint a = curve->EvalPoint(startLimit.GetParam());
  const QORMathPoint b = curve->EvalPoint(endLimit.GetParam());
  PartTracePrint(4, "StartPnt : %lf, %lf, %lf \n", a.GetX(), a.GetY(), a.GetZ());
  PartTracePrint(4, "EndPnt : %lf, %lf, %lf \n", b.GetX(), b.GetY(), b.GetZ());
  const double d = a.DistanceTo(b);
  bool isClosed = false;
  // The length is computed only when the ends are within two resolutions of each other, since a
  // wider gap already means an open curve.
  if (d < 2.0 * resolution) {
    auto mass = QOR_var<QORMassProperties1D>::Adopt(
        QORCreateMassProperties1D(FreshConfiguration().Ptr(), static_cast<QORCurve*>(curve)));
    const double length = mass ? mass->GetLength() : 0.0;
    // The first test also keeps a zero gap out of the division. With a resolution of 0.001 and a
    // gap of 0.0015, a length of 0.002 gives a ratio of 1.33 and stays open, while a length of 3
    // gives 2000 and is closed. Without a computed length only a tiny gap closes the curve.
    isClosed = d <= kClosedGapShare * resolution || length / d > kClosedLengthRatio;
  }
  if (isClosed) {
    PartTracePut(4, "La BSpline est fermee\n");
    Send(sink, _Relimited, "QORPartImportedBSplineCurve.Info.ClosedCrv",
         QORPartMessageLevel::kDetails, QORPartMessageLevel::kDetails);
    // On a closed curve, two limits that coincide stand for the full loop.
    if (merged) {
      start = startLimit.GetParam();
      end = endLimit.GetParam();
    } else if (std::fabs(start - endLimit.GetParam()) < resolution) {
      start = startLimit.GetParam();
    } else if (std::fabs(end - startLimit.GetParam()) < resolution) {
      end = endLimit.GetParam();
    } else {
      // Neither limit is at the closure point, as with 8 and 3 in [0, 10]. They are returned
      // unchanged, and that reversed order is what CheckClosurePointOnEdge looks for.
      PartTracePut(4, "<E> Diable ???\n");
      Send(sink, _Relimited, "QORPartImportedBSplineCurve.Warning.PbLimitation",
           QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      return 1;
    }
    PartTracePrint(4, "MODIFIED INTO : StartParam: %lf, EndParam : %lf \n", start, end);
    return 1;
  }
  PartTracePrint(4, "La BSpline n'est pas fermee: distance = %lf  (tol = %lf)\n", d, resolution);
  // An open curve has no way round through its ends, so reversed limits are simply exchanged: 8
  // and 3 become 3 and 8.
  std::swap(start, end);
  PartTracePrint(4, "MODIFIED INTO : StartParam: %lf, EndParam : %lf \n", start, end);
  return 0;
}

// Rebuilds an edge that runs through the closure point as one curve. Returns 1 when the limits,
// and possibly the curve, were changed, 0 when the case does not apply, and -1 when it cannot be
// done, with the arguments left as they were.
short QORPartImportedBSplineCurve::CheckClosurePointOnEdge(QORGeoFactory_var& container,
                                                           QORNurbsCurve*& curve,
                                                           QORCrvParam& start, QORCrvParam& end,
                                                           QORCrvParam& startLimit,
                                                           QORCrvParam& endLimit) {
  if (!container || !curve)
    return -1;
  // Applies only to reversed limits that both lie strictly inside the curve's range.
  if (!(start > end && startLimit < end && start < endLimit))
    return 0;
  if (_ExchangeErr)
    _ExchangeErr->PutMsgPard(_Relimited, "QORPartImportedBSplineCurve.Warning.ClosurePointOnEdge",
                             QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
  const double resolution = container->GetResolution();
  const bool startAtClosure = std::fabs(start - endLimit) <= resolution;
  const bool endAtClosure = std::fabs(startLimit - end) <= resolution;
  // Both pieces would be no longer than the resolution in parameter, too short to build and join.
  if (startAtClosure && endAtClosure) {
    PartTracePut(2, "CheckClosurePointOnEdge : Les Courbes de part et d'autres de la fermeture "
                    "sont trop petites ! ");
    return -1;
  }
  // One side of the closure is negligible, so moving that limit to the other end is enough. The
  // curve itself is kept, and nothing has to be joined.
  if (startAtClosure) {
    start = startLimit;
    return 1;
  }
  if (endAtClosure) {
    end = endLimit;
    return 1;
  }
  const QORTolerance& tolerance = QORGetDefaultTolerance();
  std::unique_ptr<QORFrFNurbsMultiForm> before, after;
  try {
    QORSoftwareConfiguration_var configuration = FreshConfiguration();
    // With limits 8 and 3 in [0, 10] the pieces are [8, 10] and [0, 3]. They are joined in that
    // order, so the result runs from the start through the closure point to the end.
    before.reset(new QORFrFNurbsMultiForm(configuration.Ptr(), static_cast<const QORCurve*>(curve),
                                          QORCrvLimits(start, endLimit), tolerance));
    after.reset(new QORFrFNurbsMultiForm(configuration.Ptr(), static_cast<const QORCurve*>(curve),
                                         QORCrvLimits(startLimit, end), tolerance));
  } catch (...) {
    // The exception stops here and becomes -1, so a piece that cannot be built does not end the
    // whole relimitation.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> QORPartImportedBSplineCurve.Warning.ClosurePointOnEdge\n");
    PartTracePut(4, "<I> ClosurePointOnEdge : pas de throw\n");
    return -1;
  }
  if (!before || !after || !before->IsValid() || !after->IsValid())
    return -1;
  const QORFrFNurbsMultiForm* pieces[2] = {before.get(), after.get()};
  QORFrFNurbsMultiForm joined(pieces, 2, tolerance.GetLengthTolerance(), tolerance);
  if (!joined.IsValid())
    return -1;
  QORNurbsCurve* rebuilt = nullptr;
  joined.CreateCurve(container.Ptr(), &rebuilt);
  if (!rebuilt)
    return -1;
  // The previous curve is not removed here; ActiveSplit still holds it in first and removes it
  // with the new one.
  curve = rebuilt;
  const QORCrvLimits limits = rebuilt->GetLimits();
  // The joined curve has its own parameter range and is exactly the edge wanted, so the limits and
  // the range both take its ends. Old range values would make the caller clamp against the wrong
  // curve.
  start = startLimit = limits.GetStartParam();
  end = endLimit = limits.GetEndParam();
  return 1;
}

// Maps linearly within the knot arc that holds the parameter. With old knots 0, 2, 5 and new knots
// 0, 1, 3, parameter 3 falls in the second arc and gives (3 - 2) * 2 / 3 + 1 = 1.667. Returns 0 on
// success and 1 on failure.
short QORPartImportedBSplineCurve::ComputeNewParam(double parameter, double& out) const {
  if (_OldKnots.empty() || _KnotCount < 2 || static_cast<int>(_NewKnots.size()) < _KnotCount)
    return 1;
  out = 0.0;
  // The last arc is the default, so a parameter beyond the last knot is extrapolated from it: 6
  // gives 3.667 with the same knots. One below the first knot uses the first arc.
  int arc = _KnotCount - 1;
  for (int i = 1; i < _KnotCount; ++i)
    if (parameter <= _OldKnots[static_cast<std::size_t>(i)]) {
      arc = i;
      break;
    }
  const double a0 = _OldKnots[static_cast<std::size_t>(arc - 1)];
  const double a1 = _OldKnots[static_cast<std::size_t>(arc)];
  const double b0 = _NewKnots[static_cast<std::size_t>(arc - 1)];
  const double b1 = _NewKnots[static_cast<std::size_t>(arc)];
  // A repeated knot leaves an arc with no length, and dividing by it would give no usable value.
  if (a1 - a0 < QORFunctionEpsg)
    return 1;
  out = (parameter - a0) * (b1 - b0) / (a1 - a0) + b0;
  return 0;
}

// Looks only at the two knots that bound the parameter's arc. Without a form, a valid knot vector
// or an arc, the three outputs are left untouched, so callers must preset distance.
void QORPartImportedBSplineCurve::FindNearestKnot(const QORFrFNurbsMultiForm* form,
                                                  double parameter, double& knot, double& offset,
                                                  double& distance) const {
  if (!form)
    return;
  const QORKnotVector knots = form->GetKnotVector();
  if (!knots.IsValid())
    return;
  const int arc = knots.SearchArcFromParameter(parameter);
  if (arc < 1)
    return;
  // Arcs and knots are both counted from 1, with arc n lying between knots n and n + 1.
  const double lower = knots.GetKnotValue(arc);
  const double upper = knots.GetKnotValue(arc + 1);
  // A parameter midway between the two takes the upper knot: 2.5 between 2 and 3 gives knot 3,
  // offset -0.5 and distance 0.5.
  knot = std::fabs(parameter - lower) < std::fabs(upper - parameter) ? lower : upper;
  offset = parameter - knot;
  distance = std::fabs(offset);
}
