// List of non-owned pointers to ambiguity records of imported elements.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartTypedPtrList.h"

class QORPartImportedInvalidElement;

class PAXDREL_EXPORT QORListPtrQORPartImportedInvalidElement
    : public QORPartTypedPtrList<QORPartImportedInvalidElement> {
public:
  /// Empty list with room for initialSize pointers.
  explicit QORListPtrQORPartImportedInvalidElement(int initialSize = 0);
  QORListPtrQORPartImportedInvalidElement(const QORListPtrQORPartImportedInvalidElement& other);
  QORListPtrQORPartImportedInvalidElement&
  operator=(const QORListPtrQORPartImportedInvalidElement& other);
  ~QORListPtrQORPartImportedInvalidElement() override;
};
