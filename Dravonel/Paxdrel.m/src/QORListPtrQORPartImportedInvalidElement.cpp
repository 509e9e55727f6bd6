// List of non-owned pointers to ambiguity records of imported elements.
#include "QORListPtrQORPartImportedInvalidElement.h"

// Gives the typed pointer list base a named class for ambiguity records. Construction and
// assignment go straight to the base, which does the storing, and no code here deletes a record,
// so their lifetime is settled elsewhere.
QORListPtrQORPartImportedInvalidElement::QORListPtrQORPartImportedInvalidElement(int initialSize)
    : QORPartTypedPtrList<QORPartImportedInvalidElement>(initialSize) {}
QORListPtrQORPartImportedInvalidElement::QORListPtrQORPartImportedInvalidElement(
    const QORListPtrQORPartImportedInvalidElement& other) = default;
QORListPtrQORPartImportedInvalidElement& QORListPtrQORPartImportedInvalidElement::operator=(
    const QORListPtrQORPartImportedInvalidElement& other) {
  QORPartTypedPtrList<QORPartImportedInvalidElement>::operator=(other);
  return *this;
}
QORListPtrQORPartImportedInvalidElement::~QORListPtrQORPartImportedInvalidElement() = default;
