#include "net/auto_update_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "net/auto_update_decisions.h"
#include "orvalis/date_time.h"
#include "velmora/ini_files.h"

namespace quorrin::net {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kPrivateFolder = 0700;

// A folder that only this user can change: a real folder (no link), ours, and not writable by
// group or others. Under pkexec the folders still belong to the user who asked for it.
bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
  if (info.st_uid == ::geteuid()) return true;
  const char* asker = std::getenv("PKEXEC_UID");
  return asker && ::geteuid() == 0 && std::to_string(info.st_uid) == asker;
}

bool MakePrivateFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(folder);
}

}  // namespace

std::string ExeFile() {
  static const std::string path = [] {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
  }();
  return path;
}

std::string ProgName() {
  return fs::path(ExeFile()).stem().string();
}

std::string BaseDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder + "AutoUpdate/";
}

std::string LogFile() {
  return BaseDir() + "AutoUpdate.LOG";
}

std::string TmpDir() {
  const std::string base = BaseDir();
  std::error_code error;
  // The user's temporary folder itself may be missing; only our own two levels must be private.
  fs::create_directories(fs::path(base).parent_path().parent_path(), error);
  const std::string folder = base + ProgName() + "/";
  if (!MakePrivateFolder(base.substr(0, base.size() - 1)) ||
      !MakePrivateFolder(folder.substr(0, folder.size() - 1))) {
    return {};
  }
  return folder;
}

bool IsDeveloperMachine() {
  std::error_code error;
  return fs::is_directory(velmora::ConfigHome() + "/Velmora/DeveloperMachine", error);
}

void LOG(std::string_view message) {
  if (!IsDeveloperMachine()) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  const auto stamp = orvalis::UnixToLocal(seconds);
  std::ofstream log(LogFile(), std::ios::binary | std::ios::app);
  if (!log) return;
  log << (stamp ? LogDateTime(*stamp) : std::string("?")) << ' ' << message << "\r\n";
}

std::string LastErrorText(int error, std::string_view separator) {
  char code[16];
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(error));
  return std::string(code) + std::string(separator) + std::strerror(error);
}

}  // namespace quorrin::net
