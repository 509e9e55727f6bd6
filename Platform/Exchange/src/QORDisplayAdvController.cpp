// User interruption of an exchange.
#include "QORDisplayAdvController.h"

#include "QORExchangeCatalog.h"

#include <csignal>
#include <signal.h>

namespace {

// Tells a running exchange that the user wants to stop and records the comment keys it reports.
// IsInterrupted combines the flag of one controller with a process-wide flag that the SIGINT
// handler sets, so a signal interrupts whichever controller is asked. The current controller is an
// atomic pointer that is swapped here but not deleted.
std::atomic<QORDisplayAdvController*>& Installed() {
  static std::atomic<QORDisplayAdvController*> controller{nullptr};
  return controller;
}

// Written by the signal handler: only a lock-free atomic store happens there.
volatile std::sig_atomic_t gSignalReceived = 0;

struct SignalHook {
  std::mutex mutex;
  bool installed = false;
  // The action found at installation, put back by RemoveInterruptSignal.
  struct sigaction previous {};
};

SignalHook& Hook() {
  static SignalHook hook;
  return hook;
}

void OnInterruptSignal(int) { gSignalReceived = 1; }

} // namespace

QORDisplayAdvController::QORDisplayAdvController() = default;
QORDisplayAdvController::~QORDisplayAdvController() = default;

QORDisplayAdvController* QORDisplayAdvController::GetCurrentController() {
  return Installed().load();
}

QORDisplayAdvController*
QORDisplayAdvController::SetCurrentController(QORDisplayAdvController* controller) {
  // Hands back the replaced controller, so a caller can reinstall it afterwards.
  return Installed().exchange(controller);
}

bool QORDisplayAdvController::IsInterrupted() const {
  return _interrupted.load() || SignalReceived();
}

void QORDisplayAdvController::Reset() {
  _interrupted.store(false);
  // This flag is shared: resetting one controller also clears a pending signal for the others.
  gSignalReceived = 0;
}

void QORDisplayAdvController::SetCatalogComment(const char* key) {
  if (!key)
    return;
  std::lock_guard<std::mutex> lock(_mutex);
  _comments.emplace_back(key);
}

QORUnicodeString QORDisplayAdvController::GetCatalogComment() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _comments.empty() ? QORUnicodeString() : _comments.back();
}

std::vector<QORUnicodeString> QORDisplayAdvController::GetCatalogComments() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _comments;
}

QORUnicodeString QORDisplayAdvController::GetCatalogCommentText() const {
  // Works on a copy of the newest key, so _mutex is already free when the catalogue is read.
  QORUnicodeString key = GetCatalogComment();
  if (key.IsNull())
    return key;
  return QORExchangeCatalog::Render(kCommentCatalog, key.ConvertToChar(),
                                    std::vector<QORUnicodeString>());
}

bool QORDisplayAdvController::InstallInterruptSignal() {
  SignalHook& hook = Hook();
  std::lock_guard<std::mutex> lock(hook.mutex);
  // A second installation would save OnInterruptSignal itself as the previous action and lose the
  // one to restore.
  if (hook.installed)
    return true;
  struct sigaction action {};
  action.sa_handler = &OnInterruptSignal;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted go on after the signal instead of failing with EINTR, so
  // the exchange notices it by asking IsInterrupted.
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGINT, &action, &hook.previous) != 0)
    return false;
  hook.installed = true;
  return true;
}

void QORDisplayAdvController::RemoveInterruptSignal() {
  SignalHook& hook = Hook();
  std::lock_guard<std::mutex> lock(hook.mutex);
  if (!hook.installed)
    return;
  // A signal already received stays recorded until Reset.
  sigaction(SIGINT, &hook.previous, nullptr);
  hook.installed = false;
}

bool QORDisplayAdvController::SignalReceived() { return gSignalReceived != 0; }
