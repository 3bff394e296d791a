/*
 * Implements the file layer on POSIX. TFile holds a file descriptor in handle_, with -1 meaning
 * closed, and it closes any descriptor it holds before opening another, when moved onto and when
 * destroyed. Failures return errno values. RenameOver relies on rename replacing the target in one
 * step, and SyncFolder fsyncs the folder so the rename lasts.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quorrin::platform {

namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask takes off what the user does not want

int Fd(std::intptr_t handle) {
  return static_cast<int>(handle);
}

}  // namespace

TFile::~TFile() {
  Close();
}

TFile::TFile(TFile&& other) noexcept : handle_(other.handle_) {
  // Leaves the source closed, so its destructor does not close the same descriptor.
  other.handle_ = -1;
}

TFile& TFile::operator=(TFile&& other) noexcept {
  // Without this guard, Close() would shut the very descriptor that is about to be kept.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

int TFile::OpenToRead(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  handle_ = fd;
  struct stat info {};
  // Opening a folder read-only succeeds, so the check comes after the open and closes the
  // descriptor again.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    Close();
    return EISDIR;
  }
  return 0;
}

int TFile::CreateNew(const std::string& path) {
  Close();
  // With O_CREAT, O_EXCL makes the open fail with EEXIST whenever the name exists, even as a link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return errno;
  handle_ = fd;
  return 0;
}

bool TFile::IsOpen() const {
  return handle_ >= 0;
}

std::uint64_t TFile::Size() const {
  struct stat info {};
  if (!IsOpen() || ::fstat(Fd(handle_), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

int TFile::Read(std::span<std::uint8_t> buffer, std::size_t& done) {
  done = 0;
  for (;;) {
    const ssize_t n = ::read(Fd(handle_), buffer.data(), buffer.size());
    // A short read is returned as it is; only EINTR causes a retry.
    if (n >= 0) {
      done = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int TFile::WriteAll(std::span<const std::uint8_t> content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(Fd(handle_), content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // After a short write, done advances and the loop writes the rest.
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int TFile::Flush() {
  return ::fsync(Fd(handle_)) == 0 ? 0 : errno;
}

int TFile::Close() {
  if (!IsOpen()) return 0;
  const int result = ::close(Fd(handle_));
  // The handle is cleared even when close fails, so the descriptor is never closed twice.
  handle_ = -1;
  return result == 0 ? 0 : errno;
}

void TFile::TakePermissionsOf(const std::string& path) {
  struct stat old {};
  // Only the permission bits (07777) are copied; the file-type bits are masked off.
  if (IsOpen() && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(Fd(handle_), old.st_mode & 07777);
  }
}

int RenameOver(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& path) {
  ::unlink(path.c_str());
}

void SyncFolder(const std::string& folder) {
  // An empty folder name means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int CreateFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(PathOf(folder), error);
  return error ? error.value() : 0;
}

bool IsFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::size_t FileNameStart(std::string_view path) {
  // Only '/' counts as a separator here; for "a/b.txt" the result is 2.
  const std::size_t separator = path.find_last_of('/');
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

}  // namespace quorrin::platform
