// The diagnostic dump of imported shells and volumes: the record of the element being imported,
// written as a French text file when it did not come through cleanly.
#pragma once

#include "PaxdrelExport.h"

#include <string>
#include <vector>

/// The record of the exchange shell or volume being imported: the status of each of its shells
/// at the M2 transfer, their face counts, the merged transfer status and the final status after
/// recovery. One record is current module-wide and reachable only as the current one: the static
/// operations act on it and do nothing when there is none; those that reach a shell check the
/// current shell against the shell count. It uses the dump level and base path of the face dump
/// (QORPartFaceSpy.h).
class PAXDREL_EXPORT QORPartShellSpy {
public:
  /// Element kinds.
  static constexpr unsigned int kKindShell = 1;
  static constexpr unsigned int kKindVolume = 2;
  /// Statuses (transfer, global, final).
  static constexpr int kStatusKO = 0;
  static constexpr int kStatusOK = 1;
  static constexpr int kStatusDegenerate = 2;
  static constexpr int kStatusFalseOK = 3;
  /// Largest shell count MakeCurrent accepts.
  static constexpr int kMaxShells = 100000;

  /// Counters of one shell.
  struct ShellCounts {
    int transferStatus = 0;
    int okAfterRecovery = 0;
    int koAfterRecovery = 0;
    int thinFaces = 0;
    int invalidFaces = 0;
    int rejectedFaces = 0;
    int reorientedFaces = 0;
  };

  virtual ~QORPartShellSpy();
  QORPartShellSpy(const QORPartShellSpy&) = delete;
  QORPartShellSpy& operator=(const QORPartShellSpy&) = delete;

  /// The name of a status in the file: -1 and 0 "KO (Body invalide au check)", 1 "OK",
  /// 2 "Degenere", 3 "Faux OK (...)"; the empty text for any other.
  static const char* StatusName(int status);

  /// Makes a new record on the dump base path for element number of kind (kKindVolume, else a
  /// shell) with shellCount shells, and makes it current; the record it replaces is deleted.
  /// A shell count below 0 or above kMaxShells, or arrays that cannot be allocated, give a record
  /// of no shell. Null (and no current record) when the record cannot be allocated.
  static QORPartShellSpy* MakeCurrent(unsigned int number, unsigned int kind, int shellCount);
  /// Deletes the current record and clears it.
  static void DeleteCurrent();
  /// The current record, or null.
  static QORPartShellSpy* GetCurrent();

  /// The current shell's transfer status, merged into the global status: 0 makes it 0 for good;
  /// 2 makes it 2 from 1 or 3; 3 makes it 3 from 1.
  static void SetTransferStatus(int status);
  /// Adds the four counts to the current shell.
  static void AddFaceCounts(int ok, int ko, int thin, int invalid);
  static void AddRejectedFaces(int count);
  static void AddReorientedFaces(int count);
  static void SetFinalStatus(int status);
  /// The next shell becomes current (never past the shell count); ResetShell goes back to 0.
  static void NextShell();
  static void ResetShell();

  /// Writes record as "<base>_<number>_<type>.<dgs|dgc>", replacing the file whole: type VD or
  /// SD when the element is at least partly good (final 1 with a global status other than 0, or
  /// final 2 or more), else VK or SK; "dgs" when the final status is 1. Nothing is written for a
  /// null record, at dump level 0, without base path, when final and global status are both 1,
  /// or when the file cannot be written.
  static void Dump(QORPartShellSpy* record);

  // --- Reading --------------------------------------------------------------------------------
  unsigned int GetNumber() const { return _number; }
  int GetShellCount() const { return static_cast<int>(_shells.size()); }
  int GetCurrentShell() const { return _currentShell; }
  int GetGlobalStatus() const { return _globalStatus; }
  int GetFinalStatus() const { return _finalStatus; }
  /// Shell index, or null outside the shell count.
  const ShellCounts* GetShell(int index) const;

private:
  QORPartShellSpy() = default;
  ShellCounts* Current();
  std::string Text() const;

  std::string _basePath;
  bool _hasBasePath = false;
  unsigned int _number = 0;
  unsigned int _kind = 0;
  std::vector<ShellCounts> _shells;
  int _finalStatus = 0;
  int _globalStatus = kStatusOK;
  int _currentShell = 0;
};
