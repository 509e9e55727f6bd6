// The behaviour an application gives the modeler's checker.
#include "QORHRXCheckBehavior.h"

#include <algorithm>

namespace {
// Lets an application decide, error by error, whether what the checker finds stands. Report stores
// the message and rule, asks the virtual CancelError, then clears the record, so
// GetCurrentErrorMsg is useful only from inside CancelError. One behaviour can be installed for
// the whole process; the pointer is shared and not owned.
QORHRXCheckBehavior* gInstalled = nullptr;
} // namespace

QORHRXCheckBehavior::QORHRXCheckBehavior(QorHRXCheckDefinition definition)
    : _definition(definition) {}

QORHRXCheckBehavior::~QORHRXCheckBehavior() {
  // A destroyed behaviour uninstalls itself, so GetInstalled does not return a dangling pointer;
  // another installed behaviour is left in place.
  if (gInstalled == this)
    gInstalled = nullptr;
}

// Zero keeps the error and any other value cancels it; by default every error stays.
unsigned char QORHRXCheckBehavior::CancelError(QORHRXCheck::Category, const QORIHRXObject*) const {
  return 0;
}

void QORHRXCheckBehavior::GetCurrentErrorMsg(QORUnicodeString& message, int& ruleId) const {
  message = _currentMessage;
  ruleId = _currentRule;
}

void QORHRXCheckBehavior::AddHRXCleanerRule(int ruleId) {
  // Adding a rule twice keeps one entry.
  if (!HasCleanerRule(ruleId))
    _cleanerRules.push_back(ruleId);
}

bool QORHRXCheckBehavior::HasCleanerRule(int ruleId) const {
  return std::find(_cleanerRules.begin(), _cleanerRules.end(), ruleId) != _cleanerRules.end();
}

bool QORHRXCheckBehavior::Report(int ruleId, const QORUnicodeString& message,
                                 QORHRXCheck::Category category,
                                 const QORIHRXObject* object) const {
  _currentMessage = message;
  _currentRule = ruleId;
  // The record is cleared even when CancelError throws.
  struct Clear {
    const QORHRXCheckBehavior* self;
    ~Clear() {
      self->_currentMessage = QORUnicodeString();
      self->_currentRule = 0;
    }
  } clear{this};
  return CancelError(category, object) == 0;
}

void QORHRXCheckBehavior::Install(QORHRXCheckBehavior* behavior) { gInstalled = behavior; }

QORHRXCheckBehavior* QORHRXCheckBehavior::GetInstalled() { return gInstalled; }
