// Name of the error class that the creation roads absorb.
#include "QORPartError_UnusedEntity.h"

#include "QORResourceError.h"

QORMetaClass* QORPartError_UnusedEntity::MetaObject() {
  static QORMetaClass* meta = fct_RetrieveMetaObject(
      "QORPartError_UnusedEntity", QORClassPlain, QORResourceError::MetaObject(), QORNullLateType,
      "Dravonel", sizeof(QORResourceError));
  return meta;
}

const char* QORPartError_UnusedEntity::ClassName() { return MetaObject()->GetClassName(); }
