// User interruption of an exchange: the controller the host sets when the user stops the run,
// and the comment of the step being run.
#pragma once

#include "QORUnicodeString.h"

#include <atomic>
#include <mutex>
#include <vector>

/// The controller is the host's: it installs one with SetCurrentController, and callers check
/// for an interruption only while GetCurrentController gives one.
///
/// An interruption comes from Interrupt (the host's stop button) or from SIGINT once the host
/// has called InstallInterruptSignal: the signal handler only sets a process-wide flag
/// (async-signal-safe), which every controller reports until Reset.
class QORDisplayAdvController {
public:
  QORDisplayAdvController();
  virtual ~QORDisplayAdvController();
  QORDisplayAdvController(const QORDisplayAdvController&) = delete;
  QORDisplayAdvController& operator=(const QORDisplayAdvController&) = delete;

  /// The installed controller, or null.
  static QORDisplayAdvController* GetCurrentController();
  /// Installs controller (null removes it); returns the one replaced. It stays its owner's.
  static QORDisplayAdvController* SetCurrentController(QORDisplayAdvController* controller);

  /// True after Interrupt, or after SIGINT with the signal hook installed, until Reset.
  virtual bool IsInterrupted() const;
  /// Marks the run as interrupted by the user.
  void Interrupt() { _interrupted.store(true); }
  /// Clears this controller's interruption and the signal flag.
  void Reset();

  /// The catalogue key of the step being run (e.g. "QORDisplayAdvController.CheckingBody");
  /// a null key is ignored.
  void SetCatalogComment(const char* key);
  /// The last comment set (empty before any), and every comment set in order.
  QORUnicodeString GetCatalogComment() const;
  std::vector<QORUnicodeString> GetCatalogComments() const;
  /// The last comment as text for people, from the catalogue kCommentCatalog (the key itself
  /// when the catalogue has no text for it).
  QORUnicodeString GetCatalogCommentText() const;
  /// Catalogue of the comment keys.
  static constexpr const char* kCommentCatalog = "QORIgesImport";

  /// Installs the SIGINT handler (the handler it replaces is kept and put back by
  /// RemoveInterruptSignal); true on success or when already installed.
  static bool InstallInterruptSignal();
  /// Puts back the SIGINT handler that was there before InstallInterruptSignal.
  static void RemoveInterruptSignal();
  /// Whether SIGINT arrived since the hook was installed or the flag was last cleared.
  static bool SignalReceived();

private:
  std::atomic<bool> _interrupted{false};
  mutable std::mutex _mutex;
  std::vector<QORUnicodeString> _comments;
};
