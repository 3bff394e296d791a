/*
 * Maps section paths of the settings store onto branch files and reads and writes typed values in
 * them. The branch "\Software\<company>\<program>" lives in "<config
 * home>/<company>/<program>.ini". TIniFile opens its own branch when it is built, and Resolve maps
 * every section, relative or absolute, to a shared TBranchFile plus the path below the branch.
 * Reads run a lambda under TBranchFile::Read, and writes pass one to Write, whose return value
 * says whether the tree changed and must be saved. TIniHelper adds folder values kept in portable
 * form.
 */
#include "velmora/ini_files.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/errors.h"
#include "platform/system.h"
#include "velmora/branch_file.h"
#include "velmora/environment_funcs.h"
#include "velmora/messages.h"

namespace quorrin::velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSoftware = "Software";
constexpr std::string_view kBranchFileExtension = ".ini";
constexpr std::size_t kBranchDepth = 3;  // Software, company, program

// A path component as a file name: "/" and the bytes a file name cannot hold are written as
// "%" and two hex digits, and so is a leading "." (no hidden files, no "." or "..").
std::string FileNamePart(std::string_view name) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // "%" itself is escaped so that a literal "%2F" in a name cannot read as an escaped "/". For
    // example, "a/b" gives "a%2Fb" and ".cfg" gives "%2Ecfg".
    if (c < 0x20 || c == '/' || c == '%' || (i == 0 && c == '.')) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    } else {
      out.push_back(name[i]);
    }
  }
  return out;
}

// `name` in `folder`, or an entry already there whose name differs only in ASCII case: the
// store's names ignore case, the file system's do not.
fs::path EntryIn(const fs::path& folder, const std::string& name) {
  std::error_code error;
  // The exact spelling is tried first, then a scan for a case-insensitive match; when neither
  // exists, the exact name is returned so the file can be made under it.
  if (fs::exists(folder / name, error)) return folder / name;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (SameName(it->path().filename().string(), name)) return it->path();
  }
  return folder / name;
}

std::string BranchFilePath(const std::string& configHome, std::string_view company,
                           std::string_view name) {
  // Company "C" and program "Prog" under "/h/.config" give "/h/.config/C/Prog.ini", or an existing
  // "c/prog.INI" that EntryIn finds.
  const fs::path folder = EntryIn(configHome, FileNamePart(company));
  return EntryIn(folder, FileNamePart(name) + std::string(kBranchFileExtension)).string();
}

std::optional<std::int32_t> DecimalNumber(std::string_view text) {
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // Accepts only a whole decimal int32: "", "12 ", "+5" and values beyond 32 bits give nothing.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return number;
}

std::string EnvironmentValue(const char* name) {
  return platform::GetEnv(name).value_or("");
}

}  // namespace

std::string BranchName(std::string_view name) {
  return "\\" + std::string(kSoftware) + "\\" + std::string(kCompanyName) + "\\" +
         std::string(name);
}

std::string ConfigHome() {
  std::string home = EnvironmentValue("QUORRIN_CONFIG_HOME");
  if (home.empty()) home = EnvironmentValue("XDG_CONFIG_HOME");
  // A relative QUORRIN_CONFIG_HOME goes straight to the home folder without trying
  // XDG_CONFIG_HOME, since the second variable is read only when the first is empty.
  if (home.empty() || home.front() != '/') home = UserHome() + "/.config";
  return WithoutTrailingSlash(home);
}

struct TIniFile::TTarget {
  std::shared_ptr<TBranchFile> File;  // none: the path lies outside every branch
  std::vector<std::string> Path;      // below the branch
};

TIniFile::TIniFile(std::string branch) : branch_(std::move(branch)), configHome_(ConfigHome()) {
  const std::vector<std::string> parts = SplitSectionPath(branch_);
  // A branch outside "\Software\<company>\<program>" gets no file: its reads return their
  // defaults, and its writes throw through ResolveForWrite.
  if (parts.size() >= kBranchDepth && SameName(parts[0], kSoftware)) {
    // The parts below the program: "\Software\C\Prog\Ui" gives {"Ui"}, and relative sections are
    // appended to them.
    ownPrefix_.assign(parts.begin() + kBranchDepth, parts.end());
    ownKey_ = FoldName(parts[1]) + "\\" + FoldName(parts[2]);
    own_ = TBranchFile::Open(BranchFilePath(configHome_, parts[1], parts[2]));
  }
}

TIniFile::~TIniFile() = default;

std::string TIniFile::FileName() const {
  return own_ ? own_->Path() : std::string();
}

TIniFile::TTarget TIniFile::Resolve(std::string_view section) const {
  TTarget target;
  // A relative section lies below the own branch, so without an own file the target has none.
  if (!section.starts_with('\\')) {
    target.File = own_;
    target.Path = ownPrefix_;
    for (std::string& part : SplitSectionPath(section)) target.Path.push_back(std::move(part));
    return target;
  }
  std::vector<std::string> parts = SplitSectionPath(section);
  if (parts.size() < kBranchDepth || !SameName(parts[0], kSoftware)) return target;
  // The own branch by name, so that its spelling in the path does not matter.
  if (own_ && FoldName(parts[1]) + "\\" + FoldName(parts[2]) == ownKey_) {
    target.File = own_;
  } else {
    // For another program's branch the shared object for that file is fetched on each call.
    target.File = TBranchFile::Open(BranchFilePath(configHome_, parts[1], parts[2]));
  }
  target.Path.assign(parts.begin() + kBranchDepth, parts.end());
  return target;
}

TIniFile::TTarget TIniFile::ResolveForWrite(std::string_view section) const {
  TTarget target = Resolve(section);
  // Reads and erasures of such a section quietly do nothing; only writes raise.
  if (!target.File) throw EFailure(msg::SettingsOutsideBranch(std::string(section)));
  return target;
}

std::optional<TIniValue> TIniFile::ReadValue(std::string_view section,
                                             std::string_view name) const {
  std::optional<TIniValue> result;
  const TTarget target = Resolve(section);
  if (!target.File) return result;
  target.File->Read([&](const TIniSection& root) {
    const TIniSection* found = root.Find(target.Path);
    const TIniNamedValue* value = found ? found->FindValue(name) : nullptr;
    if (value != nullptr) result = value->Value;
  });
  return result;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue) {
  const std::optional<TIniValue> value = ReadValue(section, name);
  if (!value) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  // An integer value reads back as its decimal text.
  return std::to_string(std::get<std::int32_t>(*value));
}

void TIniFile::WriteString(std::string_view section, std::string_view name, std::string_view text) {
  const TTarget target = ResolveForWrite(section);
  target.File->Write([&](TIniSection& root) {
    return root.Ensure(target.Path).SetValue(name, std::string(text));
  });
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view name,
                                   std::int32_t defaultValue) {
  const std::optional<TIniValue> value = ReadValue(section, name);
  if (!value) return defaultValue;
  if (const auto* text = std::get_if<std::string>(&*value)) {
    // Text that is not a whole int32 yields the default, not 0.
    return DecimalNumber(*text).value_or(defaultValue);
  }
  return std::get<std::int32_t>(*value);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view name, std::int32_t value) {
  const TTarget target = ResolveForWrite(section);
  target.File->Write([&](TIniSection& root) {
    TIniSection& found = root.Ensure(target.Path);
    const TIniNamedValue* old = found.FindValue(name);
    // A value already stored as text stays text, so the key's stored type does not change.
    if (old != nullptr && std::holds_alternative<std::string>(old->Value)) {
      return found.SetValue(name, std::to_string(value));
    }
    return found.SetValue(name, value);
  });
}

bool TIniFile::ReadBool(std::string_view section, std::string_view name, bool defaultValue) {
  return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(std::string_view section, std::string_view name, bool value) {
  // Stored as text. ReadBool reads it through ReadInteger, so any nonzero number is true and
  // non-numeric text gives the default.
  WriteString(section, name, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) {
  bool exists = false;
  const TTarget target = Resolve(section);
  if (!target.File) return false;
  target.File->Read([&](const TIniSection& root) {
    const TIniSection* found = root.Find(target.Path);
    // The branch itself exists once it holds anything.
    exists = found != nullptr &&
             (!target.Path.empty() || !found->Values.empty() || !found->Children.empty());
  });
  return exists;
}

void TIniFile::EraseSection(std::string_view section) {
  const TTarget target = Resolve(section);
  if (!target.File) return;
  // Erase's result is passed on as Write's decision whether to save.
  target.File->Write([&](TIniSection& root) { return root.Erase(target.Path); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view name) {
  const TTarget target = Resolve(section);
  if (!target.File) return;
  target.File->Write([&](TIniSection& root) {
    TIniSection* found = root.Find(target.Path);
    return found != nullptr && found->EraseValue(name);
  });
}

std::vector<std::string> TIniFile::ReadSubSections(std::string_view section) {
  std::vector<std::string> names;
  const TTarget target = Resolve(section);
  if (!target.File) return names;
  target.File->Read([&](const TIniSection& root) {
    if (const TIniSection* found = root.Find(target.Path)) {
      // Each child's own Name is returned, not the map key.
      for (const auto& [key, child] : found->Children) names.push_back(child->Name);
    }
  });
  return names;
}

std::string TIniHelper::ReadDirectory(std::string_view section, std::string_view name,
                                      std::string_view defaultValue) {
  // No system pop-ups to hold back here: a missing volume simply does not exist.
  std::string adjusted;
  if (!defaultValue.empty()) {
    // The default is decoded and moved to its nearest existing folder; when that gives nothing,
    // the defaults folder without a trailing slash is used. An empty default gives "" when nothing
    // usable is stored.
    adjusted = NearestExistingFolder(DecodeDir(defaultValue))
                   .value_or(WithoutTrailingSlash(ProgramFolderForDefaults()));
  }
  const std::string stored = ReadString(section, name, "");
  if (stored.empty()) return adjusted;
  // A stored folder whose volume is gone falls back to the adjusted default; otherwise its nearest
  // existing parent is used.
  return NearestExistingFolder(DecodeDir(stored)).value_or(adjusted);
}

void TIniHelper::WriteDirectory(std::string_view section, std::string_view name,
                                std::string_view folder) {
  WriteString(section, name, EncodeDir(folder));
}

TIniHelper& INI() {
  // One helper per process for the branch named after the executable, built on the first call.
  static TIniHelper ini(BranchName(ProgramName()));
  return ini;
}

std::unique_ptr<TIniHelper> DefaultINI(std::string_view name) {
  // A new helper owned by the caller on each call; an empty name means the program's own branch.
  return std::make_unique<TIniHelper>(BranchName(name.empty() ? ProgramName() : name));
}

}  // namespace quorrin::velmora
