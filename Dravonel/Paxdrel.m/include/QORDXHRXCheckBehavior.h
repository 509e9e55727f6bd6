// The module's behaviour for the geometric modeler's checker: keeps every error and reports the
// self-intersecting faces that the cleaner rule 50 finds.
#pragma once

#include "PaxdrelExport.h"
#include "QORHRXCheckBehavior.h"

/// Made by the document engine with a checker definition (standard or geometric), which may add
/// the cleaner rule 50 to it. Not an object-modeler object: it is made with new and deleted by
/// its owner.
class PAXDREL_EXPORT QORDXHRXCheckBehavior : public QORHRXCheckBehavior {
public:
  explicit QORDXHRXCheckBehavior(QorHRXCheckDefinition definition);
  ~QORDXHRXCheckBehavior() override;

  /// Never cancels an error: answers false for every error. For an error of the cleaner rule 50,
  /// sends "QORPartExportedBody.Error.SelfIntersectingFace" of catalogue "QORExportFromBrastin"
  /// (no parameter) when the message sink exists and its level is 1 or more. The category and
  /// the object are not used.
  unsigned char CancelError(QORHRXCheck::Category category,
                            const QORIHRXObject* object) const override;
};
