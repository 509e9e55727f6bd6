// List of non-owned pointers to working surfaces of a surface importer.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartTypedPtrList.h"

class QORPartImportedWorkingSurface;

class PAXDREL_EXPORT QORListPtrQORPartImportedWorkingSurface
    : public QORPartTypedPtrList<QORPartImportedWorkingSurface> {
public:
  /// Empty list with room for initialSize pointers.
  explicit QORListPtrQORPartImportedWorkingSurface(int initialSize = 0);
  QORListPtrQORPartImportedWorkingSurface(const QORListPtrQORPartImportedWorkingSurface& other);
  QORListPtrQORPartImportedWorkingSurface&
  operator=(const QORListPtrQORPartImportedWorkingSurface& other);
  ~QORListPtrQORPartImportedWorkingSurface() override;
};
