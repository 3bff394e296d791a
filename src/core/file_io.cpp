#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/errors.h"
#include "core/messages.h"

namespace quorrin {

namespace fs = std::filesystem;

namespace {

constexpr int kTempNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // the umask takes off what the user does not want

std::string Reason(int error) { return std::generic_category().message(error); }

// Closes a descriptor on every path.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }
  // The result of close(): a delayed write error shows here.
  int Close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Writes all bytes, resuming after signals and short writes; false with errno set on failure.
bool WriteAll(int fd, std::span<const std::uint8_t> content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A name in the target's folder that no file has yet; the leading dot hides it while it exists.
std::string TempNameFor(const fs::path& target, std::mt19937_64& random) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name(1, '.');
  name += target.filename().string();
  name += '.';
  for (int i = 0; i < 8; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
  name += ".tmp";
  return (target.parent_path() / name).string();
}

// Brings the folders of `target` into being; the error of the first one that cannot be made.
void CreateFolders(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw EFileError(msg::CannotCreateFile(path, error.message()), path);
}

// Makes the rename itself durable. Best effort: the file is in place either way.
void SyncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw EFileError(msg::CannotOpenFile(path, Reason(errno)), path);
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw EFileError(msg::CannotOpenFile(path, Reason(EISDIR)), path);
  }

  std::vector<std::uint8_t> bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFileError(msg::CannotReadFile(path, Reason(errno)), path);
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> content) {
  CreateFolders(path);
  const fs::path target(path);

  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  std::string tempPath;
  int fdNumber = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && fdNumber < 0; ++attempt) {
    tempPath = TempNameFor(target, random);
    fdNumber = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fdNumber < 0 && errno != EEXIST) break;
  }
  if (fdNumber < 0) throw EFileError(msg::CannotCreateFile(path, Reason(errno)), path);
  TFd fd(fdNumber);

  // From here on every failure removes the temporary file and leaves the target as it was.
  auto fail = [&](int error, bool creating) {
    fd.Close();
    ::unlink(tempPath.c_str());
    const std::string reason = Reason(error);
    throw EFileError(creating ? msg::CannotCreateFile(path, reason)
                              : msg::CannotWriteFile(path, reason),
                     path);
  };

  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd.get(), old.st_mode & 07777);
  }
  if (!WriteAll(fd.get(), content)) fail(errno, false);
  if (::fsync(fd.get()) != 0) fail(errno, false);
  if (fd.Close() != 0) fail(errno, false);
  if (::rename(tempPath.c_str(), path.c_str()) != 0) fail(errno, true);
  SyncFolder(target);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

}  // namespace quorrin
