// Importer of an exchange B-spline surface (QORIExchangeBSplineSurface) as a grid of C2 patches.
#include "QORPartImportedBSplineSurface.h"

#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeResultTable.h"
#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsServices.h"
#include "QORIExchangeBSplineSurface.h"
#include "QORIExchangeSurface.h"
#include "QORKnotVector.h"
#include "QORMathPoint2D.h"
#include "QORNurbsSurface.h"
#include "QOROptimiseContinuity.h"
#include "QORPartCurveTools.h"
#include "QORPartError.h"
#include "QORPartImportedBSplineSurfaceSupport.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORTolerance.h"
#include "QORXGMElementsManager.h"
#include "QORXGMNurbsSurface.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

// Turns an exchange B-spline surface into a row-and-column grid of NURBS patches, or into a single
// XGM surface filled directly from the exchange data. CreateC2 reads and checks the data, builds
// one working surface, reparametrises it, optionally optimises or fits it, and cuts it into
// patches. Along the way it records the knots before and after reparametrisation, the deviation
// and the closure flags. GetNewParams depends on that recorded state to carry parameters of the
// input over to the converted surface, so it is meaningful only after a conversion. GetXGMElement
// is a separate route that shares only the input checks and closure flags.
QOR_IMPLEMENT_CLASS(QORPartImportedBSplineSurface, QORClassPlain, QORPartImportedSurface,
                    QORNullLateType, "Dravonel")

using namespace QORPartImportedBSplineSurfaceSupport;

namespace {

/// The fixed lines of the errors this importer raises.
constexpr int kLineBadCounts = 794;
constexpr int kLineReparametrisation = 1141;
constexpr int kLineCreateC2 = 1667;

constexpr const char* kKeyRecupData = "QORPartImportedSurface.Error.RecupData";
constexpr const char* kKeyIges114 = "QORPartImportedBSplineSurface.Error.Iges114NurbsSurf";
constexpr const char* kKeyParsing = "QORPartImportedBSplineSurface.Error.ParsingNurbsSurf";
constexpr const char* kKeyRational = "QORPartImportedBSplineSurface.Info.SurfIsRational";
constexpr const char* kKeyAlreadyC2 = "QORPartImportedBSplineSurface.Info.SurfAlreadyC2";
constexpr const char* kKeyNoC2 = "QORPartImportedBSplineSurface.Warning.SurfNoC2";
constexpr const char* kKeyCheckC1 = "QORPartImportedBSplineSurface.Info.CheckContinuitySurfC1";
constexpr const char* kKeyCheckFailed =
    "QORPartImportedBSplineSurface.Warning.EchecCheckContinuitySurf";
constexpr const char* kKeyCheckNoC1 =
    "QORPartImportedBSplineSurface.Warning.CheckContinuitySurfNoC1";
constexpr const char* kKeyParamRetry =
    "QORPartImportedBSplineSurface.Warning.NURBSSurfaceParamExceptionRattrap";
constexpr const char* kKeyParamFailed =
    "QORPartImportedBSplineSurface.Error.NURBSSurfaceParamException";
constexpr const char* kKeyErrorNewParam = "QORPartImportedBSplineSurface.Warning.ErrorNewParam";
constexpr const char* kKeyOptimize = "QORPartImportedBSplineSurface.Warning.Optimize";
constexpr const char* kKeyOptimizeNew = "QORPartImportedBSplineSurface.Info.OptimizeNew";
constexpr const char* kKeyOptimizeOld = "QORPartImportedBSplineSurface.Info.OptimizeOld";
constexpr const char* kKeyDeviation =
    "QORPartImportedBSplineSurface.Info.BSplineSurfDeviationOptimize";
constexpr const char* kKeyClosedU = "QORPartImportedBSplineSurface.Info.ClosedSurfU";
constexpr const char* kKeyClosedV = "QORPartImportedBSplineSurface.Info.ClosedSurfV";
constexpr const char* kKeyUnclosedU = "QORPartImportedBSplineSurface.Info.UnclosedSurfU";
constexpr const char* kKeyUnclosedV = "QORPartImportedBSplineSurface.Info.UnclosedSurfV";
constexpr const char* kKeyNotCut = "QORPartImportedBSplineSurface.Info.BSplineSurfNotCut";
constexpr const char* kKeyNbCut = "QORPartImportedBSplineSurface.Info.BSplineSurfNbCut";
constexpr const char* kKeyExcCreateC2 = "QORPartImportedBSplineSurface.Error.ExcCreateC2";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";

/// Gates and severities of the messages (a gate below 0: whenever there is a sink).
constexpr int kAny = -1;
constexpr int kGate2 = QORPartMessageLevel::kErrors;
constexpr int kGate3 = QORPartMessageLevel::kDetails;
constexpr int kGate4 = QORPartMessageLevel::kTexts;

/// Statistics: counters of surfaces made from rational and non-rational inputs, of surfaces
/// optimised; timers and memory measures.
constexpr int kStatRational = 0;
constexpr int kStatNonRational = 1;
constexpr int kStatOptimised = 11;
constexpr int kTimerOptimise = 6;
constexpr int kMemoryOptimise = 7;
constexpr int kTimerFitting = 15;
constexpr int kTimerXGMCreate = 30;
constexpr int kTimerXGMFill = 31;

/// The fitting mode that fits before any optimisation.
constexpr int kFitBeforeOptimising = 2;
/// Order given to the knot-by-knot check: passes knots whose measured order is at least 3.
constexpr short kCheckC1 = -3;

// One setting read on first use: 1 when the variable is set.
bool SettingSet(const char* name) { return std::getenv(name) != nullptr; }

// The static local fixes the answer at the first call, so changing the environment variable later
// in the process has no effect. GiveParamExtents works the same way.
bool AllowSliding() {
  static const bool allowed = SettingSet("QORDXAuthorizeBSplineSurfParametersSliding");
  return allowed;
}

bool GiveParamExtents() {
  static const bool give = SettingSet("QORDXSetSurfaceParamExtents");
  return give;
}

// The distinct values of knots into a new table (null for none).
double* DistinctKnots(const QORKnotVector& knots, int& count) {
  count = knots.GetNumberOfKnots();
  if (count <= 0)
    return nullptr;
  double* table = new double[count];
  for (int i = 0; i < count; ++i)
    table[i] = knots.GetKnotValue(i + 1);
  return table;
}

// Whether the written-out knot count fits the pole count and degree of one direction: the
// non-periodic reading (poles + degree + 1), or for a periodic input also the one-period reading
// (fewer knots, at least poles + 1), which the maker judges exactly.
bool KnotCountFits(int degree, int poles, int knots, bool periodic) {
  if (degree < 1 || poles < 2 || knots < 2)
    return false;
  const long long written = static_cast<long long>(poles) + degree + 1;
  if (knots == written)
    return true;
  return periodic && knots >= poles + 1 && knots < written;
}

} // namespace

QORPartImportedBSplineSurface::QORPartImportedBSplineSurface() {
  // 2D curves are usable until an optimisation in CreateC2 slides the parameters, which clears
  // this flag.
  _CanUse2D = 1;
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedBSplineSurface");
}

QORPartImportedBSplineSurface::~QORPartImportedBSplineSurface() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedBSplineSurface");
  // These six tables belong to the importer, including the breaking knots whose pointers
  // GetBreakingKnots hands out, so such a pointer must not be used after the importer is gone.
  // Tables that were never made are null, which delete[] accepts.
  delete[] _OldKnotsU;
  delete[] _NewKnotsU;
  delete[] _OldKnotsV;
  delete[] _NewKnotsV;
  delete[] _BreakingKnotsU;
  delete[] _BreakingKnotsV;
}

// Direction 1 tests U and 2 tests V. Any other direction, like a null or invalid surface, gives 0,
// so a 0 means either open or not testable.
short QORPartImportedBSplineSurface::IsClosedSurface(QORFrFNurbsBipar* bipar, short direction,
                                                     double tolerance) {
  if (!bipar || !bipar->IsValid())
    return 0;
  short closed = 0;
  if (direction == 1)
    closed = bipar->IsClosedU(tolerance) ? 1 : 0;
  else if (direction == 2)
    closed = bipar->IsClosedV(tolerance) ? 1 : 0;
  PartTracePrint(4, " Surface tested in Dir: %d IsClosed:%d \n", direction, closed);
  return closed;
}

// Maps n parameter pairs stored as u0, v0, u1, v1 and so on. When another importer is set as
// _FirstImporter, the whole request goes to it and the state of this object is not consulted. Both
// values of a pair are read before either is written, so newParams and oldParams may be the same
// array.
void QORPartImportedBSplineSurface::GetNewParams(int n, double* newParams, double* oldParams) {
  if (_FirstImporter) {
    _FirstImporter->GetNewParams(n, newParams, oldParams);
    return;
  }
  if (n <= 0 || !newParams || !oldParams)
    return;
  QORIExchangeProperty_var property(_InputSurface.Ptr());
  for (int i = 0; i < n; ++i) {
    double u = oldParams[2 * i];
    double v = oldParams[2 * i + 1];
    // The order of the two maps matters: the knot reparametrisation comes first, one direction at
    // a time, and the plane map then works on its result because it combines u and v. A failed
    // ComputeNewParam is reported, but it does not stop the loop.
    if (_IsReparametrised) {
      double mappedU = 0.0;
      double mappedV = 0.0;
      if (ComputeNewParam(1, u, mappedU) != 0)
        Send(_ExchangeErr, property.Ptr(), kKeyErrorNewParam, kGate2, kGate2);
      if (ComputeNewParam(2, v, mappedV) != 0)
        Send(_ExchangeErr, property.Ptr(), kKeyErrorNewParam, kGate2, kGate2);
      u = mappedU;
      v = mappedV;
    }
    if (_IsMappingToPlane) {
      const QORMathPoint2D mapped = _MappingToPlane * QORMathPoint2D(u, v);
      u = mapped.GetX();
      v = mapped.GetY();
    }
    newParams[2 * i] = u;
    newParams[2 * i + 1] = v;
  }
}

// Lends the table rather than copying it: the caller must not delete it. A direction other than 1
// or 2 gives a count of 0 and a null pointer.
void QORPartImportedBSplineSurface::GetBreakingKnots(int direction, int& count, double*& knots) {
  if (_FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  count = 0;
  knots = nullptr;
  if (direction == 1) {
    count = _NbBreakingKnotsU;
    knots = _BreakingKnotsU;
  } else if (direction == 2) {
    count = _NbBreakingKnotsV;
    knots = _BreakingKnotsV;
  }
}

// Appends the patches to surfaces, which may already hold others, and returns the grid size in nbU
// and nbV. Several early exits return normally with both sizes at 0, so a caller has to look at
// the sizes and not only for an exception. Errors thrown inside are caught at the end, where the
// working surface is released, and then thrown on.
void QORPartImportedBSplineSurface::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  // Declared outside the try block so that the catch handler can delete it. Each place that
  // deletes it and carries on must also set it to null, or a later exception would delete it
  // twice.
  QORFrFNurbsBipar* bipar = nullptr;
  QORPartSettings::ImportedBSplineSurface& settings =
      QORPartSettings::Mutable()._ImportedBSplineSurface;
  try {
    nbU = 0;
    nbV = 0;
    QORIExchangeBSplineSurface_var input(_InputSurface.Ptr());
    if (!input)
      return;
    QORIExchangeProperty_var propertyHandle(_InputSurface.Ptr());
    QORBaseUnknown* property = propertyHandle.Ptr();

    // Exchange data.
    int degree[2] = {0, 0};
    int poleCount[2] = {0, 0};
    int knotCount[2] = {0, 0};
    short rational = 0;
    short closed[2] = {0, 0};
    short periodic[2] = {0, 0};
    short flag = 0;
    if (FAILED(input->GetBSplineInfo(degree, poleCount, knotCount, &rational, closed, periodic,
                                     &flag, QORBaseUnknown_var()))) {
      Send(_ExchangeErr, property, kKeyRecupData, kAny, 0);
      return;
    }
    // These flags keep what the input claims about its closure. The closure that steers the
    // cutting is measured later on the converted surface and can differ.
    _IsInputClosedU = closed[0] ? 1 : 0;
    _IsInputClosedV = closed[1] ? 1 : 0;
    if (closed[0])
      SendText(_ExchangeErr, "[7411] - BSpline Surface - Is Closed in U", kGate4);
    if (closed[1])
      SendText(_ExchangeErr, "[7421] - BSpline Surface - Is Closed in V", kGate4);
    PartTracePut(2, "Create BSplineSurface in Part : \n");
    QORPartImportedSurfaceSupport::TraceInputName(_InputSurface.Ptr(),
                                                  "BSplineSurface to create in Part : %s \n",
                                                  "BSplineSurface to create in Part : %s \n");
    PartTracePrint(6, "Nb PolesU = %d, Nb Knots U = %d \n", poleCount[0], knotCount[0]);
    PartTracePrint(6, "Nb PolesV = %d, Nb Knots V = %d \n", poleCount[1], knotCount[1]);

    // Counts from foreign data: a zero, negative or inconsistent count, or a total that does not
    // fit an int, reads nothing.
    const long long total = static_cast<long long>(poleCount[0]) * poleCount[1];
    const bool zero =
        poleCount[0] == 0 || poleCount[1] == 0 || knotCount[0] == 0 || knotCount[1] == 0;
    const bool bad = zero || total <= 0 || 3 * total > INT_MAX ||
                     !KnotCountFits(degree[0], poleCount[0], knotCount[0], periodic[0] != 0) ||
                     !KnotCountFits(degree[1], poleCount[1], knotCount[1], periodic[1] != 0);
    // The input is marked invalid before the throw. The throw happens inside the outer try, so the
    // handler at the end of the method also sees it, may add its own general message, and throws
    // it on with its own line number.
    if (bad) {
      PartTracePut(6, "<E> On a eu un pb au parsing, ou bien dans le cas iges, on avait une 114 "
                      "mal convertie en BSplineSurface\n");
      QORUnicodeString type;
      // Type 114 is the IGES parametric spline surface, which reaches this importer already
      // converted to a B-spline. It gets its own message so that a bad conversion can be told from
      // a plain parsing error.
      const bool iges114 = propertyHandle && SUCCEEDED(propertyHandle->GetType(&type)) &&
                           type == QORUnicodeString("114");
      Send(_ExchangeErr, property, iges114 ? kKeyIges114 : kKeyParsing, kGate2, kGate2);
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kInvalid);
      (new QORPartError)->Throw(kSourceFile, kLineBadCounts);
    }

    const int nbPolesU = poleCount[0];
    const int nbPolesV = poleCount[1];
    const int poleTotal = static_cast<int>(total);
    std::vector<double> poles;
    std::vector<double> knotsU;
    std::vector<double> knotsV;
    std::vector<double> weights;
    // Running out of memory here ends the conversion quietly with an empty grid: no message is
    // sent and nothing is thrown.
    try {
      poles.resize(3 * static_cast<size_t>(poleTotal));
      knotsU.resize(static_cast<size_t>(knotCount[0]));
      knotsV.resize(static_cast<size_t>(knotCount[1]));
      weights.resize(static_cast<size_t>(poleTotal));
    } catch (const std::bad_alloc&) {
      return;
    }
    // Weights are requested for a non-rational surface too, so that table is sized in every case.
    // Its content is used further down only when rational is set.
    if (FAILED(input->GetBSplineData(poleTotal, knotCount[0], knotCount[1], poleTotal, poles.data(),
                                     knotsU.data(), knotsV.data(), weights.data(),
                                     QORBaseUnknown_var()))) {
      Send(_ExchangeErr, property, kKeyRecupData, kAny, 0);
      return;
    }

    // The exchange gives the U index fastest; the maker reads its second direction fastest.
    std::vector<double> reordered(poles.size());
    std::vector<double> reorderedWeights;
    for (int i = 0; i < nbPolesU; ++i)
      for (int j = 0; j < nbPolesV; ++j)
        for (int c = 0; c < 3; ++c)
          reordered[3 * (static_cast<size_t>(i) * nbPolesV + j) + c] =
              poles[3 * (static_cast<size_t>(j) * nbPolesU + i) + c];
    if (rational) {
      reorderedWeights.resize(weights.size());
      for (int i = 0; i < nbPolesU; ++i)
        for (int j = 0; j < nbPolesV; ++j)
          reorderedWeights[static_cast<size_t>(i) * nbPolesV + j] =
              weights[static_cast<size_t>(j) * nbPolesU + i];
      Send(_ExchangeErr, property, kKeyRational, kGate3, kGate3);
    }

    // Without a part interface or a geometric container no surface can be built, and the method
    // returns with the sizes at 0. Only the missing container is reported.
    if (!_PartInterface)
      return;
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    if (!container) {
      SendNoContainer();
      return;
    }

    // The U direction first with the reordered net: the bipar's U is the exchange U at once, so
    // no exchange of the directions is needed. Written-out knots go with a multiplicity of 1
    // each; the knot tolerance of the container's tolerance object merges the repeats.
    const QORTolerance* toleranceObject = container->GetTolerance();
    const double knotTolerance = toleranceObject ? toleranceObject->GetKnotTolerance()
                                                 : QORGetDefaultTolerance().GetKnotTolerance();
    PartTracePut(6, "DUMP appel MakeNurbsSurfaceClamped\n");
    PartTracePrint(6, "  iOrderU=%d iKnotSizeU=%d \n", degree[0] + 1, knotCount[0]);
    PartTracePrint(6, "  iOrderV=%d iKnotSizeV=%d \n", degree[1] + 1, knotCount[1]);
    PartTracePrint(6, "  iIsRational=%d iIsPeriodic=%d \n", rational ? 1 : 0, periodic[0] ? 1 : 0);
    PartTracePrint(6, "  iNumberOfPoleU=%d iNumberOfPoleV=%d \n", nbPolesU, nbPolesV);
    PartTracePrint(6, "  iTolEqualKnots=%lf\n", knotTolerance);
    {
      // A cubic direction written as 0 0 0 0 1 1 1 1 goes in with eight multiplicities of 1 and
      // comes back with two distinct knots, 0 and 1. From here on the knot counts taken from the
      // bipar are therefore counts of distinct knots, not the counts of the exchange.
      const std::vector<int> onesU(knotsU.size(), 1);
      const std::vector<int> onesV(knotsV.size(), 1);
      // The maker takes orders, not degrees, hence the + 1. The weights pointer stays null for a
      // non-rational surface.
      bipar = QORFrFNurbsServices::MakeNurbsSurfaceClamped(
          degree[0] + 1, knotCount[0], knotsU.data(), onesU.data(), degree[1] + 1, knotCount[1],
          knotsV.data(), onesV.data(), rational != 0, periodic[0] != 0, periodic[1] != 0, nbPolesU,
          nbPolesV, reordered.data(), rational ? reorderedWeights.data() : nullptr, knotTolerance);
    }
    if (!bipar)
      return;

    // The tables of an earlier run are freed first because CreateC2 can run more than once on the
    // same importer. The old knots are copied before the clipping and the reparametrisation, so
    // they describe the surface as it was built.
    delete[] _OldKnotsU;
    delete[] _OldKnotsV;
    _OldKnotsU = DistinctKnots(bipar->GetKnotVectorU(), _KnotCountU);
    _OldKnotsV = DistinctKnots(bipar->GetKnotVectorV(), _KnotCountV);
    // A conversion run again starts without the map of the one before.
    _IsMappingToPlane = 0;
    _Deviation = 0.0;

    // The container's resolution serves three purposes below: the tolerance of the closure test,
    // and the starting value of both the optimising and the fitting tolerance, which the options
    // may replace.
    const double r = container->GetResolution();
    ClippingSurfaceWith3DCurves(container, bipar, propertyHandle);

    QORKnotVector vectorU = bipar->GetKnotVectorU();
    QORKnotVector vectorV = bipar->GetKnotVectorV();
    // The bounds are kept as plain numbers because vectorU and vectorV are reloaded after the
    // reparametrisation, and SetNewParametrisation needs the range before as well as the range
    // after.
    const double uStart = vectorU.GetKnotValue(1);
    const double uEnd = vectorU.GetKnotValue(vectorU.GetNumberOfKnots());
    const double vStart = vectorV.GetKnotValue(1);
    const double vEnd = vectorV.GetKnotValue(vectorV.GetNumberOfKnots());
    PartTracePrint(6, "AVANT u:%f,%f, v:%f,%f\n", uStart, uEnd, vStart, vEnd);

    // Options: optimisation and fitting.
    int alreadyC1 = 1;
    int newOptimiser = 1;
    double optimiseTolerance = r;
    // Optimisation is off unless the options answer exactly S_OK. Missing options or any other
    // answer, even another success code, leave it off.
    int noOptimisation = 1;
    int c2Only = 0;
    PartTracePut(4, "Reparametrisation de la BiPar en curviligne\n");
    const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
    if (options)
      noOptimisation = options->GetOptimizeC2ModeForSurfaces(rational, optimiseTolerance,
                                                             newOptimiser, c2Only) == S_OK
                           ? 0
                           : 1;
    else
      PartTracePut(4, "Probleme sur QORDXGetOptions BSplineSurface, on n'optimise pas\n");
    PartTracePrint(4, "OnlyC2Mode=%d\n", c2Only);

    if (!vectorU.IsValid() || !vectorV.IsValid()) {
      delete bipar;
      bipar = nullptr;
      return;
    }
    // Counts and degrees are noted before the surface is changed, because the report at the end
    // compares them with the new ones.
    const int countU = vectorU.GetNumberOfKnots();
    const int countV = vectorV.GetNumberOfKnots();
    const int degreeU = vectorU.GetDegree();
    const int degreeV = vectorV.GetDegree();
    // Measured once, before any change, and it decides two things: a surface that is already C2 is
    // neither optimised, whatever the options say, nor fitted.
    const bool isC2 = IsCnContinuous(bipar, 2) != 0;
    bool fitting = false;
    int fittingMode = 0;
    double fittingTolerance = r;

    // Translates the answers of CheckContinuitySurfCnI other than 0, which the callers handle
    // themselves. A negative answer means the check failed, 1 means the surface is not C1, and any
    // other value passes without a message.
    auto reportCheck = [&](short answer) {
      if (answer < 0)
        Send(_ExchangeErr, property, kKeyCheckFailed, kGate2, kGate2);
      else if (answer == 1)
        Send(_ExchangeErr, property, kKeyCheckNoC1, kAny, 0);
    };

    if (isC2) {
      Send(_ExchangeErr, property, kKeyAlreadyC2, kGate2, kGate2);
      noOptimisation = 1;
    } else {
      Send(_ExchangeErr, property, kKeyNoC2, kGate2, kGate2);
      // Set only when the mode asks for fitting first and the check answers 0. Fitting then takes
      // the place of the optimisation. If the check answers anything else, the surface falls back
      // to the optimisation, provided the options allow it.
      bool fitFirst = false;
      if (options && options->UseFittingApprox(fittingMode, fittingTolerance) == S_OK &&
          fittingMode == kFitBeforeOptimising) {
        const short answer =
            CheckContinuitySurfCnI(bipar, countU, countV, propertyHandle, kCheckC1);
        if (answer == 0) {
          Send(_ExchangeErr, property, kKeyCheckC1, kGate2, kGate2);
          fitting = true;
          noOptimisation = 1;
          fitFirst = true;
        } else {
          reportCheck(answer);
        }
      }
      if (!fitFirst && noOptimisation == 0) {
        // Cleared only when an optimiser is going to run. On every other path the
        // reparametrisation is called with 1.
        alreadyC1 = 0;
        PartTracePut(
            4, "Optimisation demandee: appel NormalReparametrisationForC1 avec IsAlreadyC1=0\n");
      }
    }

    // Arc-by-arc reparametrisation before an optimisation; retried the other way on an error.
    try {
      // The same flag is given for both directions. If the call throws, the retry uses 1 -
      // alreadyC1, so 0 becomes 1 and 1 becomes 0. A second failure is thrown on to the outer
      // handler, which deletes the bipar.
      bipar->NormalReparametrisationForC1(alreadyC1, alreadyC1);
    } catch (...) {
      { ThrowSmartPtr<QORError> first = QORCatchPlatformError(); }
      Send(_ExchangeErr, property, kKeyParamRetry, kGate2, kGate2);
      try {
        bipar->NormalReparametrisationForC1(1 - alreadyC1, 1 - alreadyC1);
      } catch (...) {
        ThrowSmartPtr<QORError> second = QORCatchPlatformError();
        Send(_ExchangeErr, property, kKeyParamFailed, kGate2, kGate2);
        PartTracePut(
            6, "<E> Exception capturee dans QORPartImportedBSplineSurface::CreateInBrastin\n");
        second->Throw(kSourceFile, kLineReparametrisation);
      }
    }

    vectorU = bipar->GetKnotVectorU();
    vectorV = bipar->GetKnotVectorV();
    // Reparametrising is expected to move the distinct knots without adding or removing any. A
    // different count raises a warning only, and the new tables are stored all the same.
    if (vectorU.GetNumberOfKnots() != _KnotCountU)
      Send(_ExchangeErr, property, kKeyErrorNewParam, kGate2, kGate2);
    if (vectorV.GetNumberOfKnots() != _KnotCountV)
      Send(_ExchangeErr, property, kKeyErrorNewParam, kGate2, kGate2);
    delete[] _NewKnotsU;
    delete[] _NewKnotsV;
    // Copied before the optimisation, so the old and new tables together describe the
    // reparametrisation alone, not the knots the optimiser may change afterwards.
    _NewKnotsU = DistinctKnots(vectorU, _NewKnotCountU);
    _NewKnotsV = DistinctKnots(vectorV, _NewKnotCountV);

    if (noOptimisation == 0) {
      AddStat(kStatOptimised, 1.0);
      ScopedStats timer(kTimerOptimise, kMemoryOptimise);
      if (newOptimiser == 0) {
        PartTracePrint(4, "Lancement ancien optimize avec tol=%lf et OnlyC2Mode=%d\n",
                       optimiseTolerance, 1);
        // The older optimiser works directly on the bipar, ignores c2Only by passing 1, and
        // reports no deviation, so _Deviation stays at the 0 set earlier.
        bipar->OptimiseContinuities(optimiseTolerance, 1, 0, nullptr, 0, 0, nullptr, 0);
        Send(_ExchangeErr, property, kKeyOptimizeOld, kGate2, kGate2);
      } else {
        PartTracePrint(4, "Lancement nouvel optimize avec tol=%lf et OnlyC2Mode=%d\n",
                       optimiseTolerance, c2Only);
        QOROptimiseContinuity* optimiser = CreateSlidingBiparOptimiseContinuity(
            bipar, AllowSliding() ? 1 : 0, optimiseTolerance, settings.minimumDegreSurf);
        if (!optimiser) {
          Send(_ExchangeErr, property, kKeyOptimize, kGate2, kGate2);
        } else {
          if (settings.keepSegmentation != 0)
            optimiser->SetKeepSegmentation(settings.keepSegmentation);
          // A failing run is reported, but a result is still asked for. If there is none, the
          // bipar from before the optimisation is kept and the conversion goes on with it.
          if (optimiser->Run() != 0)
            Send(_ExchangeErr, property, kKeyOptimize, kGate2, kGate2);
          if (QORFrFNurbsBipar* result = optimiser->GetResultBipar()) {
            // The result takes the place of the working surface and is owned here from now on, so
            // the previous one must be deleted first or it would leak.
            delete bipar;
            bipar = result;
          }
          // An unmeasured deviation (no result) counts as 0.
          const double deviation = optimiser->GetBiparDeviation();
          _Deviation = deviation > 0.0 ? deviation : 0.0;
          // Once parameters have slid, a curve given in the parameter space of the input no longer
          // lies at the same place on the surface. Clearing _CanUse2D records that such curves
          // cannot be used.
          if (optimiser->HasSlidParameters()) {
            SendText(_ExchangeErr,
                     "[7440] - BSpline Surface - Sliding Parameters on Surface: Cannot use "
                     "PCurves!",
                     kGate2);
            _CanUse2D = 0;
          }
          // Released only after the result, the deviation and the sliding state have been read
          // from it.
          optimiser->Remove();
        }
        Send(_ExchangeErr, property, kKeyOptimizeNew, kGate4, kGate4);
      }
    }

    // The optimiser gives its deviation as a fraction of the tolerance, and this turns it into a
    // length: 0.4 with a tolerance of 0.01 becomes 0.004. Without a new-style optimisation the
    // value is 0 and stays 0.
    _Deviation *= optimiseTolerance;
    if (_Deviation > 0.0)
      SendValue(_ExchangeErr, property, kKeyDeviation, kGate2, kGate2, _Deviation);

    // Loaded again because the optimiser may have replaced the bipar, along with its knots and
    // degrees.
    vectorU = bipar->GetKnotVectorU();
    vectorV = bipar->GetKnotVectorV();
    const double newUStart = vectorU.GetKnotValue(1);
    const double newUEnd = vectorU.GetKnotValue(vectorU.GetNumberOfKnots());
    const double newVStart = vectorV.GetKnotValue(1);
    const double newVEnd = vectorV.GetKnotValue(vectorV.GetNumberOfKnots());
    const int newDegreeU = vectorU.GetDegree();
    const int newDegreeV = vectorV.GetDegree();
    PartTracePrint(6, "APRES u:%f,%f, v:%f,%f\n", newUStart, newUEnd, newVStart, newVEnd);
    SetNewParametrisation(uStart, uEnd, newUStart, newUEnd, vStart, vEnd, newVStart, newVEnd);

    // Quality of the NURBS: an answer 2 drops it.
    if (settings.QORDXNurbsQuality != 0) {
      const unsigned char level = static_cast<unsigned char>(settings.QORDXNurbsQuality);
      // Starts at 1 so that the surface is kept when the curve tools are not available. The bipar
      // is passed by address, so its pointer has to be read again after the call.
      int answer = 1;
      if (QORPartCurveTools* tools = QORPartCurveTools::GetInstance())
        tools->CheckNurbsQuality(container.Ptr(), nullptr, &bipar, property, &level, &answer);
      if (answer == 2) {
        // The input is recorded as degenerate and the bipar becomes null. That skips fitting, the
        // closure test and cutting, and the method then ends normally with an empty grid instead
        // of throwing.
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
        delete bipar;
        bipar = nullptr;
      }
    }

    // Fitting after an optimisation (any mode but the one that fits first).
    if (bipar && options) {
      // Separate variables keep the tolerance chosen for fitting first from being overwritten by
      // this second query.
      int mode = 0;
      double tolerance = r;
      if (options->UseFittingApprox(mode, tolerance) == S_OK && mode != kFitBeforeOptimising) {
        const short answer =
            CheckContinuitySurfCnI(bipar, countU, countV, propertyHandle, kCheckC1);
        if (answer == 0) {
          Send(_ExchangeErr, property, kKeyCheckC1, kGate2, kGate2);
          fitting = true;
          // Whatever the optimisation left unused of its tolerance is given to the fitting. With a
          // fitting tolerance of 0.01, an optimising tolerance of 0.01 and a deviation of 0.004,
          // the fitting may use 0.01 + 0.006 = 0.016.
          fittingTolerance = tolerance + (optimiseTolerance - _Deviation);
        } else {
          reportCheck(answer);
        }
      }
    }
    if (bipar && fitting && !isC2) {
      ScopedStats timer(kTimerFitting);
      FittingOnSurf(surfaces, nbU, nbV, container, bipar, rational, fittingTolerance,
                    propertyHandle);
    }

    // The list is numbered from 1 and may hold surfaces from before. With 4 entries present,
    // firstMade is 5, and a grid of 2 by 3 appended by the cutting takes places 5 to 10.
    const int firstMade = surfaces.Size() + 1;
    if (bipar) {
      // Tested on the final shape, since fitting or optimising may have moved the borders.
      // _IsClosed is only ever raised here, never lowered.
      const short closedU = IsClosedSurface(bipar, 1, r);
      const short closedV = IsClosedSurface(bipar, 2, r);
      if (closedU || closedV)
        _IsClosed = 1;
      Send(_ExchangeErr, property, closedU ? kKeyClosedU : kKeyUnclosedU, closedU ? kGate2 : kGate3,
           closedU ? kGate2 : kGate3);
      Send(_ExchangeErr, property, closedV ? kKeyClosedV : kKeyUnclosedV, closedV ? kGate2 : kGate3,
           closedV ? kGate2 : kGate3);
      PartTracePrint(4, "Fermee en U : %d et en V : %d\n", closedU, closedV);

      vectorU = bipar->GetKnotVectorU();
      vectorV = bipar->GetKnotVectorV();
      if (!vectorU.IsValid() || !vectorV.IsValid()) {
        delete bipar;
        bipar = nullptr;
      } else {
        const int newArcsU = vectorU.GetNumberOfArcs();
        const int newArcsV = vectorV.GetNumberOfArcs();
        CutCnNew(bipar, static_cast<short>(settings.QORDXCnCutter), container, surfaces, nbU, nbV,
                 closedU, closedV);

        // C1 and C2 patches among those made (a missing patch counts as neither).
        int countC1 = 0;
        int countC2 = 0;
        const long long positions = static_cast<long long>(nbU) * nbV;
        // The product of the sizes is held in long long, and the second condition keeps the index
        // inside the list if fewer patches were appended than the grid announces.
        for (long long k = 0; k < positions && firstMade + k <= surfaces.Size(); ++k) {
          QORSurface* patch = surfaces[static_cast<int>(firstMade + k)];
          if (!patch)
            continue;
          auto* nurbs = dynamic_cast<QORNurbsSurface*>(patch);
          bool c1 = false;
          if (nurbs) {
            const QORKnotVector u = nurbs->GetKnotVectorU();
            const QORKnotVector v = nurbs->GetKnotVectorV();
            // A patch counts as C1 as soon as one direction lacks continuity of order 2 across its
            // arcs. A patch that is not a QORNurbsSurface has no knots to test here and is counted
            // as C2.
            c1 = !u.IsContinuousOnDomain(2, 1, u.GetNumberOfArcs()) ||
                 !v.IsContinuousOnDomain(2, 1, v.GetNumberOfArcs());
          }
          ++(c1 ? countC1 : countC2);
        }
        // Values and message keys are matched by position, so both arrays must be changed
        // together. The old arc count is the number of distinct knots less one: 5 knots bound 4
        // arcs.
        const int details[10] = {degreeU, countU - 1, newDegreeU, newArcsU, nbU,
                                 degreeV, countV - 1, newDegreeV, newArcsV, nbV};
        const char* const keys[10] = {"QORPartImportedBSplineSurface.Info.BSplineSurfDegrU",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNbArcU",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNewDegrU",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNewNbArcU",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNewNbSurfU",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfDegrV",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNbArcV",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNewDegrV",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNewNbArcV",
                                      "QORPartImportedBSplineSurface.Info.BSplineSurfNewNbSurfV"};
        for (int k = 0; k < 10; ++k)
          SendValue(_ExchangeErr, property, keys[k], kGate3, kGate3, details[k]);
        SendValue(_ExchangeErr, property, "QORPartImportedBSplineSurface.Info.BSplineSurfNbSurfC1",
                  kGate3, kGate3, countC1);
        SendValue(_ExchangeErr, property, "QORPartImportedBSplineSurface.Info.BSplineSurfNbSurfC2",
                  kGate3, kGate3, countC2);
        delete bipar;
        bipar = nullptr;
      }
    }

    // The grid: the patches this conversion appended.
    QORListValQORBaseUnknown_var made;
    // Missing patches are appended as well, as empty handles, so that a place in the list still
    // matches its place in the grid. For the same reason they are included in the number reported
    // below.
    for (int k = firstMade; k <= surfaces.Size(); ++k)
      made.Append(QORBaseUnknown_var(surfaces[k]));
    CreateWorkingSurfaces(&made, nbU, nbV);
    // Read after CreateWorkingSurfaces, which receives the list by address, and before the list is
    // emptied. With a number of 0, neither of the two messages below is sent.
    const int number = made.Size();
    made.RemoveAll();
    AddStat(rational ? kStatRational : kStatNonRational, number);
    PartTracePrint(4, "Nombre de surfaces Y7 C2 creees: %d \n", number);
    if (number == 1)
      Send(_ExchangeErr, property, kKeyNotCut, kGate3, kGate3);
    else if (number > 1)
      SendValue(_ExchangeErr, property, kKeyNbCut, kGate3, kGate3, number);
  } catch (...) {
    // The error is captured first, then the working surface is released and the same error is
    // thrown on. Patches already appended to surfaces stay there. The level is tested here because
    // the message goes straight to the sink instead of through Send.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    delete bipar;
    bipar = nullptr;
    if (_ExchangeErr && _ExchangeErr->GetCurLevel() >= kGate2) {
      QORIExchangeProperty_var property(_InputSurface.Ptr());
      _ExchangeErr->PutMsgPard(property.Ptr(), kKeyExcCreateC2, QORPartCatalog::kImport, kGate2);
    }
    error->Throw(kSourceFile, kLineCreateC2);
  }
}

// Gets the XGM surface for the identifier of the input and fills it from the exchange data if that
// has not been done yet. Unlike CreateC2 it reports most failures by return code and does not
// reparametrise, optimise or cut.
HRESULT QORPartImportedBSplineSurface::GetXGMElement(const QORBaseUnknown_var& input,
                                                     QORPartInterface*& documentEngine,
                                                     QORXGMElement_var& element) {
  (void)documentEngine;
  SendEntry("GetXGMElement", kClassName);
  HRESULT result = E_FAIL;
  QORIExchangeBSplineSurface_var surface(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!surface || !property)
    return result;
  int id = 0;
  result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  // Without a manager the call succeeds but leaves element untouched, so callers should test
  // element as well as the result.
  if (!manager)
    return S_OK;
  QORXGMElement_var made;
  {
    ScopedStats timer(kTimerXGMCreate);
    result = manager->CreateOneXGMNurbsSurface(static_cast<QORULONG32>(id), made);
  }
  if (FAILED(result))
    return result;
  // Handed out before it is filled, so the caller holds the element even when a later step returns
  // an error.
  element = made;

  // A link to an exchange element marks a surface that has already been filled, and it is returned
  // without reading the data again. The link is set further down only after SetNurbsData succeeds,
  // so an element whose filling failed is not taken for a finished one.
  QORBaseUnknown_var linked;
  if (SUCCEEDED(made->GetExchangeElement(linked)) && linked)
    return result;
  // An element of another kind cannot take NURBS data and is returned as it is, with the success
  // code of its creation.
  auto* nurbs = dynamic_cast<QORXGMNurbsSurface*>(made.Ptr());
  if (!nurbs)
    return result;

  int degree[2] = {0, 0};
  int poleCount[2] = {0, 0};
  int knotCount[2] = {0, 0};
  short rational = 0;
  short closed[2] = {0, 0};
  short periodic[2] = {0, 0};
  short flag = 0;
  result = surface->GetBSplineInfo(degree, poleCount, knotCount, &rational, closed, periodic, &flag,
                                   QORBaseUnknown_var());
  if (FAILED(result))
    return result;
  _IsInputClosedU = closed[0] ? 1 : 0;
  _IsInputClosedV = closed[1] ? 1 : 0;
  if (closed[0])
    SendText(_ExchangeErr, "[7410] - BSpline Surface - Is Closed in U", kGate4);
  if (closed[1])
    SendText(_ExchangeErr, "[7420] - BSpline Surface - Is Closed in V", kGate4);
  // Here a direction counts only if the input calls it both closed and periodic. No geometry is
  // measured, unlike in CreateC2.
  if ((closed[0] && periodic[0]) || (closed[1] && periodic[1]))
    _IsClosed = 1;

  // The same count checks as the conversion: foreign counts never size a table unchecked.
  const long long total = static_cast<long long>(poleCount[0]) * poleCount[1];
  if (total <= 0 || 3 * total > INT_MAX || knotCount[0] <= 0 || knotCount[1] <= 0 ||
      !KnotCountFits(degree[0], poleCount[0], knotCount[0], periodic[0] != 0) ||
      !KnotCountFits(degree[1], poleCount[1], knotCount[1], periodic[1] != 0))
    return E_FAIL;
  const int poleTotal = static_cast<int>(total);
  std::vector<double> poles;
  std::vector<double> knotsU;
  std::vector<double> knotsV;
  std::vector<double> weights;
  try {
    poles.resize(3 * static_cast<size_t>(poleTotal));
    knotsU.resize(static_cast<size_t>(knotCount[0]));
    knotsV.resize(static_cast<size_t>(knotCount[1]));
    weights.resize(static_cast<size_t>(poleTotal));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  result =
      surface->GetBSplineData(poleTotal, knotCount[0], knotCount[1], poleTotal, poles.data(),
                              knotsU.data(), knotsV.data(), weights.data(), QORBaseUnknown_var());
  if (FAILED(result))
    return result;
  {
    ScopedStats timer(kTimerXGMFill);
    // Poles and weights are passed in the order of the exchange, with U running fastest, without
    // the reordering CreateC2 needs. Knots are passed written out, with no multiplicities, and the
    // weights go along even for a non-rational surface, together with the rational flag.
    result = nurbs->SetNurbsData(degree[0] + 1, knotCount[0], knotsU.data(), degree[1] + 1,
                                 knotCount[1], knotsV.data(), poleCount[0], poleCount[1],
                                 poles.data(), weights.data(), rational, periodic[0], periodic[1]);
  }
  if (SUCCEEDED(result))
    made->SetExchangeElement(input);
  else
    Send(_ExchangeErr, property.Ptr(), kKeyXGMInit, kGate2, kGate2);

  QORIExchangeSurface_var exchangeSurface(input.Ptr());
  double low[2] = {0.0, 0.0};
  double high[2] = {0.0, 0.0};
  if (exchangeSurface) {
    result = exchangeSurface->GetParamRangeRect(low, high, QORBaseUnknown_var());
    if (SUCCEEDED(result)) {
      char text[256];
      // The text is limited to the size of the buffer, so very long values would be cut rather
      // than written past its end.
      std::snprintf(text, sizeof text,
                    "[7962] - XGM BSpline Surface - Input interval : U = %g -> %g ; V = %g -> %g",
                    low[0], high[0], low[1], high[1]);
      SendText(_ExchangeErr, text, kGate2);
      if (GiveParamExtents()) {
        // The exchange gives one corner (U, V) in low and the opposite one in high, while
        // SetParamExtents wants one interval per direction. Corners (0, 0) and (1, 2) become U = 0
        // to 1 and V = 0 to 2.
        const double rangeU[2] = {low[0], high[0]};
        const double rangeV[2] = {low[1], high[1]};
        result = nurbs->SetParamExtents(rangeU, rangeV);
        if (SUCCEEDED(result))
          SendText(_ExchangeErr, "[7963] - XGM BSpline Surface - Input interval transmit ", kGate2);
      }
    } else {
      SendText(_ExchangeErr, "[7964] - XGM BSpline Surface - no extended Input interval ", kGate2);
    }
  }
  return result;
}
