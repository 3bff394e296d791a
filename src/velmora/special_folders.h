#pragma once
// The sixteen special folders that portable folder names refer to ("%PERSONAL%/Spectrum"), and
// this platform's counterpart of each. The order is part of the format: EncodeDir takes the first
// folder that contains a path, so it decides between nested folders.

#include <array>
#include <string>
#include <string_view>

namespace quorrin::velmora {

inline constexpr std::size_t kSpecialFolderCount = 16;

struct TSpecialFolder {
  std::string_view Name;  // as it appears between the "%" signs
  std::string Path;       // absolute, without a trailing "/"; empty when there is no counterpart
};

using TSpecialFolders = std::array<TSpecialFolder, kSpecialFolderCount>;

// The folders of a user that the table is made of.
struct TUserFolders {
  std::string Home;
  std::string ConfigHome;   // $XDG_CONFIG_HOME, else ~/.config
  std::string DataHome;     // $XDG_DATA_HOME, else ~/.local/share
  std::string CacheHome;    // $XDG_CACHE_HOME, else ~/.cache
  std::string StateHome;    // $XDG_STATE_HOME, else ~/.local/state
  std::string Documents;    // XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
  std::string Pictures;     // XDG_PICTURES_DIR, else ~/Pictures
  std::string PublicShare;  // XDG_PUBLICSHARE_DIR, else ~/Public
};

TSpecialFolders SpecialFoldersOf(const TUserFolders& user);

// The current user's folders, from the environment and $XDG_CONFIG_HOME/user-dirs.dirs.
TUserFolders CurrentUserFolders();
TSpecialFolders SpecialFolders();

// The path without trailing "/" characters, except for "/" itself.
std::string WithoutTrailingSlash(std::string path);

// $HOME, else the home folder of the user database; without a trailing "/".
std::string UserHome();

// The XDG user folders named in the text of a user-dirs.dirs file (lines such as
// XDG_DOCUMENTS_DIR="$HOME/Documents"): the value for `key`, or "" when the text has none.
std::string UserDirFromText(std::string_view text, std::string_view key, const std::string& home);

}  // namespace quorrin::velmora
