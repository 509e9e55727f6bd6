// The ledger of an import.
#include "QORHostLedger.h"

#include "QORExchangeResultTable.h"
#include "QORHostTranslation.h"

#include <iomanip>
#include <ostream>

namespace {
// Columns of the table, in print order.
constexpr QORHostOutcome kColumns[] = {
    QORHostOutcome::Created,    QORHostOutcome::ThroughMembers, QORHostOutcome::Failed,
    QORHostOutcome::NoImporter, QORHostOutcome::NotDone,        QORHostOutcome::PartOf,
    QORHostOutcome::Skipped,    QORHostOutcome::Unsupported,    QORHostOutcome::Invalid};
// Reasons printed per kind: enough to find the entities in the file, not a flood.
constexpr int kReasonsPerKind = 3;
// The two leading spaces count towards this width, so a kind of up to 31 characters still leaves a
// gap. setw never cuts, so a longer one pushes its row to the right.
constexpr int kKindWidth = 34;
// Must exceed the longest text of OutcomeName: "through members" has 15 characters, which leaves
// one space between headings.
constexpr int kColumnWidth = 16;
} // namespace

int QORHostLedgerLine::Count(QORHostOutcome outcome) const {
  auto found = outcomes.find(outcome);
  return found == outcomes.end() ? 0 : found->second;
}

// One pass over the records builds the lines in the order their kinds first appear. The index
// holds positions rather than pointers, so it stays usable while _lines grows.
QORHostLedger::QORHostLedger(const QORHostTranslation& translation) {
  std::map<std::string, std::size_t> index;
  std::map<std::string, int> reasonsShown;
  for (const QORHostRecord& record : translation.Records()) {
    auto found = index.find(record.entity.type);
    if (found == index.end()) {
      // The size is read before the push, so it is the position the new line is about to take.
      found = index.emplace(record.entity.type, _lines.size()).first;
      _lines.push_back(QORHostLedgerLine());
      _lines.back().kind = record.entity.type;
    }
    QORHostLedgerLine& line = _lines[found->second];
    ++line.given;
    ++line.outcomes[record.outcome];
    ++_totals[record.outcome];
    ++_recorded;
    if (record.outcome == QORHostOutcome::Failed)
      ++line.failures[record.status];
    // The counter stands last in the condition, so only Invalid and Unsupported records use up the
    // quota, which they share: of two invalid and then two unsupported entities of one kind, the
    // last gets no reason.
    if ((record.outcome == QORHostOutcome::Invalid ||
         record.outcome == QORHostOutcome::Unsupported) &&
        reasonsShown[record.entity.type]++ < kReasonsPerKind)
      _reasons.push_back(record.entity.reference + " " + record.entity.type + ": " +
                         OutcomeName(record.outcome) +
                         (record.reason.empty() ? std::string() : ", " + record.reason));
  }
  // Entities without a record: 120 in the file and 90 recorded give 30. A count that was not set,
  // or is below the records, gives 0 instead of a negative number.
  _parameters = translation.EntityCount() > _recorded ? translation.EntityCount() - _recorded : 0;
}

// Null when no record had this kind. The pointer refers into _lines, so it must not outlive the
// ledger.
const QORHostLedgerLine* QORHostLedger::Line(const std::string& kind) const {
  for (const QORHostLedgerLine& line : _lines)
    if (line.kind == kind)
      return &line;
  return nullptr;
}

int QORHostLedger::Count(QORHostOutcome outcome) const {
  auto found = _totals.find(outcome);
  return found == _totals.end() ? 0 : found->second;
}

// An element still Handed counts against completeness because its import was never settled.
// PartOf, Skipped and ThroughMembers do not, and a ledger without records is complete.
bool QORHostLedger::Complete() const {
  return Count(QORHostOutcome::Failed) == 0 && Count(QORHostOutcome::NoImporter) == 0 &&
         Count(QORHostOutcome::NotDone) == 0 && Count(QORHostOutcome::Handed) == 0 &&
         Count(QORHostOutcome::Invalid) == 0 && Count(QORHostOutcome::Unsupported) == 0;
}

std::string QORHostLedger::StatusName(int status) {
  switch (status) {
  case QORExchangeStatusDegenerate:
    return "degenerate";
  case QORExchangeStatusNotSupported:
  case QORExchangeStatusNotSupported2:
    return "not supported";
  case QORExchangeStatusOutOfModel:
    return "outside the model size";
  case QORExchangeStatusInvalid:
    return "invalid data";
  default:
    return "status " + std::to_string(status);
  }
}

// Without a default case, compilers can warn when a new outcome lacks its text.
const char* QORHostLedger::OutcomeName(QORHostOutcome outcome) {
  switch (outcome) {
  case QORHostOutcome::PartOf:
    return "part of";
  case QORHostOutcome::Skipped:
    return "skipped";
  case QORHostOutcome::Unsupported:
    return "unsupported";
  case QORHostOutcome::Invalid:
    return "invalid";
  case QORHostOutcome::Handed:
    return "handed";
  case QORHostOutcome::Created:
    return "created";
  case QORHostOutcome::Failed:
    return "failed";
  case QORHostOutcome::NoImporter:
    return "no importer";
  case QORHostOutcome::NotDone:
    return "not done";
  case QORHostOutcome::ThroughMembers:
    return "through members";
  }
  return "?";
}

void QORHostLedger::Print(std::ostream& out) const {
  out << std::left << std::setw(kKindWidth) << "  kind" << std::right << std::setw(kColumnWidth)
      << "given";
  for (QORHostOutcome column : kColumns)
    out << std::setw(kColumnWidth) << OutcomeName(column);
  out << '\n';
  int given = 0;
  for (const QORHostLedgerLine& line : _lines) {
    // Indent and kind are joined first because setw applies only to the next item written.
    out << std::left << std::setw(kKindWidth) << ("  " + line.kind) << std::right
        << std::setw(kColumnWidth) << line.given;
    // The columns add up to the given count only when no record is still Handed, which has no
    // column.
    for (QORHostOutcome column : kColumns)
      out << std::setw(kColumnWidth) << line.Count(column);
    out << '\n';
    given += line.given;
  }
  out << std::left << std::setw(kKindWidth) << "  all kinds" << std::right
      << std::setw(kColumnWidth) << given;
  for (QORHostOutcome column : kColumns)
    out << std::setw(kColumnWidth) << Count(column);
  out << '\n';
  if (_parameters > 0)
    out << "  and " << _parameters
        << " entities that are parameters of others (points, directions, placements, contexts)\n";
  // Declared outside both loops so that the heading appears once, before the first failure of
  // whichever kind has one.
  bool header = false;
  for (const QORHostLedgerLine& line : _lines)
    for (const auto& [status, count] : line.failures) {
      if (!header)
        out << "Failures by status:\n";
      header = true;
      out << "  " << line.kind << ": " << count << ' ' << StatusName(status) << '\n';
    }
  if (!_reasons.empty())
    out << "Entities not mapped (first " << kReasonsPerKind << " of each kind):\n";
  for (const std::string& reason : _reasons)
    out << "  " << reason << '\n';
}
