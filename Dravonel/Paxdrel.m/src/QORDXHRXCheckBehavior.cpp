// The module's behaviour for the geometric modeler's checker.
#include "QORDXHRXCheckBehavior.h"

#include "QORExchangeErr.h"
#include "QORListVal.h"
#include "QORPartNames.h"
#include "QORUnicodeString.h"

namespace {
const char* const kSelfIntersectingFaceKey = "QORPartExportedBody.Error.SelfIntersectingFace";
} // namespace

QORDXHRXCheckBehavior::QORDXHRXCheckBehavior(QorHRXCheckDefinition definition)
    : QORHRXCheckBehavior(definition) {}

QORDXHRXCheckBehavior::~QORDXHRXCheckBehavior() = default;

// Fetches the checker's current error and looks at its rule number; the message text is not used.
// A self-intersecting face is posted as an information message if a sink exists and its level
// reaches kInfo. Both paths answer 0, so posting the message has no influence on what the checker
// receives.
unsigned char QORDXHRXCheckBehavior::CancelError(QORHRXCheck::Category,
                                                 const QORIHRXObject*) const {
  QORUnicodeString message;
  int ruleId = 0;
  GetCurrentErrorMsg(message, ruleId);
  if (ruleId != QORHRXCheck::RuleSelfIntersectingFace)
    return 0;
  QORExchangeErr* sink = GetExchangeErr();
  if (sink && sink->GetCurLevel() >= QORPartMessageLevel::kInfo)
    sink->PutMsgPars(QORListValQORUnicodeString(), kSelfIntersectingFaceKey,
                     QORPartCatalog::kExport);
  return 0;
}
