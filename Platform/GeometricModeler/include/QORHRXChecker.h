// The modeler's checker: finds the errors of a body's topology and geometry and reports each to
// the installed behaviour.
#pragma once

#include "QORHRXCheckBehavior.h"

class QORBody;
class QORIHRXObject;

/// What one check met: every error found, and how many of them the behaviour cancelled (the
/// errors that stay are the difference).
struct QORHRXCheckCounts {
  int found = 0;
  int cancelled = 0;
};

class QORHRXChecker {
public:
  /// Checks body with the kernel's checker (and, when the behaviour has the cleaner rule 50,
  /// for faces whose boundary crosses itself). Each error found is reported to behavior (the
  /// installed one when null; with none installed every error stays) with its rule, a message,
  /// its category and the modeler cell it was found on (the body for errors of the whole body).
  /// Returns the number of errors that stay; 0 for a valid body; -1 for a null body.
  static int Check(QORBody* body, const QORHRXCheckBehavior* behavior = nullptr);
  /// The same, also giving the number of errors found and the number the behaviour cancelled
  /// (both 0 for a null or valid body).
  static int Check(QORBody* body, const QORHRXCheckBehavior* behavior, QORHRXCheckCounts& counts);

  /// Reports one error of the given rule as the checker would (test entry for behaviours).
  /// Returns whether the error stays; true without a behaviour.
  static bool ReportError(const QORHRXCheckBehavior* behavior, int ruleId,
                          const QORUnicodeString& message, QORHRXCheck::Category category,
                          const QORIHRXObject* object);
};
