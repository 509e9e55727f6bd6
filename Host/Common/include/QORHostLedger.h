// The ledger of an import: per entity kind, how many entities the file gave and what became of
// them.
#pragma once

#include "QORHostOutcome.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class QORHostTranslation;

/// One kind's line of the ledger.
struct QORHostLedgerLine {
  std::string kind;
  int given = 0;
  std::map<QORHostOutcome, int> outcomes;
  /// Failed entities by the failure status their importer recorded.
  std::map<int, int> failures;
  int Count(QORHostOutcome outcome) const;
};

/// Counts a translation's records by kind (in the order kinds first appear) and outcome.
class QORHostLedger {
public:
  explicit QORHostLedger(const QORHostTranslation& translation);

  const std::vector<QORHostLedgerLine>& Lines() const { return _lines; }
  /// The line of kind, null when the file gave none.
  const QORHostLedgerLine* Line(const std::string& kind) const;
  /// Entities with outcome over every kind.
  int Count(QORHostOutcome outcome) const;
  /// Entities with a record.
  int Recorded() const { return _recorded; }
  /// Entities of the file that are only parameters of others (points, placements, contexts).
  int Parameters() const { return _parameters; }
  /// True when every handed element was created and no entity is invalid or unsupported (the
  /// outcome that makes the command answer 0).
  bool Complete() const;

  /// The people's name of a failure status ("degenerate", "not supported", ...).
  static std::string StatusName(int status);
  static const char* OutcomeName(QORHostOutcome outcome);
  /// Writes the table: a header, one line per kind, the failures by status, and the invalid and
  /// unsupported entities (the first few of each kind with their reasons).
  void Print(std::ostream& out) const;

private:
  std::vector<QORHostLedgerLine> _lines;
  std::map<QORHostOutcome, int> _totals;
  int _recorded = 0;
  int _parameters = 0;
  std::vector<std::string> _reasons;
};
