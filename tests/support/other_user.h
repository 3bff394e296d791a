#pragma once
// Work done as another user of the machine, for the tests of folders that another user must
// neither block nor reach. Only root can change its user: the tests that need it skip otherwise.

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace quorrin::testutil {

// The unprivileged user that stands for another user of the machine.
inline constexpr uid_t kOtherUser = 65534;

// Runs `body` in a child process as kOtherUser ("nobody"); its result, or -1 when the child could
// not become that user. Only root can do this: the tests that need it skip otherwise.
inline int RunAsOtherUser(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(255);
    ::umask(0);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// Makes the folders of `path` (below an existing folder) as kOtherUser with `mode`; true when
// they are there.
inline bool MakeFoldersAsOtherUser(const std::string& path, mode_t mode) {
  return RunAsOtherUser([&] {
           std::error_code error;
           std::filesystem::create_directories(path, error);
           return !error && ::chmod(path.c_str(), mode) == 0 ? 0 : 1;
         }) == 0;
}

}  // namespace quorrin::testutil
