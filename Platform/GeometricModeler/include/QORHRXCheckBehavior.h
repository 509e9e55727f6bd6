// The checker of the modeler and the behaviour an application gives it: which errors it cancels.
#pragma once

#include "QORUnicodeString.h"

#include <vector>

class QORIHRXObject;

/// How thoroughly the checker works: 1 the standard checks, 3 the standard and the geometric
/// ones (curve and surface validity of every cell).
enum QorHRXCheckDefinition { QORHRXCheckStandard = 1, QORHRXCheckGeometric = 3 };

namespace QORHRXCheck {
/// What kind of cell an error was found on.
enum Category {
  CategoryBody = 0,
  CategoryShell = 1,
  CategoryFace = 2,
  CategoryWire = 3,
  CategoryEdge = 4,
  CategoryVertex = 5
};

/// Rule identifiers of the errors the checker reports. Rule 50 is a cleaner rule: it is checked
/// only when the behaviour adds it (AddHRXCleanerRule).
enum Rule {
  RuleInvalidGeometry = 1,      ///< a curve or surface is missing or invalid
  RuleOpenWire = 2,             ///< a wire of a face is not closed
  RuleDisconnectedEdges = 3,    ///< edges of a wire do not meet
  RuleBadOrientation = 4,       ///< cells oriented against their neighbours
  RuleFreeEdge = 5,             ///< an edge of a closed shell used by one face only
  RuleVertexTolerance = 6,      ///< a vertex lies off its edges beyond its tolerance
  RuleEdgeOffFace = 7,          ///< an edge's curve and its p-curve disagree
  RuleOther = 9,                ///< any other error of the kernel's checker
  RuleSelfIntersectingFace = 50 ///< the boundary of a face crosses itself
};
} // namespace QORHRXCheck

/// Base of checker behaviours. The checker calls CancelError for each error it finds, with the
/// error's message and rule available from GetCurrentErrorMsg during the call; an error for which
/// CancelError answers non-zero is dropped.
class QORHRXCheckBehavior {
public:
  explicit QORHRXCheckBehavior(QorHRXCheckDefinition definition = QORHRXCheckStandard);
  virtual ~QORHRXCheckBehavior();
  QORHRXCheckBehavior(const QORHRXCheckBehavior&) = delete;
  QORHRXCheckBehavior& operator=(const QORHRXCheckBehavior&) = delete;

  /// Whether the error being reported is to be dropped. The default keeps every error.
  virtual unsigned char CancelError(QORHRXCheck::Category category,
                                    const QORIHRXObject* object) const;

  /// The message and rule of the error being reported (empty and 0 outside a report).
  void GetCurrentErrorMsg(QORUnicodeString& message, int& ruleId) const;
  /// Switches a cleaner rule on (50 is the only one); adding it twice changes nothing.
  void AddHRXCleanerRule(int ruleId);
  bool HasCleanerRule(int ruleId) const;
  QorHRXCheckDefinition GetDefinition() const { return _definition; }

  /// Called by the checker: records the current error, asks CancelError, clears the record.
  /// Returns whether the error stays.
  bool Report(int ruleId, const QORUnicodeString& message, QORHRXCheck::Category category,
              const QORIHRXObject* object) const;

  /// The behaviour the modeler's checker uses (none by default). The caller keeps ownership and
  /// uninstalls (null) before deleting it; deleting an installed behaviour uninstalls it.
  static void Install(QORHRXCheckBehavior* behavior);
  static QORHRXCheckBehavior* GetInstalled();

private:
  QorHRXCheckDefinition _definition;
  std::vector<int> _cleanerRules;
  mutable QORUnicodeString _currentMessage;
  mutable int _currentRule = 0;
};
