// List of non-owned pointers to working surfaces of a surface importer.
#include "QORListPtrQORPartImportedWorkingSurface.h"

// Wraps the typed pointer list base for working surfaces, adding no behaviour of its own. The
// initial size goes to the base unchanged, assignment returns the derived type, and the destructor
// has no code that deletes a surface.
QORListPtrQORPartImportedWorkingSurface::QORListPtrQORPartImportedWorkingSurface(int initialSize)
    : QORPartTypedPtrList<QORPartImportedWorkingSurface>(initialSize) {}
QORListPtrQORPartImportedWorkingSurface::QORListPtrQORPartImportedWorkingSurface(
    const QORListPtrQORPartImportedWorkingSurface& other) = default;
QORListPtrQORPartImportedWorkingSurface& QORListPtrQORPartImportedWorkingSurface::operator=(
    const QORListPtrQORPartImportedWorkingSurface& other) {
  QORPartTypedPtrList<QORPartImportedWorkingSurface>::operator=(other);
  return *this;
}
QORListPtrQORPartImportedWorkingSurface::~QORListPtrQORPartImportedWorkingSurface() = default;
