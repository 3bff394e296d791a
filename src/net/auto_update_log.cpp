/*
 * Finds the updater's paths from the running executable and the user's private folder, and writes
 * the log on the development machine. ProgName and TmpDir come from ExeFile, and LogFile comes
 * from BaseDir, so an unreadable executable link leaves both ProgName and TmpDir empty.
 */
#include "net/auto_update_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "net/auto_update_decisions.h"
#include "net/private_folder.h"
#include "orvalis/date_time.h"
#include "velmora/ini_files.h"

namespace quorrin::net {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBaseName = "AutoUpdate";

}  // namespace

std::string ExeFile() {
  static const std::string path = [] {
    std::error_code error;
    // /proc/self/exe links to the running executable; the path is read on the first call, and a
    // failed read leaves the empty path cached for the rest of the process.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
  }();
  return path;
}

std::string ProgName() {
  return fs::path(ExeFile()).stem().string();
}

std::string BaseDir() {
  return PrivateFolder(kBaseName, false);
}

std::string LogFile() {
  const std::string base = BaseDir();
  return base.empty() ? std::string() : base + "AutoUpdate.LOG";
}

std::string TmpDir() {
  const std::string name = ProgName();
  // An empty name gives no folder at all, rather than "AutoUpdate/" itself.
  if (name.empty()) return {};
  return PrivateFolder(std::string(kBaseName) + "/" + name, true);
}

bool IsDeveloperMachine() {
  std::error_code error;
  return fs::is_directory(velmora::ConfigHome() + "/Velmora/DeveloperMachine", error);
}

void LOG(std::string_view message) {
  // Checked first, so off that machine each call costs only one directory test.
  if (!IsDeveloperMachine()) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  const auto stamp = orvalis::UnixToLocal(seconds);
  const std::string file = LogFile();
  if (file.empty()) return;
  std::ofstream log(file, std::ios::binary | std::ios::app);
  if (!log) return;
  // A local time that cannot be formed is written as "?", and the message is still written.
  log << (stamp ? LogDateTime(*stamp) : std::string("?")) << ' ' << message << "\r\n";
}

std::string LastErrorText(int error, std::string_view separator) {
  char code[16];
  // Example: error 13 becomes "0000000D".
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(error));
  return std::string(code) + std::string(separator) + std::strerror(error);
}

}  // namespace quorrin::net
