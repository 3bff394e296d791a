/*
 * Works out the program's folders and turns folder paths into a portable text form and back.
 * TExpander holds one expansion run: Expand handles the "$(name)" markers and hands the text
 * between them to ExpandPercents. Both resolve names through Value, which expands each value
 * recursively while it tracks the names in progress and the bytes inserted so far. EncodeDirWith
 * puts a marker in place of a leading special-folder path, and DecodeDirWith swaps a leading
 * marker for its path and then runs a full expansion. NearestExistingFolder climbs toward the
 * root, but first checks through VolumeRootOf that the path's volume is mounted.
 */
#include "velmora/environment_funcs.h"

#include <filesystem>
#include <system_error>

#include "platform/system.h"
#include "velmora/ini_tree.h"

namespace quorrin::velmora {

namespace fs = std::filesystem;

namespace {

// Total bytes of inserted values that one run may add; once the count is past it, Value refuses
// every further name, so those names stay as written.
constexpr std::size_t kExpansionLimit = 64 * 1024;

std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

// `rest` after `folder` with exactly one "/" between them.
std::string JoinPath(std::string folder, std::string_view rest) {
  if (!folder.empty() && folder.back() == '/' && rest.starts_with('/')) folder.pop_back();
  if ((folder.empty() || folder.back() != '/') && !rest.starts_with('/')) folder.push_back('/');
  return folder + std::string(rest);
}

// Falls back to the working directory when the executable path is unknown; if that fails too,
// current_path yields an empty path and the result is "/".
std::string ExecutableFolder() {
  const std::string path = platform::ExecutablePath();
  if (path.empty()) {
    std::error_code error;
    return WithTrailingSlash(fs::current_path(error).string());
  }
  return WithTrailingSlash(fs::path(path).parent_path().string());
}

// One expansion run: the names under expansion and the size budget.
class TExpander {
 public:
  TExpander(const TSpecialFolders& folders, const TEnvironment& environment)
      : folders_(folders), environment_(environment) {}

  // "$(name)" first; the "%name%" markers are looked for in the text between them, never in a
  // value already inserted (values are expanded on their own).
  std::string Expand(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
      // Each pass takes the next "$(" and the first ")" after it; when either is missing the loop
      // stops, and the rest goes through ExpandPercents whole, so an unclosed "$(" is kept as
      // text.
      const std::size_t open = text.find("$(", pos);
      const std::size_t close = open == std::string_view::npos ? open : text.find(')', open + 2);
      if (close == std::string_view::npos) break;
      out += ExpandPercents(text.substr(pos, open - pos));
      std::optional<std::string> value = Value(text.substr(open + 2, close - open - 2));
      if (value) {
        // Avoids a doubled slash: with A = "/h/", "$(A)/x" becomes "/h/x".
        if (value->ends_with('/') && text.substr(close + 1).starts_with('/')) value->pop_back();
        out += *value;
      } else {
        out.append(text.substr(open, close + 1 - open));
      }
      pos = close + 1;
    }
    out += ExpandPercents(text.substr(pos));
    return out;
  }

  // The expanded value of a name, or nothing when it is unknown or already being expanded.
  std::optional<std::string> Value(std::string_view name) {
    if (name.empty() || inserted_ > kExpansionLimit) return std::nullopt;
    const std::string folded = FoldName(name);
    // Names are compared folded, so a differently cased spelling inside a value still counts as a
    // cycle. With A = "$(B)" and B = "$(A)", expanding A pushes A, then B pushes B, and the inner
    // A is found active, so it stays as "$(A)".
    for (const std::string& active : active_) {
      if (active == folded) return std::nullopt;
    }
    const std::optional<std::string> raw = Lookup(name);
    if (!raw) return std::nullopt;
    active_.push_back(folded);
    std::string value = Expand(*raw);
    active_.pop_back();
    // Counts nested values too: inner Value calls add their own sizes before the outer call adds
    // its whole result.
    inserted_ += value.size();
    return value;
  }

 private:
  // The three passes set the precedence: an environment key with the exact spelling, then one that
  // matches ignoring case, then a special folder with a non-empty path.
  std::optional<std::string> Lookup(std::string_view name) const {
    for (const auto& [key, value] : environment_) {
      if (key == name) return value;
    }
    for (const auto& [key, value] : environment_) {
      if (SameName(key, name)) return value;
    }
    for (const TSpecialFolder& folder : folders_) {
      if (!folder.Path.empty() && SameName(folder.Name, name)) return folder.Path;
    }
    return std::nullopt;
  }

  std::string ExpandPercents(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t open = text.find('%', pos);
      const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
      if (close == std::string_view::npos) break;
      out.append(text.substr(pos, open - pos));
      if (std::optional<std::string> value = Value(text.substr(open + 1, close - open - 1))) {
        out += *value;
        pos = close + 1;
      } else {
        // Not a name: the closing "%" may open the next one ("50% of %HOME%").
        out.append(text.substr(open, close - open));
        // Trace for that text: " of " is no name, so "% of " is copied and the search restarts at
        // the "%" before HOME, which then pairs with the last "%".
        pos = close;
      }
    }
    out.append(text.substr(pos));
    return out;
  }

  const TSpecialFolders& folders_;
  const TEnvironment& environment_;
  std::vector<std::string> active_;
  std::size_t inserted_ = 0;
};

}  // namespace

std::string ProgramName() {
  static const std::string name = [] {
    const fs::path path = platform::ExecutablePath();
    return path.stem().string();
  }();
  return name;
}

std::string ProgramFolderOf(std::string_view executableFolder) {
  const std::string folder = WithTrailingSlash(std::string(executableFolder));
  // The search runs on the folded copy so any case of "Win32" matches, and the cut keeps the slash
  // before it: "/opt/q/Win32/Debug/" gives "/opt/q/".
  const std::string folded = FoldName(folder);
  const std::size_t win32 = folded.find("/win32/");
  return win32 == std::string::npos ? folder : folder.substr(0, win32 + 1);
}

std::string XPATH() { return ProgramFolderOf(ExecutableFolder()); }

std::string StripBuildFolders(std::string_view folder) {
  std::string path = WithoutTrailingSlash(std::string(folder));
  // Removes the last component while it is "Win32" or "Debug": "/p/Win32/Debug" loses "Debug",
  // then "Win32", and gives "/p/". The size check stops at "/", and a slash at index 0 keeps the
  // root.
  for (;;) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || path.size() <= 1) break;
    const std::string_view last = std::string_view(path).substr(slash + 1);
    if (!SameName(last, "Win32") && !SameName(last, "Debug")) break;
    path.erase(slash == 0 ? 1 : slash);
  }
  return WithTrailingSlash(path);
}

std::string ProgramFolderForDefaults() { return StripBuildFolders(ExecutableFolder()); }

TEnvironment CurrentEnvironment() {
  return platform::Environment();
}

std::string ExpandVariables(std::string_view text, const TSpecialFolders& folders,
                            const TEnvironment& environment) {
  return TExpander(folders, environment).Expand(text);
}

std::string EncodeDirWith(std::string_view absoluteFolder, const TSpecialFolders& folders) {
  // The first match in table order wins. The match is by exact bytes and must end at a "/" or at
  // the end: with a folder at "/home/u", "/home/u/docs" gives "%<name>%/docs", while "/home/user"
  // is left unchanged.
  for (const TSpecialFolder& folder : folders) {
    if (folder.Path.empty()) continue;
    const std::string_view path = folder.Path;
    if (absoluteFolder.starts_with(path) &&
        (absoluteFolder.size() == path.size() || absoluteFolder[path.size()] == '/')) {
      return "%" + std::string(folder.Name) + "%" + std::string(absoluteFolder.substr(path.size()));
    }
  }
  return std::string(absoluteFolder);
}

std::string EncodeDir(std::string_view folder) {
  if (folder.empty()) return {};
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(folder), error);
  if (error) absolute = fs::path(folder);
  return EncodeDirWith(absolute.string(), SpecialFolders());
}

std::string DecodeDirWith(std::string_view text, const TSpecialFolders& folders,
                          const TEnvironment& environment) {
  TExpander expander(folders, environment);
  std::string result(text);
  for (const TSpecialFolder& folder : folders) {
    const std::string marker = "%" + std::string(folder.Name) + "%";
    if (!StartsWithIgnoringCase(text, marker)) continue;
    // Value looks the name up like any marker, so an environment variable of the same name wins
    // over the folder's path, and the value comes back already expanded.
    if (std::optional<std::string> value = expander.Value(folder.Name)) {
      result = JoinPath(std::move(*value), text.substr(marker.size()));
    }
    break;
  }
  return ExpandVariables(result, folders, environment);
}

std::string DecodeDir(std::string_view text) {
  std::string result = DecodeDirWith(text, SpecialFolders(), CurrentEnvironment());
  std::error_code error;
  // Only an existing directory is made absolute; anything else is returned as decoded, possibly
  // relative.
  if (!result.empty() && fs::is_directory(result, error)) {
    fs::path absolute = fs::absolute(result, error);
    if (!error) result = absolute.string();
  }
  return result;
}

std::string VolumeRootOf(std::string_view absoluteFolder) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos < absoluteFolder.size()) {
    std::size_t end = absoluteFolder.find('/', pos);
    if (end == std::string_view::npos) end = absoluteFolder.size();
    if (end > pos) parts.push_back(absoluteFolder.substr(pos, end - pos));
    pos = end + 1;
  }
  std::size_t depth = 0;  // components that make up the mount folder
  // "/media/u/stick/d" gives "/media/u/stick", "/run/media/u/stick/d" gives "/run/media/u/stick"
  // and "/mnt/x/d" gives "/mnt/x"; a path shorter than its mount folder, such as "/media/u", gives
  // "/".
  if (!parts.empty() && parts[0] == "mnt") depth = 2;
  if (!parts.empty() && parts[0] == "media") depth = 3;
  if (parts.size() >= 2 && parts[0] == "run" && parts[1] == "media") depth = 4;
  if (depth == 0 || parts.size() < depth) return "/";
  std::string root;
  for (std::size_t i = 0; i < depth; ++i) root += "/" + std::string(parts[i]);
  return root;
}

std::optional<std::string> NearestExistingFolder(std::string_view folder) {
  if (folder.empty()) return std::nullopt;
  std::error_code error;
  fs::path path = fs::absolute(fs::path(folder), error).lexically_normal();
  if (error) return std::nullopt;
  std::string text = WithoutTrailingSlash(path.string());
  // A missing mount folder means the volume is gone; without this check the climb would stop at a
  // parent on another volume.
  if (!fs::is_directory(VolumeRootOf(text), error)) return std::nullopt;
  while (!fs::is_directory(text, error)) {
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos || text == "/") return std::nullopt;
    text.erase(slash == 0 ? 1 : slash);
  }
  return text;
}

}  // namespace quorrin::velmora
