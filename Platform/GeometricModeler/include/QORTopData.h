// The topological data of one operator run: its software configuration and optional journal.
#pragma once

#include "QORHRXJournalList.h"
#include "QORSoftwareConfiguration.h"

/// A small reference-counted object (one creation reference, released by the caller after the
/// operator) given to topological operators and mass properties. It holds a reference on its
/// configuration and on its journal; an operator that makes a body from another records the
/// history into the journal when there is one.
class QORTopData : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTopData)
public:
  /// Data on configuration (null gives a new configuration at the current level) and journal
  /// (may be null: nothing is recorded).
  explicit QORTopData(QORSoftwareConfiguration* configuration = nullptr,
                      QORHRXJournalList* journal = nullptr);
  ~QORTopData() override;

  /// The configuration (held by the data, not referenced); null only when it could not be made.
  QORSoftwareConfiguration* GetSoftwareConfiguration() const { return _configuration.Ptr(); }
  /// The journal (held by the data, not referenced), or null.
  QORHRXJournalList* GetJournal() const { return _journal.Ptr(); }
  /// Replaces the journal (may be null).
  void SetJournal(QORHRXJournalList* journal) { _journal = journal; }

private:
  QORSoftwareConfiguration_var _configuration;
  QORHRXJournalList_var _journal;
};

using QORTopData_var = QOR_var<QORTopData>;
