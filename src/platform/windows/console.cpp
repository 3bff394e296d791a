/*
 * Console input and output on Windows: arguments from the UTF-16 command line, UTF-8 output on
 * stdout and stderr, and standard input read as raw bytes.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/windows/windows_api.h"

namespace quorrin::platform {

// argc and argv are ignored; entry 0, the program, is skipped, and the list is freed with
// LocalFree.
std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (list == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(windows::Narrow(list[i]));
  ::LocalFree(list);
  return arguments;
}

void UseUtf8Output() {
  ::SetConsoleOutputCP(CP_UTF8);
  // Pending output is flushed before binary mode stops the runtime from turning "\n" into "\r\n".
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// Appends to `bytes` in 64 KiB reads, trimming to what each read got; a closed pipe or a zero-byte
// read ends input with 0, other failures return their errno.
int ReadStandardInput(std::vector<std::uint8_t>& bytes) {
  // The handle itself, below the C runtime's text mode.
  constexpr DWORD kChunk = 64 * 1024;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return 0;  // no standard input: empty
  for (;;) {
    const std::size_t size = bytes.size();
    bytes.resize(size + kChunk);
    DWORD got = 0;
    const BOOL ok = ::ReadFile(input, bytes.data() + size, kChunk, &got, nullptr);
    bytes.resize(size + got);
    if (!ok) return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : windows::LastErrno();
    if (got == 0) return 0;
  }
}

}  // namespace quorrin::platform
