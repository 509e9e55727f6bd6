// Importer of an exchange B-spline curve (QORIExchangeBSplineCurve): the conversion pipeline,
// the continuity cutting and the XGM NURBS curve. The relimitation is in
// QORPartImportedBSplineCurveLimits.cpp.
#include "QORPartImportedBSplineCurve.h"

#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsServices.h"
#include "QORHRXDebug.h"
#include "QORIExchangeBSplineCurve.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORKnotVector.h"
#include "QORNurbsCurve.h"
#include "QOROptimiseContinuity.h"
#include "QORPartCleanCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORTolerance.h"
#include "QORXGMElementsManager.h"
#include "QORXGMNurbsCurve.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Turns an exchange B-spline curve into NURBS curves of the document's geometric container, or, by
// a separate route, into an XGM NURBS curve. CreateInBrastin reads the data into one multi-form,
// which is reparametrised, split, optionally optimised and, if need be, inverted; CutCnNew then
// makes the curves from it, and these may still be cleaned or halved. The steps depend on their
// order, since each works on the form the previous one left and may replace it. The knots before
// and after reparametrisation stay in the importer as tables. GetXGMElement shares the reading and
// the count check, but passes the data on unconverted.
QOR_IMPLEMENT_CLASS(QORPartImportedBSplineCurve, QORClassPlain, QORPartImportedCurve,
                    QORNullLateType, "Dravonel")

namespace {

// Given to Throw together with one of the kLine values. Each value belongs to a single raising
// step, so they have to stay distinct for an error to tell which step it came from.
constexpr const char* kSourceFile = "QORPartImportedBSplineCurve";
constexpr int kLineNoContainer = 772;
constexpr int kLineClamp = 804;
constexpr int kLineReparametrisation = 959;
constexpr int kLineCut = 1244;
constexpr int kLineHandle = 1326;
constexpr int kLineCleanedHandle = 1415;
constexpr int kLineCreate = 1455;

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
// The general failure message. Where a more precise one exists, such as a missing pole, that one
// is sent first and this one follows it.
constexpr const char* kKeyBsplCrv = "QORPartImportedBSplineCurve.Error.BsplCrv";

// Statistics of the conversion.
constexpr int kCounterRational = 2;
// For one conversion either this counter or the rational one grows, by the number of curves in the
// final list and not by one.
constexpr int kCounterNonRational = 3;
constexpr int kCounterOptimised = 12;
constexpr int kCounterBeforeClean = 16;
constexpr int kCounterAfterClean = 17;
constexpr int kTimerOptimise = 7;
constexpr int kMemoryOptimise = 8;
constexpr int kTimerXGMCreate = 30;
constexpr int kTimerXGMFill = 31;

/// The level of the new optimiser handed to it.
constexpr int kNewOptimiserLevel = 5;
/// The old optimiser's segmentation modes: the free one (full topology), the input's kept, and
/// the refitted one (the default).
constexpr int kSegmentationFree = 0;
// Chosen when the settings ask for it and the degree read is at least 3; it then overrides the
// free mode as well as the default.
constexpr int kSegmentationKept = 1;
constexpr int kSegmentationRefit = 2;
/// The cleaner's curve-count from which the chain is a large one.
constexpr int kLargeChain = 16;

// A missing sink counts as a level never reached, so the senders below can be called without
// testing the sink first.
bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

// A keyed message about the input, sent from level gate with the integer severity (and a value).
void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int gate, int severity) {
  if (LevelReached(sink, gate))
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, severity);
}
// A template because the values are of different types: degrees and counts go as int, the
// optimiser's deviation as double.
template <class Value>
void SendValue(QORExchangeErr* sink, QORBaseUnknown* property, const char* key, int gate,
               int severity, Value value) {
  if (LevelReached(sink, gate))
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, severity, value);
}
// A numbered detail text, sent from level gate.
void SendText(QORExchangeErr* sink, int gate, const std::string& text) {
  if (LevelReached(sink, gate))
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

// Keeps six significant digits, so 0.000123456789 is written as 0.000123457. The buffer is far
// longer than any such text.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Whether the new global optimiser replaces the old one: read once, at the first optimisation.
bool NewOptimiserChosen() {
  // The presence of either variable is enough, whatever its value, even an empty one. The static
  // is initialised once, so changing the environment later has no effect on the running process.
  static const bool chosen = QORGetEnv("QORDXNewNewOptimizeContinuity") != nullptr ||
                             QORGetEnv("QORDXNewNewOptimizeContinuity3DCrv") != nullptr;
  return chosen;
}

// Whether the counts of foreign data can be read at all: positive counts whose arrays fit an int,
// a degree of at least 1, and a knot count that the poles fit, written out (poles + degree + 1)
// or, for a periodic input, as one period (between poles + 1 and poles + degree + 1 knots; the
// maker settles which). Nothing is read or made for other counts.
bool CountsReadable(int degree, int poles, int knots, bool periodic) {
  // The tests run from left to right and rely on it. Poles take three doubles each, hence the
  // limit of INT_MAX / 3; with poles bounded that way, INT_MAX - poles - 1 cannot overflow, and
  // neither can the sum computed next.
  if (degree < 1 || poles <= 0 || knots <= 0 || poles > INT_MAX / 3 || degree > INT_MAX - poles - 1)
    return false;
  const int writtenOut = poles + degree + 1;
  if (knots == writtenOut)
    return true;
  // With degree 3 and 6 poles the written-out count is 10. A periodic curve may also come with 7,
  // 8 or 9 knots; 6 or 11 are refused, and a curve that is not periodic needs exactly 10.
  return periodic && knots > poles && knots < writtenOut;
}

// The element's name for the traces: its info text, else its name.
void TraceName(QORIExchangeProperty_var& property) {
  if (!property)
    return;
  // The text belongs to the caller and is released with std::free after printing. The name is
  // asked for only when this pointer is null.
  if (char* info = property->GetInfo()) {
    PartTracePrint(4, "BSplineCurve to create in Part : %s \n", info);
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, "BSplineCurve to create in Part : %s \n", name.Std().c_str());
}

// Owns a multi-form held by a raw pointer that the pipeline replaces as it goes.
class FormOwner {
public:
  // Holds a reference to the caller's pointer variable and not a copy of its value, so the form
  // deleted is the one the variable names at the end. A step that deletes the form must therefore
  // store the replacement or null in that same variable.
  explicit FormOwner(QORFrFNurbsMultiForm*& form) : _form(form) {}
  ~FormOwner() {
    delete _form;
    _form = nullptr;
  }
  // A copy would refer to the same variable and serve no purpose as a second owner, so ownership
  // stays with one object.
  FormOwner(const FormOwner&) = delete;
  FormOwner& operator=(const FormOwner&) = delete;

private:
  QORFrFNurbsMultiForm*& _form;
};

// Statistics are optional: without a current statistics object the count is dropped.
void Count(int id, double value) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(id, value);
}

// Knot indices start at 1. Repeated knots appear once, as their multiplicity is held apart: a
// clamped cubic arc with four knots at 0 and four at 1 gives the two values 0 and 1.
std::vector<double> DistinctKnots(const QORKnotVector& knots) {
  std::vector<double> values;
  for (int i = 1; i <= knots.GetNumberOfKnots(); ++i)
    values.push_back(knots.GetKnotValue(i));
  return values;
}

} // namespace

// The sink is fetched only when the base class has not set one already. It may still be null
// afterwards, which the senders allow for.
QORPartImportedBSplineCurve::QORPartImportedBSplineCurve() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedBSplineCurve");
  if (!_ExchangeErr)
    _ExchangeErr = GetExchangeErr();
}

QORPartImportedBSplineCurve::~QORPartImportedBSplineCurve() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedBSplineCurve");
}

// Has to be called before CreateInBrastin to have an effect. The optimisation options are then not
// asked for, so the form is reparametrised with the already-C1 flag at 1 and neither optimiser
// runs.
void QORPartImportedBSplineCurve::SetNoOptimize() { _NoOptimize = 1; }

// Returns a new list that the caller takes over, or null. Unreadable input, a failed
// reparametrisation or a rejected curve give null; a missing container, a failed clamping or a
// failed cut are raised as errors. The form is freed on each of these ways out.
QORListValQORBaseUnknown_var*
QORPartImportedBSplineCurve::CreateInBrastin(QORBaseUnknown_var& input,
                                             QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  QORExchangeErr* sink = _ExchangeErr;
  QORIExchangeBSplineCurve_var bspline(input);
  QORIExchangeProperty_var property(input);
  QORBaseUnknown* about = property.Ptr();
  // The form and its owner are declared outside the try block, the pointer first since the owner
  // refers to it. The form is thus freed on an early return and on a rethrow alike.
  QORFrFNurbsMultiForm* form = nullptr;
  FormOwner formOwner(form);
  // Kept outside the try block so that the final handler can take back curves already listed when
  // a later step fails.
  QORListValQORBaseUnknown_var* list = nullptr;
  try {
    if (!bspline)
      return nullptr;
    int degree = 0, nbPoles = 0, nbKnots = 0;
    short rational = 0, closed = 0, periodic = 0, further = 0;
    double extra1 = 0.0, extra2 = 0.0, extra3 = 0.0;
    bspline->GetBSplineInfo(&degree, &nbPoles, &nbKnots, &rational, &closed, &periodic, &further,
                            &extra1, &extra2, &extra3);
    // This is what the input says about itself. The local closure further down is found from the
    // geometry, and the two can differ.
    _IsClosed = closed ? 1 : 0;
    if (closed)
      SendText(sink, QORPartMessageLevel::kTexts, "[7402] - BSCurve - Is Closed");
    if (rational)
      Send(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvIsRational",
           QORPartMessageLevel::kDetails, QORPartMessageLevel::kDetails);
    if (periodic)
      Send(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvIsPeriodic",
           QORPartMessageLevel::kInfo, QORPartMessageLevel::kInfo);
    PartTracePut(2, "Create BSplineCurve in Part : \n");
    TraceName(property);
    PartTracePrint(6, "Nb Poles = %d, Nb Knots = %d \n", nbPoles, nbKnots);

    // Foreign counts are checked before anything is read or made.
    if (nbPoles <= 0 || nbKnots <= 0 || !CountsReadable(degree, nbPoles, nbKnots, periodic != 0)) {
      // Both messages are sent when both counts are wrong, followed by the general one. A degree
      // or knot count that does not fit gives the general one alone.
      if (nbPoles <= 0)
        Send(sink, about, "QORPartImportedBSplineCurve.Error.NoPole", QORPartMessageLevel::kErrors,
             QORPartMessageLevel::kErrors);
      if (nbKnots <= 0)
        Send(sink, about, "QORPartImportedBSplineCurve.Error.NoKnot", QORPartMessageLevel::kErrors,
             QORPartMessageLevel::kErrors);
      Send(sink, about, kKeyBsplCrv, QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      return nullptr;
    }
    // The conversion to size_t comes before the multiplication, so the product is formed in the
    // wider type. The weights start at 1.0, the neutral value, in case the input fills in none.
    std::vector<double> poles(3 * static_cast<std::size_t>(nbPoles));
    std::vector<double> knots(static_cast<std::size_t>(nbKnots));
    std::vector<double> weights(static_cast<std::size_t>(nbPoles), 1.0);
    if (FAILED(bspline->GetBSplineData(nbPoles, nbKnots, nbPoles, poles.data(), knots.data(),
                                       weights.data()))) {
      Send(sink, about, kKeyBsplCrv, QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      return nullptr;
    }

    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (sink)
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }

    // The written-out knots go with a multiplicity of 1 each: the maker merges repeats closer
    // than the container's knot tolerance into multiplicities.
    try {
      const std::vector<int> ones(knots.size(), 1);
      // The first argument is the degree plus one, so a cubic passes 4. The 3 after the
      // multiplicities matches the three coordinates stored for each pole.
      form = QORFrFNurbsServices::MakeNurbsCurveClamped(
          degree + 1, nbKnots, knots.data(), ones.data(), 3, rational != 0, periodic != 0, 1,
          nbPoles, poles.data(), weights.data(), *container->GetTolerance());
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(6, "<E> Exception capturee dans QORPartImportedBSplineCurve::CreateInBrastin - "
                      "MakeNurbsCurveClamped\n");
      Send(sink, about, "QORPartImportedBSplineCurve.Error.ExcClamp", QORPartMessageLevel::kErrors,
           QORPartMessageLevel::kErrors);
      // This error does not leave the method directly: the outermost handler catches it, sends its
      // own message and raises it again under kLineCreate.
      error->Throw(kSourceFile, kLineClamp);
    }
    // Assigning empty vectors gives the memory back now, which clear() need not do. The form is
    // complete, and the arrays of a large curve would otherwise stay allocated through the
    // optimisation.
    poles = std::vector<double>();
    knots = std::vector<double>();
    weights = std::vector<double>();
    if (!form || !form->IsValid() || !form->GetKnotVector().IsValid())
      return nullptr;

    const double resolution = container->GetResolution();
    double tolerance = resolution;
    // A negative deviation means that none was measured. It remains so when nothing is optimised,
    // and later steps test the sign.
    double deviation = -1.0;
    // The tables of an earlier conversion of this importer give way to this one's.
    const QORKnotVector clamped = form->GetKnotVector();
    _OldKnots = DistinctKnots(clamped);
    // The count is that of the knots before any change, and _NewKnots is given the same length
    // below, so that one index serves both tables.
    _KnotCount = static_cast<int>(_OldKnots.size());
    _NewKnots.clear();

    const QORPartSettings::ImportedBSplineCurve& settings =
        QORPartSettings::Loaded()._ImportedBSplineCurve;
    const int degreeRead = clamped.GetDegree();
    const int arcsRead = clamped.GetNumberOfArcs();
    int newDegree = degreeRead;
    // The degree is raised only for a curve below the minimum that is not C2 across all its arcs.
    // With a minimum of 5, such a cubic is raised by 2, while a cubic that is already C2 keeps its
    // degree.
    if (degreeRead < settings.minimumDegree && !clamped.IsContinuousOnDomain(2, 1, arcsRead)) {
      form->IncreaseDegree(settings.minimumDegree - degreeRead);
      newDegree = settings.minimumDegree;
    }

    QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    const double oldFirst = _OldKnots.front();
    const double oldLast = _OldKnots.back();

    short closure = 0;
    // S_FALSE stands for no optimisation. It changes only if one of the two option queries below
    // is made, so a missing options instance or SetNoOptimize leaves the optimisers out.
    HRESULT optionsResult = S_FALSE;
    try {
      PartTracePut(4, "Reparametrisation de la MultiForm en curviligne \n");
      int mode = 1;
      int segmentation = kSegmentationRefit;
      QORDXImportGeomOptions* geometry = QORDXImportGeomOptions::GetInstance();
      if (!_NoOptimize) {
        if (!geometry) {
          PartTracePut(6, "Probleme sur GetDxOptions BSplineCurves, on n'optimise pas");
        } else if (GetEdgeOfFace() != kIndependentCurve) {
          optionsResult = geometry->GetOptimizeC2ModeForEdgeCurves(rational, tolerance, mode, 0);
        } else {
          optionsResult =
              geometry->GetOptimizeC2ModeForIndependentCurves(rational, tolerance, mode);
          // Free segmentation is considered for independent curves only; the edge curves of a face
          // keep the default here.
          if (options && options->FullTopoMode() == 1)
            segmentation = kSegmentationFree;
        }
      }

      // The already-C1 flag: 0 spreads the parameter by arc length before an optimisation, 1
      // leaves the form as it is.
      const int alreadyC1 = optionsResult == S_OK ? 0 : 1;
      try {
        form->NormalReparametrisationForC1(alreadyC1);
      } catch (...) {
        ThrowSmartPtr<QORError> first = QORCatchPlatformError();
        Send(sink, about, "QORPartImportedBSplineCurve.Warning.NURBSCrvParamExceptionRattrap",
             QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
        try {
          // Second attempt with the opposite flag: 0 becomes 1 and 1 becomes 0. The curve is given
          // up only if both fail.
          form->NormalReparametrisationForC1(1 - alreadyC1);
        } catch (...) {
          ThrowSmartPtr<QORError> second = QORCatchPlatformError();
          PartTracePut(
              6, "<E> Exception capturee dans QORPartImportedBSplineCurve::CreateInBrastin\n");
          Send(sink, about, "QORPartImportedBSplineCurve.Error.NURBSCrvParamException",
               QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
          // Caught by the handler that closes this optimisation block, which records a degenerate
          // result and returns null. The error does not reach the caller of the method.
          second->Throw(kSourceFile, kLineReparametrisation);
        }
      }

      const std::vector<double> spread = DistinctKnots(form->GetKnotVector());
      // The table is filled with the last new value first, so a shorter result is padded. Five old
      // knots and the new values 0, 1, 2, 3 give 0, 1, 2, 3, 3; new values beyond the old count
      // are dropped. A mismatch brings a warning and the conversion goes on.
      _NewKnots.assign(static_cast<std::size_t>(_KnotCount), spread.empty() ? 0.0 : spread.back());
      for (std::size_t i = 0; i < spread.size() && i < _NewKnots.size(); ++i)
        _NewKnots[i] = spread[i];
      if (static_cast<int>(spread.size()) != _KnotCount)
        Send(sink, about, "QORPartImportedBSplineCurve.Warning.ErreurReparam",
             QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);

      // Done after the new knots are stored, because the split may replace the form or leave none.
      // It can also set closure, which decides about the halving and the cleaning later.
      if (ActiveSplit(form, bspline, documentEngine, closure, 1) != 0 || !form)
        return nullptr;

      if (optionsResult == S_OK) {
        Count(kCounterOptimised, 1.0);
        if (settings.keepSegmentation && degreeRead >= 3)
          segmentation = kSegmentationKept;
        // The object is fetched once, so the timer and the memory count are ended on the one they
        // were started on.
        QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
        if (stats) {
          stats->StartTimer(kTimerOptimise);
          stats->StartMemoryUsed(kMemoryOptimise);
        }
        if (!NewOptimiserChosen()) {
          if (mode == 0) {
            // The old optimiser in this mode measures nothing: the deviation stays unmeasured.
            form->OptimiseContinuities(tolerance, kSegmentationRefit, 0, nullptr, 0);
            Send(sink, about, "QORPartImportedBSplineCurve.Info.OptimizeOld",
                 QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
          } else {
            // The answer is scaled afterwards: 0.5 with a tolerance of 0.001 becomes a deviation
            // of 0.0005. A negative answer goes back to -1, unmeasured.
            deviation = form->OptimiseContinuities(tolerance, segmentation, 0, nullptr, 1);
            Send(sink, about, "QORPartImportedBSplineCurve.Info.OptimizeNew",
                 QORPartMessageLevel::kTexts, QORPartMessageLevel::kTexts);
            // The old optimiser answers its deviation relative to the tolerance.
            deviation = deviation < 0.0 ? -1.0 : deviation * tolerance;
          }
        } else {
          // Declared before the try block so that Remove is reached after a success, a failed run
          // and an exception alike.
          QOROptimiseContinuity* optimiser = nullptr;
          try {
            optimiser =
                CreateGlobalMultiFormOptimiseContinuity(form, tolerance, kNewOptimiserLevel);
            if (optimiser) {
              optimiser->Configure(QOROptimiseContinuity::kRemovalThenRefit);
              if (optimiser->Run() == 0) {
                // The old form is deleted before the variable takes the result, so exactly one
                // form is owned at a time. A run that succeeds without a result leaves the present
                // form in place.
                if (QORFrFNurbsMultiForm* result = optimiser->GetResult()) {
                  delete form;
                  form = result;
                }
                deviation = optimiser->GetDeviation();
                Send(sink, about, "QORPartImportedBSplineCurve.Info.OptimizeNew",
                     QORPartMessageLevel::kErrors, QORPartMessageLevel::kTexts);
                SendText(sink, QORPartMessageLevel::kErrors,
                         "[7155] -- BSpline Curve -- (QORDXNewNewOptimizeContinuity) Optimization "
                         "with New New mode... ");
                SendText(sink, QORPartMessageLevel::kErrors,
                         "[7158] -- BSpline Curve -- (QORDXNewNewOptimizeContinuity) The deviation "
                         "due to Optimize is " +
                             Number(deviation));
              } else {
                SendText(sink, QORPartMessageLevel::kErrors,
                         "[7159] -- BSpline Curve -- Optimize KO; Variable "
                         "QORDXNewNewOptimizeContinuity is enabled --> no try with Old Mode!!! ");
              }
            }
          } catch (...) {
            // An exception of the new optimiser does not stop the import: it is dropped, and the
            // conversion goes on with the form then held.
            ThrowSmartPtr<QORError> ignored = QORCatchPlatformError();
          }
          if (optimiser)
            optimiser->Remove();
        }
        if (stats) {
          stats->EndTimer(kTimerOptimise);
          stats->EndMemoryUsed(kMemoryOptimise);
        }
      }
    } catch (...) {
      // Failures of the reparametrisation, the split and the old optimiser end here. The input is
      // recorded as degenerate and the method returns null, so the caller sees a missing curve and
      // no error.
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(6, "<E> Exception capturee dans QORPartImportedBSplineCurve::CreateInBrastin\n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
      Send(sink, about, "QORPartImportedBSplineCurve.Warning.BSplineCrvParamException",
           QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      Send(sink, about, kKeyBsplCrv, QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      Send(sink, about, "QORPartImportedBSplineCurve.Info.CrvNull", QORPartMessageLevel::kErrors,
           QORPartMessageLevel::kErrors);
      return nullptr;
    }

    // The old range is the fallback when the knot vector is not valid, which makes the change of
    // parametrisation an identity.
    double newFirst = oldFirst, newLast = oldLast;
    const QORKnotVector now = form->GetKnotVector();
    if (now.IsValid()) {
      newFirst = now.GetKnotValue(1);
      newLast = now.GetKnotValue(now.GetNumberOfKnots());
    }
    PartTracePrint(4, "APRES : %g,%g\n", newFirst, newLast);
    // Recorded before the possible inversion below, so the ranges compare the input with the form
    // in its original direction.
    SetNewParametrisation(oldFirst, oldLast, newFirst, newLast);

    if (settings.QORDXNurbsQuality) {
      // Starts at 1, so the curve passes when no tools instance exists; only an answer of 2
      // rejects it. The check receives the address of the form pointer and may change it, hence
      // the null test as well.
      int answer = 1;
      const unsigned char flags = static_cast<unsigned char>(settings.QORDXNurbsQuality);
      if (QORPartCurveTools* tools = QORPartCurveTools::GetInstance())
        tools->CheckNurbsQuality(container.Ptr(), &form, nullptr, about, &flags, &answer);
      if (answer == 2 || !form) {
        PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
        return nullptr;
      }
    }

    // The inversion comes before the cut, so the pieces are already made in the reversed direction
    // and their list needs no reordering.
    if (IsOpposedToGeometry())
      form->Invert();

    double maxDeviation = 0.0, factor = 0.0;
    HRESULT cleanResult = S_FALSE;
    QORDXImportGeomOptions* geometry = QORDXImportGeomOptions::GetInstance();
    if (geometry && GetEdgeOfFace() == kIndependentCurve) {
      // If the mode gives 0.01, the tolerance is 0.001 and the optimiser measured 0.0004, the
      // cleaner is allowed 0.01 + 0.0006 = 0.0106.
      cleanResult = geometry->GetCleanCurveMode(maxDeviation, factor);
      // An unmeasured deviation counts as none: the cleaner may use the tolerance left over.
      maxDeviation += tolerance - (deviation < 0.0 ? 0.0 : deviation);
    }
    // Measured only when the cleaning will run and the split has not already found the curve
    // closed. The ends may lie up to twice the resolution apart.
    if (cleanResult == S_OK && !closure)
      closure = form->IsClosed(2.0 * resolution) ? 1 : 0;

    QORNurbsCurve** curves = nullptr;
    int count = 0, c1Pieces = 0, c2Pieces = 0;
    if (CutCnNew(form, static_cast<short>(settings.QORDXCnCutter), container.Ptr(), curves, count,
                 c1Pieces, c2Pieces, closure) != 0) {
      Send(sink, about, "QORPartImportedBSplineCurve.Warning.ErrorCutCnNew",
           QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
      (new QORPartError)->Throw(kSourceFile, kLineCut);
    }
    // Owns the array of pointers and not the curves in it, which were made in the container.
    std::unique_ptr<QORNurbsCurve*[]> cut(curves);

    const int gate = QORPartMessageLevel::kDetails;
    const int info = QORPartMessageLevel::kDetails;
    Send(sink, about,
         count < 2 ? "QORPartImportedBSplineCurve.Info.CrvC2"
                   : "QORPartImportedBSplineCurve.Info.CrvNotC2",
         gate, info);
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvDegr", gate, info,
              degreeRead);
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNbArc", gate, info,
              arcsRead);
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNewDegr", gate, info,
              newDegree);
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNewNbArc", gate, info,
              form->GetKnotVector().GetNumberOfArcs());
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNewNbCrv", gate, info,
              count);
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNbCrvC1", gate, info,
              c1Pieces);
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNbCrvC2", gate, info,
              c2Pieces);
    // A value of -1 in this message means that no deviation was measured.
    SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvDeviationOptimize", gate,
              info, deviation);

    QORListPtrQORCurve cutCurves;
    if (count > 0) {
      list = new QORListValQORBaseUnknown_var;
      for (int i = 0; i < count; ++i) {
        // An empty slot is skipped, so the list can be shorter than count.
        if (!cut[i])
          continue;
        QORBaseUnknown_var held(static_cast<QORBaseUnknown*>(cut[i]));
        if (!held) {
          if (sink)
            sink->PutMsgPard(about, kKeyBsplCrv, QORPartCatalog::kImport,
                             QORPartMessageLevel::kAlways);
          (new QORPartError)->Throw(kSourceFile, kLineHandle);
        }
        list->Append(held);
        // The cleaner works on plain curve pointers, so a second list is kept for it in the same
        // order as the handles.
        if (cleanResult == S_OK)
          cutCurves.Append(cut[i]);
      }
    }
    // The curves exist by now and the form is no longer needed. The pointer is cleared at once,
    // since the owner deletes whatever it still names at the end.
    delete form;
    form = nullptr;

    if (cleanResult == S_OK && list) {
      Count(kCounterBeforeClean, list->Size());
      // A single curve has no neighbour to be joined with, so the cleaner is left out; the two
      // counters around it then get the same number.
      if (cutCurves.Size() >= 2) {
        QORPartCleanCurve cleaner(container.Ptr(), &cutCurves, nullptr);
        cleaner.SetClosureMode(closure);
        cleaner.SetMaxDeformation(maxDeviation);
        cleaner.SetModeFactor(factor);
        cleaner.SetPCurveMode(0);
        cleaner.SetManyCurves(cutCurves.Size() >= kLargeChain ? 1 : 0);
        QORListPtrQORCurve* cleaned = nullptr;
        // If the run fails, cleaned stays null and the list keeps the curves of the cut.
        if (cleaner.Run() == 0)
          cleaner.GetResult(cleaned);
        if (cleaned) {
          std::unique_ptr<QORListPtrQORCurve> owned(cleaned);
          // The cleaned chain keeps the cut's order: each search starts where the last one
          // found its curve. Cut curves the cleaner replaced leave the container.
          int from = 1;
          // With cut curves A, B, C, D and a cleaned chain A, X, D, the search finds A at 1, does
          // not find B or C and removes them from the container, then finds D at 3.
          for (int i = 1; i <= cutCurves.Size(); ++i) {
            int found = 0;
            for (int k = from; k <= cleaned->Size() && !found; ++k)
              if ((*cleaned)[k] == cutCurves[i])
                found = k;
            if (found)
              from = found;
            else
              container->Remove(cutCurves[i]);
          }
          // The list is rebuilt from the cleaned chain, as it would otherwise still hold the
          // curves just removed from the container.
          list->RemoveAll();
          for (int k = 1; k <= cleaned->Size(); ++k) {
            QORBaseUnknown_var held(static_cast<QORBaseUnknown*>((*cleaned)[k]));
            if (!held) {
              if (sink)
                sink->PutMsgPard(about, kKeyBsplCrv, QORPartCatalog::kImport,
                                 QORPartMessageLevel::kAlways);
              (new QORPartError)->Throw(kSourceFile, kLineCleanedHandle);
            }
            list->Append(held);
          }
        }
      }
      Count(kCounterAfterClean, list->Size());
    }

    if (list) {
      Count(rational ? kCounterRational : kCounterNonRational, list->Size());
      if (list->Size() == 1)
        SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNotCut",
                  QORPartMessageLevel::kDetails, QORPartMessageLevel::kDetails, 1);
      else if (list->Size() > 1)
        SendValue(sink, about, "QORPartImportedBSplineCurve.Info.BSplineCrvNbCut",
                  QORPartMessageLevel::kInfo, QORPartMessageLevel::kInfo, list->Size());
    }

    // With the cutter at 0 the cut leaves a closed single curve whole: it is halved here, the
    // copy first.
    if (list && closure == 1 && list->Size() == 1 && _SplitIfClosed == 1 &&
        settings.QORDXCnCutter == 0) {
      auto* source = dynamic_cast<QORCurve*>((*list)[1].Ptr());
      QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
      // The split works on two curves, so a copy is made in the container first. Without tools, or
      // if the element is not a curve, there is no copy and the closed curve stays whole.
      QORCurve* copy = tools && source ? tools->CloneCurve(source, container.Ptr()) : nullptr;
      if (copy) {
        // A nonzero answer means the split succeeded. The handle to the source is copied before
        // the list is emptied, so the source stays referenced until it is appended again.
        if (tools->SplitCurveInTwo(copy, source, 2.0 * resolution) != 0) {
          QORBaseUnknown_var kept((*list)[1]);
          list->RemoveAll();
          list->Append(QORBaseUnknown_var(static_cast<QORBaseUnknown*>(copy)));
          list->Append(kept);
        } else {
          // The split failed, so the copy leaves the container again and the list keeps its single
          // curve.
          container->Remove(copy);
        }
      }
    }
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(6, "<E> Exception capturee dans QORPartImportedBSplineCurve::CreateInBrastin\n");
    Send(sink, about, "QORPartImportedBSplineCurve.Error.BSplineCrvException",
         QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
    // Curves already listed are taken back before the error goes on, so the caller is not left
    // with part of a curve. The list is still null if the failure came before the first append.
    QORPartImportedElement::RemoveList(list);
    error->Throw(kSourceFile, kLineCreate);
  }
}

// Cuts the form into continuous pieces and makes one curve of the container from each. It returns
// 0 with an array that the caller must release with delete[], or a nonzero code with a null array
// and a count of 0. The form itself stays with the caller.
short QORPartImportedBSplineCurve::CutCnNew(QORFrFNurbsMultiForm* form, short continuity,
                                            QORGeoFactory* container, QORNurbsCurve**& curves,
                                            int& count, int& c1Pieces, int& c2Pieces,
                                            short closed) {
  curves = nullptr;
  count = c1Pieces = c2Pieces = 0;
  if (!form)
    return 1;
  int order = continuity;
  int mode = QORPartSettings::Loaded()._ImportedBSplineCurve.isNearlyC2;
  const QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();
  if (!debug || debug->CheckLevel(container, 1)) {
    // A modeler that checks the continuity of its cells gets C1 pieces, for this import and
    // every later one of the process.
    QORPartSettings::ImportedBSplineCurve& forced =
        QORPartSettings::Mutable()._ImportedBSplineCurve;
    forced.QORDXCnCutter = 1;
    forced.isNearlyC2 = 1;
    // Order and mode were copied from the settings earlier, so the forced values have to be set on
    // the copies too, or this cut would still use the old ones.
    order = 1;
    mode = 1;
  }
  // The cut halves a closed single piece itself, except at continuity 0, where the importer
  // halves it after the cut (a copy and the curve).
  if (_SplitIfClosed == 1 && closed && order != 0)
    mode += 10;

  int pieces = 0;
  QORFrFNurbsMultiForm** forms = nullptr;
  // The mode carries two choices in one number: the nearly-C2 setting and, by the 10 added above,
  // the halving of a closed piece. A setting of 1 with halving is passed as 11.
  const int answer = form->ConvertToContinuousNurbsMultiFormes(order, pieces, forms, nullptr, mode);
  if (answer != 0)
    return static_cast<short>(answer);
  if (pieces <= 0 || !forms) {
    delete[] forms;
    return 1;
  }
  // Takes a starting index because the loop below deletes each form as soon as its curve is made;
  // starting at 0 after a few pieces would only meet cleared pointers.
  auto freeForms = [&](int from) {
    for (int i = from; i < pieces; ++i)
      delete forms[i];
    delete[] forms;
  };
  auto* made = new QORNurbsCurve*[pieces]();
  for (int i = 0; i < pieces; ++i) {
    if (!forms[i]) {
      freeForms(i);
      delete[] made;
      return 1;
    }
    // A piece counts as C2 if it is so across all its arcs, and as C1 otherwise. A piece whose
    // knots are not valid enters neither count, so the two may add up to less than the number of
    // pieces.
    const QORKnotVector knots = forms[i]->GetKnotVector();
    if (knots.IsValid()) {
      if (knots.IsContinuousOnDomain(2, 1, knots.GetNumberOfArcs()))
        ++c2Pieces;
      else
        ++c1Pieces;
    }
    made[i] = forms[i]->CreateNurbsCurve(container);
    delete forms[i];
    forms[i] = nullptr;
  }
  delete[] forms;
  // The outputs are set only once all pieces are done, which is why an earlier return leaves the
  // caller nothing to free.
  curves = made;
  count = pieces;
  return 0;
}

// Finds or makes the XGM curve under the input's identifier and fills it on first use. The poles,
// knots and weights go in as read, without the clamping, optimisation and cutting of
// CreateInBrastin. The document engine plays no part.
HRESULT QORPartImportedBSplineCurve::GetXGMElement(const QORBaseUnknown_var& input,
                                                   QORPartInterface*& documentEngine,
                                                   QORXGMElement_var& element) {
  (void)documentEngine;
  QORExchangeErr* sink = _ExchangeErr;
  if (LevelReached(sink, QORPartMessageLevel::kErrors)) {
    const QORUnicodeString parameters[2] = {QORUnicodeString("GetXGMElement"),
                                            QORUnicodeString("QORPartImportedBSplineCurve")};
    sink->PutMsgPars(2, parameters, "QORPartImportedSurface.Msg.Create", QORPartCatalog::kImport);
  }
  QORIExchangeBSplineCurve_var bspline(input);
  QORIExchangeProperty_var property(input);
  if (!bspline || !property)
    return E_FAIL;
  int id = 0;
  HRESULT result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  // Without a manager the answer is S_OK although the element is left untouched, so a caller has
  // to look at the element and not only at the result.
  if (!store)
    return S_OK;
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  QORXGMElement_var made;
  if (stats)
    stats->StartTimer(kTimerXGMCreate);
  result = store->CreateOneXGMNurbsCurve(static_cast<QORULONG32>(id), made);
  if (stats)
    stats->EndTimer(kTimerXGMCreate);
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  const HRESULT filled = made ? made->GetExchangeElement(linked) : E_FAIL;
  auto* nurbs = made ? made.CastTo<QORXGMNurbsCurve>() : nullptr;
  // A linked exchange element marks a curve that was filled before, which is handed back as it is.
  // The same exit serves a missing element, with E_FAIL, and one that is not a NURBS curve.
  if ((filled == S_OK && linked) || !nurbs) {
    element = made;
    return filled;
  }

  int degree = 0, nbPoles = 0, nbKnots = 0;
  short rational = 0, closed = 0, periodic = 0, further = 0;
  double extra1 = 0.0, extra2 = 0.0, extra3 = 0.0;
  result = bspline->GetBSplineInfo(&degree, &nbPoles, &nbKnots, &rational, &closed, &periodic,
                                   &further, &extra1, &extra2, &extra3);
  _IsClosed = closed ? 1 : 0;
  if (closed)
    SendText(sink, QORPartMessageLevel::kTexts, "[7401] - BSCurve - Is Closed");
  if (periodic)
    Send(sink, property.Ptr(), "QORPartImportedBSplineCurve.Info.BSplineCrvIsPeriodic",
         QORPartMessageLevel::kInfo, QORPartMessageLevel::kInfo);
  // The same check as in CreateInBrastin, made before the arrays are sized from these counts.
  if (nbPoles <= 0 || nbKnots <= 0 || !CountsReadable(degree, nbPoles, nbKnots, periodic != 0)) {
    if (nbPoles <= 0)
      Send(sink, property.Ptr(), "QORPartImportedBSplineCurve.Error.NoPole",
           QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
    if (nbKnots <= 0)
      Send(sink, property.Ptr(), "QORPartImportedBSplineCurve.Error.NoKnot",
           QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
    Send(sink, property.Ptr(), kKeyBsplCrv, QORPartMessageLevel::kErrors,
         QORPartMessageLevel::kErrors);
    element = made;
    return result;
  }
  std::vector<double> poles(3 * static_cast<std::size_t>(nbPoles));
  std::vector<double> knots(static_cast<std::size_t>(nbKnots));
  std::vector<double> weights(static_cast<std::size_t>(nbPoles), 1.0);
  result = bspline->GetBSplineData(nbPoles, nbKnots, nbPoles, poles.data(), knots.data(),
                                   weights.data());
  if (SUCCEEDED(result)) {
    if (stats)
      stats->StartTimer(kTimerXGMFill);
    result = nurbs->SetNurbsData(degree + 1, nbKnots, knots.data(), nbPoles, poles.data(),
                                 weights.data(), rational, periodic);
    if (stats)
      stats->EndTimer(kTimerXGMFill);
  }
  // Compared with S_OK and not by SUCCEEDED, so a success code such as S_FALSE also counts as a
  // curve that was not filled.
  if (result != S_OK) {
    Send(sink, property.Ptr(), "QORPartImportedElement.Error.XGMinitKO",
         QORPartMessageLevel::kErrors, QORPartMessageLevel::kErrors);
  } else {
    QORXGMCurve_var curve(static_cast<QORXGMCurve*>(nurbs));
    SetPointsOnXGMCurve(input, curve);
    // The link is set last and only after a complete fill, because it is what the test above takes
    // as the sign of a finished curve. After a failure the link stays unset, so a later call tries
    // to fill the curve again.
    made->SetExchangeElement(input);
  }
  // The element is handed out after a failed fill too, so the result has to be checked before its
  // geometry is used.
  element = made;
  return result;
}
