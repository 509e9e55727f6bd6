// Curve tools: the quality check of imported B-spline definitions through the modeler's NURBS
// quality checker, the corrections that replace a definition, and the messages that tell the
// importer's user what was found.
#include "QORPartCurveTools.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORIExchangeProperty.h"
#include "QORNurbsQuality.h"
#include "QORPartCurveToolsSupport.h"
#include "QORPartNames.h"

#include <string>

using QORPartCurveToolsSupport::ScopedOperator;

namespace {

// Bits of the check flags.
constexpr unsigned char kCheckCloseKnots = 2;
constexpr unsigned char kCheckEndTangents = 4;
// Only curves get a corrected closure check from this bit. A surface has its closure examined in
// the final pass whether the bit is set or not.
constexpr unsigned char kCheckClosure = 8;
// The answers of CheckNurbsQuality.
constexpr int kAnswerGood = 1;
constexpr int kAnswerRejected = 2;
constexpr int kAnswerWithFindings = 7;
// The level of the checker's failure messages.
constexpr int kFailureLevel = 2;

// The curve wins when both are given. Callers pass the address of their pointer, so a checker made
// after a correction examines the replacement.
QORNurbsQuality* MakeChecker(QORGeoFactory* container, QORFrFNurbsMultiForm* const* curve,
                             QORFrFNurbsBipar* const* surface) {
  if (curve && *curve)
    return QORCreateNurbsQuality(container, *curve);
  if (surface && *surface)
    return QORCreateNurbsQuality(container, *surface);
  return nullptr;
}

std::string DiagnosticName(int type) { return "CheckNurbsQualDiag" + std::to_string(type); }

} // namespace

// The message is dropped when there is no sink, when the sink's level is below the given one, or
// when a key part is null. The key is built from the arguments: surfaceFlag 1, "Warning" and
// "CorrectionKO" give "QORPartImportedBSplineSurface.Warning.CorrectionKO", so a new word or name
// needs its entry in the import catalog.
void QORPartCurveTools::SendNurbsQualityMessage(int level, int surfaceFlag, const char* word,
                                                const char* name, QORBaseUnknown* element) {
  QORExchangeErr* sink = GetExchangeErr();
  if (!sink || sink->GetCurLevel() < level || !word || !name)
    return;
  const std::string key = std::string("QORPartImportedBSpline") +
                          (surfaceFlag ? "Surface." : "Curve.") + word + "." + name;
  sink->PutMsgPard(QORIExchangeProperty_var(element).Ptr(), key.c_str(), QORPartCatalog::kImport,
                   level);
}

// Runs one check alone on a checker just made for it. Findings are not a failure here: the result
// is S_OK with count above 0, and E_FAIL means that the check itself could not run.
HRESULT QORPartCurveTools::RunNurbsCheck(QORNurbsQuality* checker, int type, int severity,
                                         int& count) {
  count = 0;
  if (!checker)
    return E_FAIL;
  try {
    if (!checker->AddCheck(type, severity, -1.0, 1) || checker->Run() != QORRunOk)
      return E_FAIL;
    // The severity given to AddCheck decides which counter holds the findings: 0 reads the errors,
    // anything else the warnings.
    count = severity == 0 ? checker->GetNumberOfErrors() : checker->GetNumberOfWarnings();
    return S_OK;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // This message has no geometry to tell: it keeps the curve form.
    SendNurbsQualityMessage(kFailureLevel, 0, "Warning", "NurbsQualityCheckerException", nullptr);
    return E_FAIL;
  }
}

// Replaces the caller's definition only after the correction has run, reports a positive
// diagnostic and has delivered a new object. On the earlier failure returns the caller still holds
// its old definition.
HRESULT QORPartCurveTools::CorrectNurbs(QORNurbsQuality* checker, int type, int surfaceFlag,
                                        QORFrFNurbsMultiForm** curve, QORFrFNurbsBipar** surface) {
  if (!checker)
    return E_FAIL;
  try {
    if (!checker->AddCorrection(type) || checker->RunCorrection() != QORRunOk ||
        !(checker->GetCorrectionDiagnostic(type) > 0))
      return E_FAIL;
    // Only a definition the checker made replaces the caller's.
    if (!surfaceFlag && curve) {
      QORFrFNurbsMultiForm* made = checker->TakeNewMultiForm();
      if (!made)
        return E_FAIL;
      // The old definition is deleted only once the new one is in hand, so the caller's pointer
      // must own an object that delete may destroy. Other copies of that pointer dangle from here
      // on.
      delete *curve;
      *curve = made;
    } else if (surfaceFlag && surface) {
      QORFrFNurbsBipar* made = checker->TakeNewBipar();
      if (!made)
        return E_FAIL;
      delete *surface;
      *surface = made;
    } else {
      return E_FAIL;
    }
    const bool remains = (curve && *curve) || (surface && *surface);
    return remains ? S_OK : 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendNurbsQualityMessage(kFailureLevel, surfaceFlag, "Warning", "NurbsQualityCheckerException",
                            nullptr);
    return E_FAIL;
  }
}

// Checks one type and, if asked, corrects it and checks again. S_OK means nothing found or
// everything corrected, 1 means findings remain, and a negative value means a check could not run.
// count keeps the findings of the first run, so it can be above 0 with S_OK after a correction.
HRESULT QORPartCurveTools::CheckNurbsDiagnostic(int surfaceFlag, int type, int severity,
                                                QORGeoFactory* container,
                                                QORFrFNurbsMultiForm** curve,
                                                QORFrFNurbsBipar** surface, QORBaseUnknown* element,
                                                int correct, int& count) {
  HRESULT result = E_FAIL;
  count = 0;
  try {
    ScopedOperator<QORNurbsQuality> checker(MakeChecker(container, curve, surface));
    if (!checker)
      return E_FAIL;
    const HRESULT run = RunNurbsCheck(checker.Get(), type, severity, count);
    if (run != S_OK) {
      // When the checker throws, RunNurbsCheck has already sent its own message without an
      // element; this one ties the failure to the element.
      SendNurbsQualityMessage(kFailureLevel, surfaceFlag, "Warning", "CheckNurbsQualError",
                              element);
      return run;
    }
    if (count == 0)
      return S_OK;
    result = 1;
    // The severity also serves as message level: findings of severity 0 pass a sink at level 0,
    // those of severity 1 need a sink at level 1 or more.
    SendNurbsQualityMessage(severity, surfaceFlag, "Warning", DiagnosticName(type).c_str(),
                            element);
    if (!correct)
      return result;
    // A failed correction is not a failed check: the findings stand and 1 is returned, so the
    // import can go on with the definition.
    if (CorrectNurbs(checker.Get(), type, surfaceFlag, curve, surface) < 0) {
      SendNurbsQualityMessage(severity, surfaceFlag, "Warning", "CorrectionKO", element);
      return result;
    }
    // The corrected definition is examined again by a checker of its own.
    checker.Reset();
    ScopedOperator<QORNurbsQuality> again(MakeChecker(container, curve, surface));
    int left = 0;
    // left is separate from count so that the second run does not overwrite the findings reported
    // to the caller.
    const HRESULT rerun = again ? RunNurbsCheck(again.Get(), type, severity, left) : E_FAIL;
    if (rerun != S_OK) {
      SendNurbsQualityMessage(kFailureLevel, surfaceFlag, "Warning", "CheckNurbsQualError",
                              element);
      return rerun;
    }
    if (left == 0) {
      SendNurbsQualityMessage(severity, surfaceFlag, "Info", "CorrectionOK", element);
      return S_OK;
    }
    SendNurbsQualityMessage(severity, surfaceFlag, "Warning", "CorrectionKO", element);
    return 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendNurbsQualityMessage(kFailureLevel, surfaceFlag, "Warning", "NurbsQualityCheckerException",
                            element);
    return E_FAIL;
  }
}

// Looks for all the remaining defects in one run and corrects nothing. The pointers come by value
// because no definition is replaced here.
HRESULT QORPartCurveTools::CheckNurbsAllDiagnostics(int surfaceFlag, unsigned char flags,
                                                    QORGeoFactory* container,
                                                    QORFrFNurbsMultiForm* curve,
                                                    QORFrFNurbsBipar* surface,
                                                    QORBaseUnknown* element, int& count) {
  count = 0;
  try {
    ScopedOperator<QORNurbsQuality> checker(MakeChecker(container, &curve, &surface));
    if (!checker)
      return E_FAIL;
    struct Check {
      int type, severity;
      bool asked;
    };
    // A check whose bit is set is left out because CheckNurbsQuality has already run it with
    // correction, and its findings would be told twice. With flags 6 (2 + 4), close knots and end
    // tangents are skipped, while closure, bit 8, is still checked.
    const Check checks[] = {
        {QORNurbsClosureMismatch, 0, surfaceFlag || !(flags & kCheckClosure)},
        {QORNurbsDegenerateArc, 0, true},
        {QORNurbsBadWeights, 0, true},
        {QORNurbsBreak, 0, true},
        {QORNurbsKink, 1, true},
        {QORNurbsCloseKnots, 1, !(flags & kCheckCloseKnots)},
        {QORNurbsBadEndTangent, 1, !(flags & kCheckEndTangents)},
    };
    for (const Check& check : checks)
      if (check.asked)
        checker->AddCheck(check.type, check.severity, -1.0, 0);
    if (checker->Run() != QORRunOk)
      return E_FAIL;
    // Errors and warnings share one numbering from 1, so the loop up to their sum reaches each
    // finding: 2 errors and 1 warning are findings 1 to 3.
    count = checker->GetNumberOfErrors() + checker->GetNumberOfWarnings();
    // Every finding is told, at every sink level.
    for (int i = 1; i <= count; ++i)
      SendNurbsQualityMessage(0, surfaceFlag, "Warning",
                              DiagnosticName(checker->GetFindingType(i)).c_str(), element);
    return count == 0 ? S_OK : 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendNurbsQualityMessage(kFailureLevel, surfaceFlag, "Warning", "NurbsQualityCheckerException",
                            element);
    return E_FAIL;
  }
}

// The order is collapse, closure, the other corrections, then the final pass, which therefore sees
// the corrected definition. The answer is set to good before the first check, so read it together
// with the result: a negative return can leave it at good.
HRESULT QORPartCurveTools::CheckNurbsQuality(QORGeoFactory* container, QORFrFNurbsMultiForm** curve,
                                             QORFrFNurbsBipar** surface, QORBaseUnknown* element,
                                             const unsigned char* flags, int* answer) {
  if (answer)
    *answer = kAnswerGood;
  const bool hasCurve = curve && *curve;
  if (!hasCurve && !(surface && *surface))
    return E_FAIL;
  // The curve, when given, is the one examined.
  const int surfaceFlag = hasCurve ? 0 : 1;
  // The surface is hidden when a curve is examined, so no later step can check or replace it.
  QORFrFNurbsBipar** examinedSurface = hasCurve ? nullptr : surface;
  // Null flags give 1, which sets none of the three bits tested here: nothing is corrected, and
  // the three checks are made in the final pass as plain findings.
  const unsigned char bits = flags ? *flags : 1;
  auto setAnswer = [&](int value) {
    if (answer)
      *answer = value;
  };

  int count = 0;
  HRESULT result = CheckNurbsDiagnostic(surfaceFlag, QORNurbsCollapsed, 0, container, curve,
                                        examinedSurface, element, 0, count);
  if (result < 0)
    return result;
  // A collapsed curve, or a surface collapsed in both directions, cannot become geometry.
  if (count != 0 && (!surfaceFlag || count == 2)) {
    setAnswer(kAnswerRejected);
    return 1;
  }
  // Closure comes before the other corrections, and unlike them its failure ends the whole check.
  // A mismatch that was corrected returns S_OK and leaves the answer at good.
  if (count == 0 && !surfaceFlag && (bits & kCheckClosure)) {
    const HRESULT closure = CheckNurbsDiagnostic(surfaceFlag, QORNurbsClosureMismatch, 0, container,
                                                 curve, examinedSurface, element, 1, count);
    if (closure < 0)
      return closure;
    if (closure == 1) {
      setAnswer(kAnswerWithFindings);
      result = 1;
    }
  }
  struct Corrected {
    unsigned char bit;
    int type;
  };
  for (const Corrected& step : {Corrected{kCheckCloseKnots, QORNurbsCloseKnots},
                                Corrected{kCheckEndTangents, QORNurbsBadEndTangent}}) {
    if (!(bits & step.bit))
      continue;
    // A failure of these corrected checks leaves the definition as it was: it is ignored.
    if (CheckNurbsDiagnostic(surfaceFlag, step.type, 1, container, curve, examinedSurface, element,
                             1, count) == 1) {
      setAnswer(kAnswerWithFindings);
      result = 1;
    }
  }
  // Both pointers are read again here because the corrections may have replaced the object behind
  // them.
  const HRESULT finalPass =
      CheckNurbsAllDiagnostics(surfaceFlag, bits, container, hasCurve ? *curve : nullptr,
                               examinedSurface ? *examinedSurface : nullptr, element, count);
  // A final pass that could not run does not change the result of the earlier steps.
  if (finalPass >= 0 && count > 0) {
    setAnswer(kAnswerWithFindings);
    result = 1;
  }
  return result;
}
