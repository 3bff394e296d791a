/*
 * The POSIX side of the console: arguments are copied straight from argv, and standard input is
 * read raw in fixed chunks until the end.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

namespace quorrin::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

void UseUtf8Output() {}

int ReadStandardInput(std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t size = bytes.size();
    bytes.resize(size + kChunk);
    const ssize_t got = ::read(STDIN_FILENO, bytes.data() + size, kChunk);
    // Shrinks the buffer back to the bytes actually read; a failed read (got < 0) adds none.
    bytes.resize(size + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got == 0) return 0;
    if (got < 0 && errno != EINTR) return errno;
  }
}

}  // namespace quorrin::platform
