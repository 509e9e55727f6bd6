// List of non-owned pointers to exported edges.
#include "QORListPtrQORPartExportedEdge.h"

// Leaves storage, copying and assignment to the typed pointer list base. Assignment returns this
// class's own type, so a chained assignment keeps it, and nothing here deletes an edge.
QORListPtrQORPartExportedEdge::QORListPtrQORPartExportedEdge(int initialSize)
    : QORPartTypedPtrList<QORPartExportedEdge>(initialSize) {}
QORListPtrQORPartExportedEdge::QORListPtrQORPartExportedEdge(
    const QORListPtrQORPartExportedEdge& other) = default;
QORListPtrQORPartExportedEdge&
QORListPtrQORPartExportedEdge::operator=(const QORListPtrQORPartExportedEdge& other) {
  QORPartTypedPtrList<QORPartExportedEdge>::operator=(other);
  return *this;
}
QORListPtrQORPartExportedEdge::~QORListPtrQORPartExportedEdge() = default;
