// The diagnostic dump of imported shells and volumes.
#include "QORPartShellSpy.h"

#include "QORFile.h"
#include "QORPartFaceSpy.h"

#include <new>

namespace {

using Spy = QORPartShellSpy;

// The one current record; the module runs on the host's one calling thread.
QORPartShellSpy* gCurrent = nullptr;

// A status of -1 gives the same line as kStatusKO. kStatusFalseOK has no case here, so a record
// whose final status is kStatusFalseOK gets no line from this function; only the "Statut Final"
// line of Text() then names it.
const char* FinalStatusLine(int status) {
  switch (status) {
  case -1:
  case Spy::kStatusKO:
    return "<SKO> Shell KO apres rattrap\n";
  case Spy::kStatusOK:
    return "Shell rattrapee\n";
  case Spy::kStatusDegenerate:
    return "<SDEG> Shell degenere apres rattrap\n";
  default:
    return "";
  }
}

// Unlike FinalStatusLine, this has a line for kStatusFalseOK, a state that SetTransferStatus can
// put in the global status. An unknown status adds nothing to the text.
const char* GlobalStatusLine(int status) {
  switch (status) {
  case -1:
  case Spy::kStatusKO:
    return "<SMKO> Shell KO au transfert M2Y7 (Body invalide au Check)\n";
  case Spy::kStatusOK:
    return "Shell OK au transfert M2Y7\n";
  case Spy::kStatusDegenerate:
    return "<SMDEG> Shell degenere au transfert M2Y7 (coque(s) incomplete(s))\n";
  case Spy::kStatusFalseOK:
    return "<SMFOK> ClosedShell declaree OK par M2Y7 mais non fermee\n";
  default:
    return "";
  }
}

} // namespace

QORPartShellSpy::~QORPartShellSpy() = default;

// The result is a string literal and never null, so Text() can build a std::string from it without
// a check; an unknown status gives an empty name.
const char* QORPartShellSpy::StatusName(int status) {
  switch (status) {
  case -1:
  case kStatusKO:
    return "KO (Body invalide au check)";
  case kStatusOK:
    return "OK";
  case kStatusDegenerate:
    return "Degenere";
  case kStatusFalseOK:
    return "Faux OK (Closed Shell OK M2Y7 mais non fermee)";
  default:
    return "";
  }
}

// Returns null when the record cannot be allocated, and then no record is current because the
// previous one is already deleted. A shellCount outside 1 to kMaxShells leaves the shell list
// empty, so the per-shell calls do nothing while the final status is still recorded.
QORPartShellSpy* QORPartShellSpy::MakeCurrent(unsigned int number, unsigned int kind,
                                              int shellCount) {
  // Records are reachable only as the current one: the one replaced would be lost otherwise.
  DeleteCurrent();
  QORPartShellSpy* record = new (std::nothrow) QORPartShellSpy;
  if (!record)
    return nullptr;
  record->_number = number;
  record->_kind = kind;
  // Running out of memory here still leaves a usable record. The flag is set only after the path
  // is copied, so a failed copy makes Dump() write nothing.
  try {
    if (const char* base = QORDXHRXGetBasePath()) {
      record->_basePath = base;
      record->_hasBasePath = true;
    }
    if (shellCount > 0 && shellCount <= kMaxShells)
      record->_shells.resize(static_cast<std::size_t>(shellCount));
  } catch (const std::bad_alloc&) {
    record->_shells.clear();
  }
  gCurrent = record;
  return record;
}

// Pointers obtained earlier from MakeCurrent, GetCurrent or GetShell dangle after this call.
void QORPartShellSpy::DeleteCurrent() {
  QORPartShellSpy* record = gCurrent;
  gCurrent = nullptr;
  delete record;
}

QORPartShellSpy* QORPartShellSpy::GetCurrent() { return gCurrent; }

// Null means that no shell is selected, which is also the case once NextShell has moved past the
// last one; the callers then drop their counts.
QORPartShellSpy::ShellCounts* QORPartShellSpy::Current() {
  if (_currentShell < 0 || _currentShell >= static_cast<int>(_shells.size()))
    return nullptr;
  return &_shells[static_cast<std::size_t>(_currentShell)];
}

const QORPartShellSpy::ShellCounts* QORPartShellSpy::GetShell(int index) const {
  if (index < 0 || index >= static_cast<int>(_shells.size()))
    return nullptr;
  return &_shells[static_cast<std::size_t>(index)];
}

void QORPartShellSpy::SetTransferStatus(int status) {
  ShellCounts* shell = gCurrent ? gCurrent->Current() : nullptr;
  if (!shell)
    return;
  shell->transferStatus = status;
  // The global status keeps the worst shell result, ranked kStatusOK, kStatusFalseOK,
  // kStatusDegenerate, kStatusKO. Starting from kStatusOK, shells reporting kStatusFalseOK,
  // kStatusDegenerate and kStatusOK leave it at kStatusDegenerate.
  int& global = gCurrent->_globalStatus;
  if (global == kStatusKO)
    return; // once KO, always KO
  if (status == kStatusKO)
    global = kStatusKO;
  else if (status == kStatusDegenerate && (global == kStatusOK || global == kStatusFalseOK))
    global = kStatusDegenerate;
  else if (status == kStatusFalseOK && global == kStatusOK)
    global = kStatusFalseOK;
}

// The counts add up over repeated calls for the same shell.
void QORPartShellSpy::AddFaceCounts(int ok, int ko, int thin, int invalid) {
  ShellCounts* shell = gCurrent ? gCurrent->Current() : nullptr;
  if (!shell)
    return;
  shell->okAfterRecovery += ok;
  shell->koAfterRecovery += ko;
  shell->thinFaces += thin;
  shell->invalidFaces += invalid;
}

void QORPartShellSpy::AddRejectedFaces(int count) {
  if (ShellCounts* shell = gCurrent ? gCurrent->Current() : nullptr)
    shell->rejectedFaces += count;
}

// This does not raise okAfterRecovery, although Text() prints the reoriented faces as part of that
// count; such faces must also be passed as ok to AddFaceCounts.
void QORPartShellSpy::AddReorientedFaces(int count) {
  if (ShellCounts* shell = gCurrent ? gCurrent->Current() : nullptr)
    shell->reorientedFaces += count;
}

// The final status belongs to the whole record, not to the selected shell, and the last call wins.
void QORPartShellSpy::SetFinalStatus(int status) {
  if (gCurrent)
    gCurrent->_finalStatus = status;
}

// The index stops one past the end: with two shells it goes 0, 1, 2 and stays at 2, where
// Current() gives null until ResetShell is called.
void QORPartShellSpy::NextShell() {
  if (gCurrent && gCurrent->_currentShell < static_cast<int>(gCurrent->_shells.size()))
    ++gCurrent->_currentShell;
}

void QORPartShellSpy::ResetShell() {
  if (gCurrent)
    gCurrent->_currentShell = 0;
}

std::string QORPartShellSpy::Text() const {
  std::string text;
  text += _kind == kKindVolume ? "Type de la SoV d'entree: Volume\n"
                               : "Type de la SoV d'entree: Coque\n";
  text += "\n";
  text += "*** Diagnostic ***\n";
  text += FinalStatusLine(_finalStatus);
  text += GlobalStatusLine(_globalStatus);
  text += "\n";
  text += std::string("Statut Final       : ") + StatusName(_finalStatus) + "\n";
  text += std::string("Statut M2Y7 Global : ") + StatusName(_globalStatus) + "\n";
  text += "\n\n";
  // Index 0 is the outer shell, so shells must be visited with the outer one first.
  for (std::size_t i = 0; i < _shells.size(); ++i) {
    const ShellCounts& shell = _shells[i];
    if (i == 0)
      text += "Coque externe (No 0)\n";
    else
      text += "Coque interne (No " + std::to_string(i) + ")\n";
    text += "--------------------\n";
    text += std::string("Statut transfert M2Y7   : ") + StatusName(shell.transferStatus) + "\n";
    text += "Faces Rejettees par M2Y7 = " + std::to_string(shell.rejectedFaces) + "\n";
    text += "Faces OK apres rattraps  = " + std::to_string(shell.okAfterRecovery) + "\n";
    text += " dont Faces re-orientees = " + std::to_string(shell.reorientedFaces) + "\n";
    text += "Faces KO apres rattraps  = " + std::to_string(shell.koAfterRecovery) + "\n";
    text += "Faces Fines              = " + std::to_string(shell.thinFaces) + "\n";
    text += "Faces Invalides          = " + std::to_string(shell.invalidFaces) + "\n";
    text += "\n\n";
  }
  return text;
}

void QORPartShellSpy::Dump(QORPartShellSpy* record) {
  if (!record || QORDXHRXGetDumpLevel() == 0 || !record->_hasBasePath)
    return;
  // A file is written only when something went wrong in the final or the global status.
  if (record->_finalStatus == kStatusOK && record->_globalStatus == kStatusOK)
    return;
  try {
    // The second test relies on the numeric order of the status constants, so renumbering them
    // changes the file names.
    const bool partlyGood =
        (record->_finalStatus == kStatusOK && record->_globalStatus != kStatusKO) ||
        record->_finalStatus >= kStatusDegenerate;
    const bool volume = record->_kind == kKindVolume;
    const char* type = volume ? (partlyGood ? "VD" : "VK") : (partlyGood ? "SD" : "SK");
    const char* ending = record->_finalStatus == kStatusOK ? "dgs" : "dgc";
    // For a volume numbered 12 with final status kStatusOK and global status kStatusDegenerate,
    // the name is the base path followed by "_12_VD.dgs".
    const std::string fileName = record->_basePath + "_" +
                                 std::to_string(static_cast<long>(record->_number)) + "_" + type +
                                 "." + ending;
    // The text is built before the file is opened, so running out of memory here leaves neither an
    // empty file nor an open handle.
    const std::string text = record->Text();
    std::FILE* file = QORFOpen(fileName.c_str(), "w");
    if (!file)
      return;
    QORFPuts(text.c_str(), file);
    QORFClose(file);
  } catch (const std::bad_alloc&) {
    // Failed allocations are skipped silently, as a file that cannot be opened is.
  }
}
