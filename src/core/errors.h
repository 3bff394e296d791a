#pragma once
// The failures of the core. Every failure is an exception whose what() is the exact text the
// user reads (UTF-8). The window shows it in an error box; quorrin-cli prints it on stderr and
// exits with status 1. EAbort ends a command silently: a cancelled choice, or a command that has
// already shown its own notice.

#include <stdexcept>
#include <string>

namespace quorrin {

// An ordinary failure: a damaged file, a listing that cannot be tokenized, a renumbering rule
// that a program breaks.
class EFailure : public std::runtime_error {
 public:
  explicit EFailure(const std::string& message) : std::runtime_error(message) {}
};

// A silent end of a command; shows nothing.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation aborted") {}
};

// A failure of the file layer; the message names the file and the reason.
class EFileError : public EFailure {
 public:
  EFileError(const std::string& message, std::string path)
      : EFailure(message), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace quorrin
