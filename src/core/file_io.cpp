#include "core/file_io.h"

#include <cerrno>
#include <filesystem>
#include <random>

#include "core/errors.h"
#include "core/messages.h"
#include "platform/files.h"

namespace quorrin {

namespace fs = std::filesystem;

namespace {

constexpr int kTempNameAttempts = 100;
constexpr std::size_t kReadChunk = 64 * 1024;

// A name in the target's folder that no file has yet; the leading dot hides it while it exists.
std::string TempNameFor(const fs::path& target, std::mt19937_64& random) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name(1, '.');
  name += platform::Utf8Of(target.filename());
  name += '.';
  for (int i = 0; i < 8; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
  name += ".tmp";
  return platform::Utf8Of(target.parent_path() / platform::PathOf(name));
}

// Brings the folders of `target` into being; the error of the first one that cannot be made.
void CreateFolders(const std::string& path) {
  const fs::path folder = platform::PathOf(path).parent_path();
  if (folder.empty()) return;
  if (const int error = platform::CreateFolders(platform::Utf8Of(folder))) {
    throw EFileError(msg::CannotCreateFile(path, platform::ErrorText(error)), path);
  }
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  platform::TFile file;
  if (const int error = file.OpenToRead(path)) {
    throw EFileError(msg::CannotOpenFile(path, platform::ErrorText(error)), path);
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(file.Size()));
  std::vector<std::uint8_t> buffer(kReadChunk);
  for (;;) {
    std::size_t done = 0;
    if (const int error = file.Read(buffer, done)) {
      throw EFileError(msg::CannotReadFile(path, platform::ErrorText(error)), path);
    }
    if (done == 0) break;
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done));
  }
  return bytes;
}

void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> content) {
  CreateFolders(path);
  const fs::path target = platform::PathOf(path);

  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  std::string tempPath;
  platform::TFile file;
  int error = 0;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    tempPath = TempNameFor(target, random);
    error = file.CreateNew(tempPath);
    if (error != EEXIST) break;
  }
  if (error != 0) throw EFileError(msg::CannotCreateFile(path, platform::ErrorText(error)), path);

  // From here on every failure removes the temporary file and leaves the target as it was.
  auto fail = [&](int failure, bool creating) {
    file.Close();
    platform::RemoveFile(tempPath);
    const std::string reason = platform::ErrorText(failure);
    throw EFileError(
        creating ? msg::CannotCreateFile(path, reason) : msg::CannotWriteFile(path, reason), path);
  };

  // A replaced file keeps its permissions.
  file.TakePermissionsOf(path);
  if ((error = file.WriteAll(content))) fail(error, false);
  if ((error = file.Flush())) fail(error, false);
  if ((error = file.Close())) fail(error, false);
  if ((error = platform::RenameOver(tempPath, path))) fail(error, true);
  // Makes the rename itself durable.
  platform::SyncFolder(target.has_parent_path() ? platform::Utf8Of(target.parent_path()) : ".");
}

bool FileExists(const std::string& path) {
  return platform::IsFile(path);
}

}  // namespace quorrin
