/*
 * Windows file access behind the platform file interface. TFile owns one Windows handle, stored as
 * an intptr_t with -1 for closed, and reports failures as <cerrno> numbers mapped from
 * GetLastError. The free functions rename, delete, create folders and test paths through the
 * wide-character API after turning UTF-8 paths into UTF-16, and ErrorText words those numbers as
 * Linux does.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/windows/windows_api.h"

namespace quorrin::platform {

using windows::LastErrno;
using windows::Wide;

namespace {

// ReadFile and WriteFile take a DWORD count, so one transfer is capped at 1 GiB.
constexpr DWORD kLargestTransfer = 1u << 30;

HANDLE Handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

TFile::~TFile() {
  Close();
}

TFile::TFile(TFile&& other) noexcept : handle_(other.handle_) {
  other.handle_ = -1;
}

// The current handle is closed first; the self-check keeps a self-move from closing the handle it
// would keep.
TFile& TFile::operator=(TFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

int TFile::OpenToRead(const std::string& path) {
  Close();
  const std::wstring name = Wide(path);
  // Windows refuses to open a folder as a file with "access denied"; say what it is instead.
  if (IsFolder(name)) return EISDIR;
  // Others may keep reading, writing, renaming or deleting the file while it is open here.
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return 0;
}

int TFile::CreateNew(const std::string& path) {
  Close();
  // CREATE_NEW fails when the file exists (EEXIST), and share mode 0 keeps others out while it is
  // open.
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return 0;
}

bool TFile::IsOpen() const {
  return handle_ != -1;
}

std::uint64_t TFile::Size() const {
  LARGE_INTEGER size{};
  // 0 for a closed file, a failed query or a negative size, so 0 does not prove an empty file.
  if (!IsOpen() || !::GetFileSizeEx(Handle(handle_), &size) || size.QuadPart < 0) return 0;
  return static_cast<std::uint64_t>(size.QuadPart);
}

// One ReadFile call: `done` may be less than the buffer, and is 0 at end of file.
int TFile::Read(std::span<std::uint8_t> buffer, std::size_t& done) {
  done = 0;
  DWORD read = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), kLargestTransfer));
  if (!::ReadFile(Handle(handle_), buffer.data(), wanted, &read, nullptr)) return LastErrno();
  done = read;
  return 0;
}

int TFile::WriteAll(std::span<const std::uint8_t> content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const auto chunk =
        static_cast<DWORD>(std::min<std::size_t>(content.size() - done, kLargestTransfer));
    DWORD written = 0;
    if (!::WriteFile(Handle(handle_), content.data() + done, chunk, &written, nullptr)) {
      return LastErrno();
    }
    // A write that moves nothing counts as a full disk instead of looping forever.
    if (written == 0) return ENOSPC;
    done += written;
  }
  return 0;
}

int TFile::Flush() {
  return ::FlushFileBuffers(Handle(handle_)) ? 0 : LastErrno();
}

// handle_ becomes -1 even when CloseHandle fails, so a second Close or the destructor does not
// close it again.
int TFile::Close() {
  if (!IsOpen()) return 0;
  const BOOL closed = ::CloseHandle(Handle(handle_));
  handle_ = -1;
  return closed ? 0 : LastErrno();
}

// The new file takes the permissions its folder hands down, as every new file there does; a
// target marked read-only is not replaced (RenameOver says EACCES), as elsewhere on Windows.
void TFile::TakePermissionsOf(const std::string&) {}

int RenameOver(const std::string& from, const std::string& to) {
  const std::wstring target = Wide(to);
  // A folder at the target gives EISDIR before any move; the move replaces an existing file and,
  // with write-through, returns only once it has reached the disk.
  if (IsFolder(target)) return EISDIR;
  // Within one folder the move is a rename of the directory entry: atomic on NTFS.
  if (!::MoveFileExW(Wide(from).c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastErrno();
  }
  return 0;
}

// Failures are ignored, a missing file included.
void RemoveFile(const std::string& path) {
  ::DeleteFileW(Wide(path).c_str());
}

// Does nothing on Windows; RenameOver's write-through flag carries the move to disk.
void SyncFolder(const std::string&) {}

// An existing folder is no error; a system-category error is a Windows code and goes through
// ErrnoOf, a generic one is already an errno value.
int CreateFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(PathOf(folder), error);
  if (!error) return 0;
  return error.category() == std::system_category()
             ? windows::ErrnoOf(static_cast<DWORD>(error.value()))
             : error.value();
}

bool IsFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The texts Linux gives for the numbers this layer reports, so that a message reads the same
// on both systems; the C library's own text for any other.
std::size_t FileNameStart(std::string_view path) {
  // Position after the last '/', '\\' or ':': "C:\a\b.txt" gives 5, "C:b.txt" gives 2, "b.txt"
  // gives 0.
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string ErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "No such file or directory";
    case EACCES:
      return "Permission denied";
    case EROFS:
      return "Read-only file system";
    case EEXIST:
      return "File exists";
    case ENOSPC:
      return "No space left on device";
    case ENOTDIR:
      return "Not a directory";
    case EISDIR:
      return "Is a directory";
    case EINVAL:
      return "Invalid argument";
    case ENAMETOOLONG:
      return "File name too long";
    case ENOMEM:
      return "Cannot allocate memory";
    case EMFILE:
      return "Too many open files";
    case EXDEV:
      return "Invalid cross-device link";
    case ENOTEMPTY:
      return "Directory not empty";
    case EIO:
      return "Input/output error";
    case EFBIG:
      return "File too large";
    default:
      return std::generic_category().message(error);
  }
}

}  // namespace quorrin::platform
