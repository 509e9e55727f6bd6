// The document engine's healing of a finished body through the healing component, and the
// closing of its open shells.
#include "QORPartInterface.h"

#include "QORBody.h"
#include "QORCell.h"
#include "QORCloseOperator.h"
#include "QORComponent.h"
#include "QORDXHRXCheckBehavior.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QORDomain.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeInterfaceIds.h"
#include "QORGeoFactory.h"
#include "QORHRXCheckBehavior.h"
#include "QORHRXDebug.h"
#include "QORIExchangeHealing.h"
#include "QORIExchangeProperty.h"
#include "QORPartNames.h"
#include "QORPartTools.h"
#include "QORPartTopoGeomTools.h"

#include <cstdio>
#include <string>

using QORPartTools::DetailTextsOn;
using QORPartTools::SendDetail;

namespace {

// The name under which RunXHealing asks for the component; if it cannot be made, the run goes on
// without healing.
constexpr const char* kHealingComponent = "PLYXHealingImpl";
/// Statistics counters of the healing run.
constexpr int kRepairsCounter = 23;
// Goes up by one per check, so a run that checks both before and after the repair adds 2.
constexpr int kChecksCounter = 24;
constexpr int kErrorsBeforeCounter = 25;
// Filled from the latest check that ran. Without a second check it repeats the figures of the
// first, or 0 when there was none.
constexpr int kErrorsLastCounter = 26;
constexpr int kWarningsBeforeCounter = 37;
constexpr int kWarningsLastCounter = 38;
constexpr int kStreamBeforeCounter = 44;
constexpr int kStreamAfterCounter = 45;
constexpr int kSurfacesCounter = 47;
/// Its timers (a set apart from the counters).
constexpr int kRepairTimer = 26;
constexpr int kFirstCheckTimer = 27;
// Used for two stretches of one run: the second check itself, then the mapping and reporting of
// its anomalies.
constexpr int kSecondCheckTimer = 28;
constexpr int kSimplificationTimer = 38;
/// The cleaner rule of crossing boundaries, added as the checker mode asks.
constexpr int kSelfIntersectionRule = 50;
/// Bodies below this dimension (wires, points) are not healed.
constexpr int kSurfaceDimension = 2;
/// A large tolerance is at least this many resolutions.
constexpr double kLargeToleranceFactor = 5.0;
/// Cell lists longer than this are cut to kShortCellList in the traces.
constexpr int kLongCellList = 10;
constexpr int kShortCellList = 5;
/// The gap the closing of an open shell joins.
constexpr double kCloseTolerance = 0.01;

// The format must take exactly one double. Longer results are cut to the 63 characters that fit
// the buffer.
QORUnicodeString Formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QORUnicodeString(buffer);
}

QORUnicodeString Number(long long value) { return QORUnicodeString(std::to_string(value)); }

void Count(int id, double value) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(id, value);
}

/// Runs a timer of the current statistics while it lives (or until Stop).
class TimerScope {
public:
  explicit TimerScope(int id) : _id(id) {
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      stats->StartTimer(_id);
  }
  ~TimerScope() { Stop(); }
  TimerScope(const TimerScope&) = delete;
  TimerScope& operator=(const TimerScope&) = delete;
  // May be called early to leave later work out of the measure; the flag then keeps the destructor
  // from ending the timer again.
  void Stop() {
    if (_stopped)
      return;
    _stopped = true;
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      stats->EndTimer(_id);
  }

private:
  int _id;
  bool _stopped = false;
};

/// " (Explicit Factory)" for an object its container made on request, else the implicit text.
const char* FactorySuffix(const QORIHRXObject* object) {
  // A null object also gets the implicit text.
  return object && object->IsExplicit() ? " (Explicit Factory)" : " (Implicit Factory!!!)";
}

/// The body's cells of every dimension as numbered texts: all of them up to ten, else five.
void SendCells(QORBody* body, const char* prefix) {
  QORListPtrQORCell cells;
  body->GetAllCells(cells);
  // A body of 10 cells is listed in full, one of 11 only by its first 5.
  const int shown = cells.Size() > kLongCellList ? kShortCellList : cells.Size();
  // The prefix has to end inside an open parenthesis, as in "(dim ", because the dimension and the
  // closing parenthesis are added here.
  for (int i = 1; i <= shown; ++i)
    SendDetail(QORUnicodeString(prefix) + Number(cells[i]->GetDimension()) +
               ") = " + Number(cells[i]->GetPersistentTag()));
}

/// The cumulated stream size of object, 0 when it cannot be measured.
long long StreamSize(const QORIHRXObject* object) {
  QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();
  // Zero stands for "not measured"; RunXHealing records the two sizes only when both are above it.
  return debug && object ? static_cast<long long>(debug->GetCumulatedStreamSize(object)) : 0;
}

/// The counts of one check of the healing component.
struct CheckCounts {
  int checked = 0;
  // As the check fills it, this figure still includes the filtered errors; RunXHealing takes them
  // off straight after each check.
  int errors = 0;
  int warnings = 0;
  int filtered = 0;
};

// Five entries, one for each anomaly category that EditCheckUpReport counts, so its
// EnsureCategories has nothing to add.
QORListValQORLONG32 ZeroCounts() {
  QORListValQORLONG32 counts;
  for (int i = 0; i < 5; ++i)
    counts.Append(0);
  return counts;
}

} // namespace

// Returns S_OK when the repair or the later simplification yields a body, and E_FAIL otherwise,
// which includes the case where nothing was asked for or needed. The argument out is written only
// on success, but it is also read: the simplification starts from the body it holds, if any. The
// first check decides on the repair, and the second check measures the repaired body.
HRESULT QORPartInterface::RunXHealing(const QORBaseUnknown_var& body,
                                      QORIExchangeProperty_var& property, QORBaseUnknown_var& out,
                                      int count, QORListValQORBaseUnknown_var* elements) {
  HRESULT result = E_FAIL;
  // 1. A checker for this run, with the cleaner rule the checker mode asks for.
  ResetChecker(1);
  // A new checker is made and installed only when none is left after the reset. The allocation
  // does not throw; if it fails, the run goes on without a checker.
  if (!_checker) {
    _checker = new (std::nothrow) QORDXHRXCheckBehavior(QORHRXCheckGeometric);
    if (_checker)
      QORHRXCheckBehavior::Install(_checker);
  }
  if (_checker) {
    // Without the variable no rule is added. A value that does not start with a digit counts as
    // mode 1, so "on" adds the rule, as "1" and "3" do, while "2" does not.
    if (const char* value = QORGetEnv("QORDXCheckMode")) {
      const int mode =
          QORPartTools::StartsWithDigit(value) ? QORPartTools::LeadingInteger(value) : 1;
      if (mode == 1 || mode == 3)
        _checker->AddHRXCleanerRule(kSelfIntersectionRule);
    }
  }

  // 2. Surfaces and solids only.
  QORBody_var input(body);
  // Bodies turned away here leave out untouched, but the checker has already been set up by then.
  if (!input || input->GetDimension() < kSurfaceDimension)
    return E_FAIL;

  // 3. The counts of the run and the options.
  QORListValQORLONG32 before = ZeroCounts();
  QORListValQORLONG32 after = ZeroCounts();
  // The value -1 means not set. Without options all the modes keep it, so the condition of step 5
  // fails, no component is made and the result stays E_FAIL.
  short healingMode = -1, simplifyMode = -1, topGeoMode = -1, trackerMode = -1;
  unsigned char offsetMode = 0;
  double tolerance = -1.0;
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
  if (options) {
    options->GetXHealingMode(healingMode);
    options->GetOffsetXHealingMode(offsetMode);
    options->GetXHealingTolerance(tolerance);
    // The simplification mode is read only with a list of elements and a positive tolerance;
    // otherwise it stays -1 and simplify is false in step 9.
    if (count > 0 && elements && tolerance > 0.0)
      options->GetSimplifyMode(simplifyMode);
    options->GetTopGeoSimplifyMode(topGeoMode);
  }
  if (DetailTextsOn())
    SendDetail(QORUnicodeString("[7978] - XHealing - Healing mode = ") + Number(healingMode) +
               " - Simplify mode = " + Number(simplifyMode) + " - Max deformation Value = " +
               Formatted("%g", tolerance) + " - TopGeoSimplify mode = " + Number(topGeoMode));

  // 4. The support surfaces of the imported body.
  int surfacesAfterImport = -1, surfacesAfterHealing = -1, surfacesAfterSimplification = -1;
  QORPartTopoGeomTools* tools = QORPartTopoGeomTools::GetInstance();
  if (tools)
    surfacesAfterImport = tools->GetNbSupportSurfaces(body);

  // 5. Nothing asked: no component at all.
  if (healingMode > 0 || simplifyMode == 2 || topGeoMode == 2) {
    // 6. The trace flag.
    QORExchangeErr* sink = GetExchangeErr();
    const bool trace = sink && sink->GetCurLevel() >= QORPartMessageLevel::kTexts;
    if (trace)
      SendDetail(QORUnicodeString("[7973] - XHealing - HRX Tag, before XHealing = ") +
                 Number(input->GetPersistentTag()) + FactorySuffix(input.Ptr()));

    // 7. The component.
    void* made = nullptr;
    // A failed call and a null pointer are treated alike. The message is sent without testing
    // trace, and step 12 still runs.
    if (FAILED(QORInstantiateComponent(kHealingComponent, IID_QORIExchangeHealing, &made)) ||
        !made) {
      SendDetail("[7979] - XHealing - XHealing is not available with this Product or Media ");
    } else {
      QORIExchangeHealing_var healing =
          QORIExchangeHealing_var::Adopt(static_cast<QORIExchangeHealing*>(made));
      QORGeoFactory* container = _container.Ptr();
      QORListPtrQORBody bodies;
      // The component works on lists, though this run passes a single body.
      bodies.Append(input.Ptr());
      // Shared by both checks: the second overwrites the figures of the first, and step 11 records
      // whatever is left here.
      CheckCounts last;

      // 8. The first check.
      if (healingMode == 1 || trace) {
        Count(kChecksCounter, 1.0);
        QORListValQORBaseUnknown_var anomalies;
        {
          // The block limits the timer to the check; mapping and reporting are not measured.
          TimerScope timer(kFirstCheckTimer);
          healing->Check(container, bodies, last.checked, last.errors, last.warnings, last.filtered,
                         anomalies);
        }
        MappingForCheckUpReport(anomalies);
        EditCheckUpReport(0, property, anomalies, before);
        // Filtered errors do not count towards the repair: with 7 errors of which 3 are filtered,
        // 4 remain, and with all 7 filtered mode 1 repairs nothing.
        last.errors -= last.filtered;
        Count(kErrorsBeforeCounter, last.errors);
        Count(kWarningsBeforeCounter, last.warnings);
        if (trace)
          SendDetail(QORUnicodeString("[7971] - XHealing - Nb of error(s), before XHealing = ") +
                     Number(last.errors) + " and " + Number(last.filtered) +
                     " filtered error(s) ; Nb of warning(s) = " + Number(last.warnings));
      }

      // 9. What to do.
      const bool repair = (last.errors > 0 && healingMode == 1) || healingMode >= 2;
      // Simplification mode 2 is enough by itself, while mode 1 also needs healing mode 1 or 2:
      // simplification 1 with healing 3 gives no simplification.
      const bool simplify =
          simplifyMode == 2 || (simplifyMode == 1 && (healingMode == 1 || healingMode == 2));
      // With a resolution of 0.001 the limit is 0.005, so a tolerance of 0.01 is large and one of
      // 0.004 is not.
      const bool largeTolerance =
          container && tolerance >= kLargeToleranceFactor * container->GetResolution();

      // 10. The repair.
      if (repair || simplify) {
        Count(kRepairsCounter, 1.0);
        TimerScope timer(kRepairTimer);
        // Modes and maximum deformation are set before Repair is called. A tolerance that is not
        // positive means none was given, so no maximum is passed.
        healing->SetModes(repair ? 1 : 0, simplify ? 1 : 0, largeTolerance ? 1 : 0, offsetMode);
        if (tolerance > 0.0)
          healing->SetMaxDeformation(tolerance);
        if (options)
          options->GetEdgesTrackerMode(trackerMode);
        QORListPtrQORBody outputs;
        QORListValQORULONG32 oldIds, newIds;
        const HRESULT repaired = healing->Repair(container, bodies, outputs, oldIds, newIds,
                                                 trackerMode, count, elements);
        // Stopped by hand because the scope lasts to the end of the block, and the second check
        // and the reporting have timers of their own.
        timer.Stop();
        // The codes are compared by value because S_FALSE is a success code too and SUCCEEDED
        // would not tell it from S_OK. On any outcome but S_OK with exactly one output, out and
        // result stay as they were, and the simplification below can still run on the original
        // body.
        if (repaired == E_FAIL) {
          if (trace)
            SendDetail("[7981] - XHealing - !!! Failure of Operator !!! ");
        } else if (repaired == S_FALSE) {
          if (trace)
            SendDetail("<I> - XHealing - No simplification required ");
        } else if (repaired == S_OK && outputs.Size() == 1) {
          // The repaired body is checked whatever the healing mode, even when the first check was
          // skipped.
          Count(kChecksCounter, 1.0);
          QORListValQORBaseUnknown_var anomalies;
          {
            TimerScope check(kSecondCheckTimer);
            healing->Check(container, outputs, last.checked, last.errors, last.warnings,
                           last.filtered, anomalies);
          }
          // The check has written new figures, so the filtered errors have to be taken off again.
          last.errors -= last.filtered;
          if (trace)
            SendDetail(QORUnicodeString("[7972] - XHealing - Nb of error(s), AFTER  XHealing = ") +
                       Number(last.errors) + " and " + Number(last.filtered) +
                       " filtered error(s) ; Nb of warning(s) = " + Number(last.warnings));
          // Errors left after the repair are reported to the user whatever the trace setting, and
          // the repaired body is still accepted.
          if (sink && last.errors > 0)
            sink->PutMsgPard(property.Ptr(), "QORBrastinInterface.Warning.HRXCheckError",
                             QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
          if (QORBody* healed = outputs[1]) {
            out = QORBaseUnknown_var(healed);
            // Set before the reporting, so the result does not depend on the messages or
            // statistics that follow.
            result = S_OK;
            if (tools)
              surfacesAfterHealing = tools->GetNbSupportSurfaces(out);
            // The pairs first: the anomalies name the new cells, whose properties they store.
            TimerScope reporting(kSecondCheckTimer);
            ReportProperties(oldIds, newIds);
            MappingForCheckUpReport(anomalies);
            EditCheckUpReport(1, property, anomalies, after);
            // Both lists go to the statistics here, so the category counters are filled only for a
            // run whose repair gave a body.
            SumUpHealing(before, after);
            // Ends the measure before the trace texts, so that listing cells does not lengthen it.
            reporting.Stop();
            if (DetailTextsOn()) {
              SendDetail(QORUnicodeString("[7974] - XHealing - HRX Tag, after XHealing = ") +
                         Number(healed->GetPersistentTag()) + FactorySuffix(healed));
              SendCells(healed, "[7976] - XHealing - HRX Tag of elem (dim ");
            }
          }
        }
      }

      // 11. The topology-and-geometry simplification.
      Count(kErrorsLastCounter, last.errors);
      // Recorded even when no repair took place, so the last figures are then those of the first
      // check, or 0.
      Count(kWarningsLastCounter, last.warnings);
      // Mode 2 opens step 5 by itself, whereas mode 1 gets here only when the healing or
      // simplification mode has already asked for the component.
      if (topGeoMode > 0) {
        TimerScope timer(kSimplificationTimer);
        // Works on the repaired body when there is one, else on the imported one, so a failed
        // repair does not prevent it.
        QORBody_var source(out ? out : body);
        const long long sizeBefore = StreamSize(source.Ptr());
        SendDetail(QORUnicodeString("[7891] - TopGeoSimplif - Start of operator ") +
                   Number(sizeBefore));
        // Read again because the repair, which also reads it, may have been skipped.
        if (options)
          options->GetEdgesTrackerMode(trackerMode);
        QORListPtrQORBody inputs, outputs;
        inputs.Append(source.Ptr());
        QORListValQORULONG32 oldIds, newIds;
        const HRESULT simplified =
            healing->Simplify(container, inputs, outputs, oldIds, newIds, trackerMode);
        // Null covers both a failed operator and a number of outputs other than one. The "operator
        // OK" text depends on the status alone, so it can be followed by the failure text.
        QORBody* simple = simplified == S_OK && outputs.Size() == 1 ? outputs[1] : nullptr;
        if (simplified == S_OK)
          SendDetail("[7890] - TopGeoSimplif - operator OK ");
        if (simple) {
          // Replaces the repaired body in out, and makes the run a success even when the repair
          // failed.
          out = QORBaseUnknown_var(simple);
          result = S_OK;
          if (tools)
            surfacesAfterSimplification = tools->GetNbSupportSurfaces(out);
          // Follows the repair's own call of ReportProperties: after a repair the old ids here
          // belong to the repaired body, not to the imported one.
          ReportProperties(oldIds, newIds);
          if (DetailTextsOn()) {
            SendDetail(QORUnicodeString("[7875] - TopGeoSimplif - HRX Tag, after Simplification by "
                                        "TopGeo operator = ") +
                       Number(simple->GetPersistentTag()) + FactorySuffix(simple));
            SendCells(simple, "[7877] - TopGeoSimplif - HRX Tag of elem (dim ");
          }
          const long long sizeAfter = StreamSize(simple);
          // Recorded only as a pair, so that the totals before and after cover the same bodies.
          if (sizeBefore > 0 && sizeAfter > 0) {
            Count(kStreamBeforeCounter, static_cast<double>(sizeBefore));
            Count(kStreamAfterCounter, static_cast<double>(sizeAfter));
          }
          SendDetail(QORUnicodeString("[7892] - TopGeoSimplif - End of operator ") +
                     Number(sizeAfter));
        } else if (trace) {
          SendDetail("[7885] - TopGeoSimplif - !!! Failure of Operator !!! ");
        }
      }
    }
  }

  // 12. The support surfaces after each step.
  SendDetail(QORUnicodeString("[7895] - TopGeoSimplif - Nb Of Surfaces After Import = ") +
             Number(surfacesAfterImport) + " ; After XH Simplif = " + Number(surfacesAfterHealing) +
             " ; After TopGeo Simplif = " + Number(surfacesAfterSimplification));
  // Takes the latest step that was measured: counts of 12, 10 and -1 give 10, and 12, -1 and 9
  // give 9. A count of 0 is accepted here but not added to the statistics.
  const int lastSurfaces = surfacesAfterSimplification >= 0 ? surfacesAfterSimplification
                           : surfacesAfterHealing >= 0      ? surfacesAfterHealing
                                                            : surfacesAfterImport;
  if (lastSurfaces > 0)
    Count(kSurfacesCounter, lastSurfaces);
  return result;
}

// One closed domain is enough for the whole body to count as closed. The loop does not stop at the
// first, so the traces name each one. A null body counts as not closed.
unsigned char QORPartInterface::CheckIfBodyIsClosed(QORBody_var& body) {
  if (!body)
    return 0;
  bool closed = false;
  for (int d = 1; d <= body->GetNumberOfDomains(); ++d) {
    QORDomain* domain = body->GetDomain(d);
    if (!domain)
      continue;
    // A domain of dimension 3 counts as closed without further test; only shells are asked through
    // IsClosed. Wires and points never make the body closed.
    if (domain->GetDimension() == 3) {
      closed = true;
      SendDetail("[7993] - Volume ==> closed ");
    } else if (domain->GetDimension() == kSurfaceDimension && domain->IsClosed()) {
      closed = true;
      SendDetail("[7994] - Shell is closed ");
    }
  }
  return closed ? 1 : 0;
}

// Replaces body only when the operator succeeds and gives a result; in the other cases the caller
// keeps the open body and gets no error code. A body with at least one closed domain is not
// touched.
void QORPartInterface::CloseABody(QORBody_var& body) {
  if (!body || CheckIfBodyIsClosed(body))
    return;
  SendDetail("[7989] - Shell not closed --> Trying to close it!");
  QORCloseOperator* closer = QORPGMCreateCloseOperator(_container.Ptr(), nullptr, body.Ptr());
  if (!closer)
    return;
  // The tolerance and the in-place mode have to be set before Run.
  closer->SetTolerance(kCloseTolerance);
  // The body is closed in place: its faces keep their cells, so the per-cell colours and the
  // properties stored under the faces' tags still apply to the closed body.
  closer->SetInPlace();
  try {
    // Both tests are needed: a run that ends well but gives no result must not overwrite body with
    // null.
    if (closer->Run() == QORRunOk && closer->GetResult()) {
      body = closer->GetResult();
      if (DetailTextsOn()) {
        SendDetail("[7987] - QORVRAXInterface::CreateDatumFeatureM2Y7 Closed Shell by Operator "
                   "after Healing ");
        // The faces of its domains, those bounding its volumes included.
        QORListPtrQORCell faces;
        // The list is read from the body as replaced above, so the tags traced are those after the
        // closing.
        body->GetCells(kSurfaceDimension, faces);
        for (int c = 1; c <= faces.Size(); ++c)
          SendDetail(QORUnicodeString("[7988] - QORVRAXInterface::CreateDatumFeatureM2Y7 after "
                                      "close - Cell = ") +
                     Number(faces[c]->GetPersistentTag()));
      }
    }
  } catch (...) {
    // Comes before the error is sorted out, because an error that goes on from there would skip
    // any later line and the operator would not be removed.
    closer->Remove();
    // A platform error leaves the body as it was; any other error goes on.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return;
  }
  // The normal way out, with or without a result; the catch block returns before this line, so the
  // operator is removed once on either path.
  closer->Remove();
}
