// Test helper: runs a check of file rights as a user the rights apply to, also when the suite
// runs as the super-user (who may write anywhere a file system allows).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

/// Whether QORRunUnprivileged ran its check.
enum class QORUnprivilegedRun { Ran, NotPossible };

/// Runs check where file rights apply: directly for an ordinary user; for the super-user, in a
/// forked child that first becomes the user "nobody" (uid and gid 65534 when the system has no
/// such entry). The child's failed checks are printed as usual and fail the test. NotPossible,
/// with nothing checked, when the child cannot give up the rights (a sandbox that forbids it):
/// the caller then skips plainly. check makes its own files, since it may run as another user.
template <class Check>
QORUnprivilegedRun QORRunUnprivileged(Check check) {
  if (::geteuid() != 0) {
    check();
    return QORUnprivilegedRun::Ran;
  }
  constexpr int kCannotDrop = 77;
  uid_t uid = 65534;
  gid_t gid = 65534;
  if (const passwd* user = ::getpwnam("nobody")) {
    uid = user->pw_uid;
    gid = user->pw_gid;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0)
    return QORUnprivilegedRun::NotPossible;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
        ::geteuid() == 0)
      ::_exit(kCannotDrop);
    check();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child)
    return QORUnprivilegedRun::NotPossible;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop)
    return QORUnprivilegedRun::NotPossible;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the check run as an unprivileged user failed (wait status " << status << ")";
  return QORUnprivilegedRun::Ran;
}
