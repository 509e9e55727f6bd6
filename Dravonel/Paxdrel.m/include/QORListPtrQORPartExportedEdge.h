// List of non-owned pointers to exported edges.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartTypedPtrList.h"

class QORPartExportedEdge;

class PAXDREL_EXPORT QORListPtrQORPartExportedEdge
    : public QORPartTypedPtrList<QORPartExportedEdge> {
public:
  /// Empty list with room for initialSize pointers.
  explicit QORListPtrQORPartExportedEdge(int initialSize = 0);
  QORListPtrQORPartExportedEdge(const QORListPtrQORPartExportedEdge& other);
  QORListPtrQORPartExportedEdge& operator=(const QORListPtrQORPartExportedEdge& other);
  ~QORListPtrQORPartExportedEdge() override;
};
