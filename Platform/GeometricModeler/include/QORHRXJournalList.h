// The journal of topological operators: which cells of the input bodies became which cells of
// the results.
#pragma once

#include "QORCell.h"
#include "QORVar.h"

#include <memory>

class QORSoftwareConfiguration;
struct QORJournalKernel;

/// A reference-counted record of origins and images, filled by the operators that make a new
/// body from an old one (from the kernel's modification history) and read by the caller. Each
/// record links an origin cell to an image cell: the same sub-shape carried over, a modified one,
/// or one generated from it (a face swept from an edge). The journal holds a reference on every
/// cell it lists, so its answers stay valid while it lives (detached cells if their body went).
///
/// When several operations were recorded in a row, FindFirsts and FindLasts follow the chain to
/// its ends: the cells that have no origin (no image) in the journal.
class QORHRXJournalList : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORHRXJournalList)
public:
  /// An empty journal; the configuration and the reserved argument are accepted for
  /// compatibility and not kept.
  explicit QORHRXJournalList(QORSoftwareConfiguration* configuration = nullptr,
                             void* reserved = nullptr);
  ~QORHRXJournalList() override;
  QORHRXJournalList(const QORHRXJournalList&) = delete;
  QORHRXJournalList& operator=(const QORHRXJournalList&) = delete;

  /// Replaces the content of origins with the first origins of cell: carried-over and modified
  /// origins first, then the cells it was generated from, each once. Returns their number; 0 for
  /// null or a cell the journal does not list as an image. The request is accepted for
  /// compatibility (0).
  int FindFirsts(const QORCell* cell, QORListPtrQORCell& origins, int request = 0) const;
  /// The first of FindFirsts' origins (not referenced, held by the journal), or null.
  QORCell* FindFirsts(const QORCell* cell) const;
  /// Replaces the content of images with the last images of cell, as FindFirsts in the other
  /// direction (modified images first, then generated ones). Returns their number; 0 for null, a
  /// removed cell or one the journal does not list as an origin.
  int FindLasts(const QORCell* cell, QORListPtrQORCell& images, int request = 0) const;
  /// Number of origin-image records.
  int GetNumberOfRecords() const;
  /// Forgets every record (and releases the cells).
  void Clear();

private:
  friend QORJournalKernel* QORKernelOf(const QORHRXJournalList* journal);
  std::unique_ptr<QORJournalKernel> _kernel;
};

using QORHRXJournalList_var = QOR_var<QORHRXJournalList>;
