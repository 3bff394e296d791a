#include "net/auto_update.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "net/auto_update_command_line.h"
#include "net/auto_update_files.h"
#include "net/auto_update_log.h"
#include "net/auto_update_process.h"
#include "net/messages.h"
#include "net/private_folder.h"
#include "orvalis/date_time.h"
#include "velmora/ini_files.h"

namespace quorrin::net {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kConfigSection = "CONFIG";
constexpr std::string_view kUpdateURLName = "UpdateURL";
constexpr std::string_view kIgnoreSection = "AutoUpdate";
constexpr std::string_view kIgnoreName = "IgnoreVersion";
constexpr const char* kUpdateURLVariable = "QUORRIN_UPDATE_URL";
// How long phase 2 waits for the old program's process to end before it replaces files.
constexpr int kParentEndSeconds = 10;
constexpr mode_t kProgramMode = 0755;
constexpr mode_t kDownloadMode = 0600;
// The exit status of an elevated run that could not move the files.
constexpr int kElevatedMoveFailed = 1;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string ClassName(const std::exception& error) {
  int status = 0;
  const char* mangled = typeid(error).name();
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : mangled;
}

void LogException(const std::exception& error, const std::string& suffix = {}) {
  LOG("Exception " + ClassName(error) + ": " + error.what() + suffix);
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::optional<orvalis::TDateTime> ModificationTime(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return orvalis::UnixToLocal(info.st_mtim.tv_sec, static_cast<double>(info.st_mtim.tv_nsec) / 1e9);
}

std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().string();
}
std::string FileNameOf(const std::string& path) {
  return fs::path(path).filename().string();
}

// A folder named after the program inside a folder named "AutoUpdate", as TmpDir makes them.
bool IsUpdateFolder(const std::string& folder) {
  const fs::path path(folder);
  return path.filename() == ProgName() && path.parent_path().filename() == "AutoUpdate";
}

// Gives up on a download: the temporary folder goes, the caller reports failure.
bool Abandon(const std::string& tmpDir) {
  KillTree(tmpDir, true);
  return false;
}

// The user on whose behalf this run works: the one who asked pkexec for it, else this process's.
uid_t AskingUser() {
  const char* asker = std::getenv("PKEXEC_UID");
  if (::geteuid() != 0 || !asker || !*asker) return ::geteuid();
  char* end = nullptr;
  const unsigned long uid = std::strtoul(asker, &end, 10);
  return *end == '\0' ? static_cast<uid_t>(uid) : ::geteuid();
}

// The elevated run of phase 2: moves the files from the update folder beside this executable
// into the program's folder, hands them to that folder's owner, and ends (status 0 when all were
// moved). It starts nothing: the user's own run that asked for it does, with the user's display.
[[noreturn]] void MoveAsAdministrator(const std::string& source, const std::string& target) {
  const std::string from = FolderOf(source);
  const std::string targetFolder = FolderOf(target);
  const uid_t asker = AskingUser();
  // Only an update folder that the asking user alone can change: a file that someone else could
  // swap must not be installed with administrator rights.
  if (!IsUpdateFolder(from) || !IsPrivateFolderOf(from, asker) ||
      !IsPrivateFolderOf(FolderOf(from), asker)) {
    LOG("Not an update folder: " + Quoted(from));
    EndProcessNow(kElevatedMoveFailed);
  }
  struct stat folder {};
  if (::stat(targetFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    LOG("Move failed: " + LastErrorText(errno, " "));
    EndProcessNow(kElevatedMoveFailed);
  }
  LOG("Moving " + Quoted(from) + " -> " + Quoted(targetFolder) + " as administrator");
  if (!MoveFiles(from, targetFolder, TFileOwner{folder.st_uid, folder.st_gid})) {
    LOG("Move failed: " + LastErrorText(errno, " "));
    LOG("KILLTREE " + Quoted(from));
    KillTree(from, true);
    EndProcessNow(kElevatedMoveFailed);
  }
  EndProcessNow();
}

// The end of phase 2 once the files are in place: the installed program starts with the first
// arguments (the switches removed), and this run ends.
[[noreturn]] void StartInstalled(const std::string& target, std::vector<std::string> cmd) {
  if (RemoveSwitch(cmd, "AUTOUPDATE")) LOG("AUTOUPDATE detected");
  LOG("Executing " + Quoted(target) + "," + Quoted(JoinArguments(cmd)));
  errno = 0;
  if (StartDetached(target, cmd)) {
    LOG("Terminating 2");
  } else {
    LOG(errno ? "Failed: " + LastErrorText(errno) : std::string("Failed!"));
  }
  EndProcessNow();
}

}  // namespace

std::string UpdateServerURL(velmora::TIniFile& settings) {
  std::string url;
  if (const char* variable = std::getenv(kUpdateURLVariable); variable && *variable) {
    url = variable;
  } else {
    url = settings.ReadString(kConfigSection, kUpdateURLName, kDefaultUpdateURL);
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url.empty() ? std::string(kDefaultUpdateURL) : url;
}

std::string QueryURL(std::string_view server, std::string_view guid) {
  return std::string(server) + "/Query.asp?ID=" + PercentEncoded(guid);
}

std::string DownloadURL(std::string_view server, std::string_view guid) {
  return std::string(server) + "/Download.asp?ID=" + PercentEncoded(guid);
}

void CheckUpdate(std::string_view guid, bool force, bool runUpdate, TUpdateContext& context) {
  const std::string id(guid);
  LOG("CheckUpdate(" + Quoted(id) + ")");
  const std::string server = UpdateServerURL(context.Settings);
  const std::string url = QueryURL(server, id);
  std::string body;
  try {
    body = context.Http.Get(url);
  } catch (const std::exception& error) {
    LogException(error, " when downloading " + Quoted(url));
  }
  const auto answer = ReadQueryAnswer(body, [](const std::string& line) { LOG(line); });
  if (!answer) return;

  TUpdateFacts facts;
  facts.CurrentVersion = context.CurrentVersion;
  facts.ExeTime = ModificationTime(context.Executable).value_or(orvalis::kZeroDateTime);
  facts.Force = force;
  if (!force) facts.IgnoredVersion = context.Settings.ReadString(kIgnoreSection, kIgnoreName, "");
  if (IsDebuggerPresent()) {
    facts.UpdateSameVersion = [&context](const std::string& current) {
      return context.Prompts.ConfirmDefYes(msg::UpdateDespiteSameVersion(current));
    };
  }
  const TUpdateDecision decision =
      DecideUpdate(*answer, facts, [](const std::string& line) { LOG(line); });
  if (!decision.Wanted) {
    LOG("Not updating");
    return;
  }
  const std::string notice = UpdateNotice(*answer, decision, facts.ExeTime);
  std::string logged = notice;
  for (std::size_t at; (at = logged.find("\r\n")) != std::string::npos;) logged.replace(at, 2, " ");
  LOG(logged);

  if (runUpdate || context.Prompts.ConfirmDefYes(notice + "?")) {
    if (!Update(id, context.Executable, context.Http, server, answer->DownloadSize)) {
      context.Prompts.ErrorMsg(msg::UnableToUpdate());
    }
  } else if (context.Prompts.ConfirmDefNo(msg::IgnoreThisVersion())) {
    context.Settings.WriteString(kIgnoreSection, kIgnoreName, decision.LatestVersion);
  }
}

bool Update(std::string_view guid, const std::string& executable, TUpdateHttp& http,
            const std::string& server, std::uint64_t announcedSize) {
  const std::string id(guid);
  LOG("Update(" + Quoted(id) + "," + Quoted(executable) + ")");
  const std::string tmpDir = TmpDir();
  if (tmpDir.empty() || !KillTree(tmpDir, false)) return false;

  std::string download = tmpDir + FileNameOf(executable);
  // A run that goes on from the temporary folder after a failed move is that very file; its
  // name is freed here (the running program keeps its own copy), a busy file cannot be written.
  ::unlink(download.c_str());
  const int fd =
      ::open(download.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDownloadMode);
  if (fd < 0) return false;
  bool written = true;
  const auto sink = [fd, &written](std::string_view piece) {
    while (!piece.empty()) {
      const ssize_t put = ::write(fd, piece.data(), piece.size());
      if (put <= 0) return written = false;
      piece.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
  };
  try {
    http.Download(DownloadURL(server, id), sink, announcedSize);
  } catch (const std::exception& error) {
    ::close(fd);
    LogException(error);
    KillTree(tmpDir, true);  // nothing of a refused or broken download stays behind
    if (!written) return false;
    throw;
  }
  if (::close(fd) != 0 || !written) return Abandon(tmpDir);

  if (IsZipFile(download)) {
    const std::string archive = fs::path(download).replace_extension("ZIP").string();
    if ((::unlink(archive.c_str()) != 0 && errno != ENOENT) ||
        ::rename(download.c_str(), archive.c_str()) != 0) {
      LOG("  Rename Failed: " + LastErrorText(errno));
      return false;
    }
    LOG("UnZipping");
    const bool extracted = ExtractZip(archive, tmpDir);
    ::unlink(archive.c_str());
    download = tmpDir + FileNameOf(executable);
    if (!extracted || !fs::is_regular_file(download)) return Abandon(tmpDir);
  }
  // Only a program of this platform is ever started.
  if (!IsExecutableImage(download) || ::chmod(download.c_str(), kProgramMode) != 0) {
    LOG("  Not a program: " + Quoted(download));
    return Abandon(tmpDir);
  }

  std::vector<std::string> arguments = ProcessArguments();
  arguments.push_back(AutoUpdateSwitch(executable));
  fs::current_path(FolderOf(executable));  // raises when the folder cannot be entered
  LOG("Executing " + Quoted(download) + " " + JoinArguments(arguments));
  if (StartDetached(download, arguments)) {
    LOG("Terminating 1");
    EndProcessNow();
  }
  LOG("  Failed: " + LastErrorText(errno));
  return false;
}

void AutoUpdateStartup() {
  try {
    LOG("INITIALIZATION");
    std::vector<std::string> cmd = ProcessArguments();
    const std::string source = ExeFile();
    std::string target = SwitchValue(cmd, "AUTOUPDATE");
    // The elevated run has the administrator's environment, not the user's: it makes no
    // folder of its own and takes the files from beside itself.
    const bool elevatedRun = !target.empty() && HasArgument(cmd, kElevatedSwitch);
    const std::string tmpDir = elevatedRun ? std::string() : TmpDir();
    const std::string tmp = tmpDir.empty() ? std::string() : tmpDir + FileNameOf(source);
    LOG("TMP=" + Quoted(tmp));
    LOG("Source=" + Quoted(source));
    LOG("Target=" + Quoted(target));

    if (target.empty()) {  // an ordinary start, or the first after an update
      Cleanup(tmp);
      return;
    }
    std::error_code error;
    if (fs::is_directory(target, error)) target = (fs::path(target) / FileNameOf(source)).string();
    if (elevatedRun) MoveAsAdministrator(source, target);

    if (!tmp.empty() && fs::exists(tmp, error) && !fs::equivalent(tmp, source, error) &&
        IdenticalFiles(tmp, source)) {
      Cleanup(tmp);  // the update is in place already
      return;
    }
    const std::string from = FolderOf(tmp);
    // Files are only ever taken from (and on failure deleted in) an update's temporary folder,
    // whatever the command line says.
    if (tmp.empty() || !IsUpdateFolder(from)) {
      LOG("Not an update folder: " + Quoted(from));
      return;
    }
    const std::string targetFolder = FolderOf(target);
    WaitForParentToEnd(target, kParentEndSeconds);
    if (!ProtectedDirectory(targetFolder) || IsAdministrator()) {
      LOG("Moving " + Quoted(from) + " -> " + Quoted(targetFolder));
      if (!MoveFiles(from, targetFolder)) {
        LOG("Move failed: " + LastErrorText(errno, " "));
        LOG("KILLTREE " + Quoted(from));
        KillTree(from, true);
        return;  // this run goes on as the program
      }
    } else {
      LOG("Executing " + Quoted(source) + " " + JoinArguments(cmd) + " as administrator");
      std::vector<std::string> elevated = cmd;
      elevated.push_back(std::string(kElevatedSwitch));
      if (!StartElevated(source, elevated)) {
        LOG("Elevated move refused or failed");
        return;  // this run goes on as the program
      }
    }
    StartInstalled(target, cmd);
  } catch (const std::exception& error) {
    LogException(error);
  }
}

}  // namespace quorrin::net
