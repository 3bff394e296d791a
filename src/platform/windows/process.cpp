/*
 * Starts, elevates and watches processes on Windows. Arguments become one UTF-16 command line,
 * quoted so the child splits it back into the same list; StartDetached hands it to CreateProcessW
 * without a console, while StartElevated asks the shell for "runas" and waits for the exit code.
 * THandle closes kernel handles on every return path, and WaitForParentToEnd finds the parent in a
 * process snapshot before waiting on it.
 */
#include "platform/process.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/windows/windows_api.h"

namespace quorrin::platform {

using windows::LastErrno;
using windows::Wide;

namespace {

// Closes a kernel handle on every path.
class THandle {
 public:
  // Null and INVALID_HANDLE_VALUE both mean empty, since OpenProcess fails with the one and
  // CreateToolhelp32Snapshot with the other.
  explicit THandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~THandle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE get() const { return handle_; }
  // The old value is overwritten without being closed, so use it only on an empty object.
  HANDLE* out() { return &handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// One argument as the C run-time and CommandLineToArgvW split it again: quoted when it is empty
// or holds a blank or a quote; backslashes are doubled where a quote follows them.
std::wstring Quoted(const std::wstring& argument) {
  // Backslashes are doubled only before a quote or the closing quote: `C:\my dir\` becomes `"C:\my
  // dir\\"`, and `a\"b c` becomes `"a\\\"b c"`.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

std::wstring ArgumentText(const std::vector<std::string>& arguments) {
  std::wstring text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text.push_back(L' ');
    text += Quoted(Wide(argument));
  }
  return text;
}

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring line = Quoted(Wide(program));
  // The program is quoted too, as argument 0 of the child's list.
  if (!arguments.empty()) line += L" " + ArgumentText(arguments);
  return line;
}

// No console, a process group of its own, and the flag for a UTF-16 environment block; with none
// passed, the child inherits this one.
constexpr DWORD kDetached =
    CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS | CREATE_UNICODE_ENVIRONMENT;

// Both handles are closed at once: nothing here waits for the child, and closing them does not end
// it.
bool Started(BOOL created, PROCESS_INFORMATION& process) {
  if (!created) {
    errno = LastErrno();
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

// 0 when the snapshot fails or holds no entry for this process.
DWORD ParentProcessId() {
  const DWORD self = ::GetCurrentProcessId();
  THandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
  }
  return 0;
}

std::string ImageOf(HANDLE process) {
  // 32768 wide characters is the longest path Windows allows; `size` goes in as the room and comes
  // back as the length.
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
  path.resize(size);
  return windows::Narrow(path);
}

}  // namespace

std::vector<std::string> ProcessArguments() {
  return CommandLineArguments(0, nullptr);
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  // Non-const, because CreateProcessW may write into the command line.
  std::wstring line = CommandLine(program, arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  return Started(::CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, FALSE,
                                  kDetached, nullptr, nullptr, &startup, &process),
                 process);
}

bool StartElevated(const std::string& program, const std::vector<std::string>& arguments) {
  const std::wstring file = Wide(program);
  const std::wstring parameters = ArgumentText(arguments);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // NOCLOSEPROCESS returns the child's handle for the wait, NOASYNC finishes the start before
  // returning, FLAG_NO_UI keeps error dialogs away.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&info) || info.hProcess == nullptr) {
    errno = EACCES;  // declined at the prompt, or not allowed
    return false;
  }
  THandle process(info.hProcess);
  // Starts at 1 so that a failed wait or exit-code query counts as failure, like any nonzero
  // status.
  DWORD status = 1;
  if (::WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process.get(), &status) || status != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

bool IsAdministrator() {
  THandle token;
  // A token that cannot be opened or queried for TokenElevation means not administrator.
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.out())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return ::GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated != 0;
}

bool IsDebuggerPresent() {
  return ::IsDebuggerPresent() != 0;
}

void WaitForParentToEnd(const std::string& oldExecutable, int seconds) {
  // The wait is bounded: seconds = 30 gives 30000 ms, after which this returns whether or not the
  // parent has ended.
  const DWORD parentId = ParentProcessId();
  if (parentId == 0) return;
  THandle parent(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parentId));
  if (!parent) return;  // already gone
  // Process ids are reused: only a parent that still runs the old program is waited for.
  std::error_code error;
  const std::string running = ImageOf(parent.get());
  if (running.empty() ||
      !std::filesystem::equivalent(PathOf(running), PathOf(oldExecutable), error) || error) {
    return;
  }
  ::WaitForSingleObject(parent.get(), static_cast<DWORD>(seconds) * 1000);
}

void EndProcessNow(int status) {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  for (;;) ::Sleep(INFINITE);  // TerminateProcess on oneself does not return
}

}  // namespace quorrin::platform
