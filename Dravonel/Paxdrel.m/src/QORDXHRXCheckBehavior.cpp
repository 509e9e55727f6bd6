// The module's behaviour for the geometric modeler's checker.
#include "QORDXHRXCheckBehavior.h"

#include "QORExchangeErr.h"
#include "QORListVal.h"
#include "QORUnicodeString.h"

namespace {
const char* const kSelfIntersectingFaceKey = "QORPartExportedBody.Error.SelfIntersectingFace";
const char* const kExportCatalog = "QORExportFromBrastin";
// Errors are sent from this message level up.
constexpr int kErrorMessageLevel = 1;
} // namespace

QORDXHRXCheckBehavior::QORDXHRXCheckBehavior(QorHRXCheckDefinition definition)
    : QORHRXCheckBehavior(definition) {}

QORDXHRXCheckBehavior::~QORDXHRXCheckBehavior() = default;

unsigned char QORDXHRXCheckBehavior::CancelError(QORHRXCheck::Category,
                                                 const QORIHRXObject*) const {
  QORUnicodeString message;
  int ruleId = 0;
  GetCurrentErrorMsg(message, ruleId);
  if (ruleId != QORHRXCheck::RuleSelfIntersectingFace)
    return 0;
  QORExchangeErr* sink = GetExchangeErr();
  if (sink && sink->GetCurLevel() >= kErrorMessageLevel)
    sink->PutMsgPars(QORListValQORUnicodeString(), kSelfIntersectingFaceKey, kExportCatalog);
  return 0;
}
