#include "velmora/special_folders.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/system.h"

namespace quorrin::velmora {

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the fallback below home.
std::string BaseFolder(const char* variable, const std::string& home, std::string_view fallback) {
  const std::optional<std::string> value = platform::GetEnv(variable);
  if (value && value->starts_with('/')) return WithoutTrailingSlash(*value);
  return home + "/" + std::string(fallback);
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string UserDir(std::string_view fileText, const char* key, const std::string& home,
                    std::string_view fallback) {
  std::string folder = UserDirFromText(fileText, key, home);
  if (folder.empty()) {
    const std::optional<std::string> value = platform::GetEnv(key);
    if (value && value->starts_with('/')) folder = *value;
  }
  return folder.empty() ? home + "/" + std::string(fallback) : WithoutTrailingSlash(folder);
}

}  // namespace

// The table, in its fixed order. Each name keeps the meaning it has on the desktop where the
// format began; the right column is the folder of that meaning here.
//
//   #  name                  meaning                              here
//   1  SYSTEM                system programs and libraries        /usr/bin
//   2  WINDOWS               the operating system's own folder    /etc (the system's settings)
//   3  ADMINTOOLS            the user's administrative tools      none
//   4  COMMON_ADMINTOOLS     all users' administrative tools      /usr/sbin
//   5  APPDATA               the user's roaming application data  $XDG_CONFIG_HOME
//   6  COMMON_APPDATA        all users' application data          /usr/share
//   7  COMMON_DOCUMENTS      all users' documents                 XDG public share (~/Public)
//   8  COOKIES               the user's cookies                   none
//   9  HISTORY               the user's browsing history          $XDG_STATE_HOME
//  10  INTERNET_CACHE        the user's internet cache            $XDG_CACHE_HOME
//  11  LOCAL_APPDATA         the user's local application data    $XDG_DATA_HOME
//  12  MYPICTURES            the user's pictures                  XDG pictures (~/Pictures)
//  13  PERSONAL              the user's documents                 XDG documents (~/Documents)
//  14  PROGRAM_FILES         installed programs                   /opt
//  15  PROGRAM_FILES_COMMON  files shared by installed programs   /usr/lib
//  16  PICTURES              the user's pictures (as 12)          XDG pictures (~/Pictures)
//
// "none" leaves the path empty: such a marker is never written and reads back as written.
TSpecialFolders SpecialFoldersOf(const TUserFolders& user) {
  return {{
      {"SYSTEM", "/usr/bin"},
      {"WINDOWS", "/etc"},
      {"ADMINTOOLS", ""},
      {"COMMON_ADMINTOOLS", "/usr/sbin"},
      {"APPDATA", user.ConfigHome},
      {"COMMON_APPDATA", "/usr/share"},
      {"COMMON_DOCUMENTS", user.PublicShare},
      {"COOKIES", ""},
      {"HISTORY", user.StateHome},
      {"INTERNET_CACHE", user.CacheHome},
      {"LOCAL_APPDATA", user.DataHome},
      {"MYPICTURES", user.Pictures},
      {"PERSONAL", user.Documents},
      {"PROGRAM_FILES", "/opt"},
      {"PROGRAM_FILES_COMMON", "/usr/lib"},
      {"PICTURES", user.Pictures},
  }};
}

std::string UserHome() {
  const std::optional<std::string> home = platform::GetEnv("HOME");
  if (home && home->starts_with('/')) return WithoutTrailingSlash(*home);
  const std::string account = platform::AccountHome();
  return account.starts_with('/') ? account : "/";
}

std::string UserDirFromText(std::string_view text, std::string_view key, const std::string& home) {
  std::string result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(key) || line.substr(key.size(), 2) != "=\"") continue;
    line.remove_prefix(key.size() + 2);
    const std::size_t quote = line.find('"');
    if (quote == std::string_view::npos) continue;
    line = line.substr(0, quote);
    // The file allows only "$HOME/..." and absolute paths.
    if (line == "$HOME" || line.starts_with("$HOME/")) {
      result = home + std::string(line.substr(5));
    } else if (line.starts_with('/')) {
      result = std::string(line);
    }
  }
  return result;  // the last line for a key wins, as when the shell reads the file
}

TUserFolders CurrentUserFolders() {
  TUserFolders user;
  user.Home = UserHome();
  const std::string home = user.Home == "/" ? "" : user.Home;
  user.ConfigHome = BaseFolder("XDG_CONFIG_HOME", home, ".config");
  user.DataHome = BaseFolder("XDG_DATA_HOME", home, ".local/share");
  user.CacheHome = BaseFolder("XDG_CACHE_HOME", home, ".cache");
  user.StateHome = BaseFolder("XDG_STATE_HOME", home, ".local/state");
  const std::string dirs = ReadText(user.ConfigHome + "/user-dirs.dirs");
  user.Documents = UserDir(dirs, "XDG_DOCUMENTS_DIR", home, "Documents");
  user.Pictures = UserDir(dirs, "XDG_PICTURES_DIR", home, "Pictures");
  user.PublicShare = UserDir(dirs, "XDG_PUBLICSHARE_DIR", home, "Public");
  return user;
}

TSpecialFolders SpecialFolders() { return SpecialFoldersOf(CurrentUserFolders()); }

}  // namespace quorrin::velmora
