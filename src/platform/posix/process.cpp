/*
 * Starts, elevates and watches processes on Linux. Spawn builds a null-terminated argument vector
 * and starts the program with posix_spawn in a new session, passing on this process's environment.
 * StartDetached returns once the child is started, while StartElevated runs the program through
 * pkexec and waits for its exit status; failures leave their reason in errno. The /proc file
 * system supplies the arguments, the tracer id and the parent's executable, which
 * WaitForParentToEnd compares with the old executable before polling.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace quorrin::platform {

namespace fs = std::filesystem;

namespace {

constexpr auto kParentPoll = std::chrono::milliseconds(20);

// The pointers borrow the strings' buffers, so the vector must not outlive `program` or
// `arguments`; the closing nullptr ends the list for posix_spawn.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Spawns `program` in a session of its own; `pid` receives its id.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, pid_t& pid) {
  std::vector<char*> argv = Argv(program, arguments);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const int error =
      ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error instead of setting errno, so it is copied there for callers. The
  // path is used as given, with no PATH search.
  errno = error;
  return error == 0;
}

// Returns the first PATH entry (or /usr/bin:/bin when PATH is unset) where `name` is executable,
// or "" when none is; empty entries are skipped, so "/a::/b" tries "/a/name" and then "/b/name".
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

std::string ExecutableOf(pid_t pid) {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  return error ? std::string() : exe.string();
}

}  // namespace

// Splits at each zero byte: the final terminator adds no empty argument, but an empty one in
// between is kept, so "prog\0-x\0\0" gives "-x" and "".
std::vector<std::string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());  // the program itself
  return arguments;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  pid_t pid = 0;
  return Spawn(program, arguments, pid);
}

bool StartElevated(const std::string& program, const std::vector<std::string>& arguments) {
  const std::string pkexec = FindOnPath("pkexec");
  if (pkexec.empty()) {
    errno = EACCES;
    return false;
  }
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  pid_t pid = 0;
  if (!Spawn(pkexec, all, pid)) return false;
  int status = 0;
  // Retried when a signal interrupts the wait; any other failure returns false with waitpid's
  // errno.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  errno = EACCES;  // dismissed, not authorised, or the elevated run failed
  return false;
}

bool IsAdministrator() {
  return ::geteuid() == 0;
}

bool IsDebuggerPresent() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The 10 characters of "TracerPid:" are skipped and strtol passes over the blank before the
    // number; a nonzero id means a process is tracing this one.
    if (line.starts_with("TracerPid:")) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
  }
  return false;
}

void WaitForParentToEnd(const std::string& oldExecutable, int seconds) {
  const pid_t parent = ::getppid();
  std::error_code error;
  const std::string running = ExecutableOf(parent);
  // fs::equivalent compares the files themselves, so another path to the same executable still
  // matches; any other parent, or an error, means no wait.
  if (running.empty() || !fs::equivalent(running, oldExecutable, error) || error) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // When the parent ends, this process is handed to another (init or a subreaper).
  while (::getppid() == parent && std::chrono::steady_clock::now() < deadline) {
    // Every 20 ms: with seconds = 5, at most about 250 checks.
    std::this_thread::sleep_for(kParentPoll);
  }
}

void EndProcessNow(int status) {
  ::_exit(status);
}

}  // namespace quorrin::platform
