#pragma once
// The settings store: named values in a hierarchy of sections, read with defaults.
//
// A branch of the store ("\Software\Velmora\<name>", see BranchName) is one text file,
// <config>/Velmora/<name>.ini, where <config> is $QUORRIN_CONFIG_HOME, else $XDG_CONFIG_HOME,
// else ~/.config. A store object works on one branch: a section path is "\"-separated below that
// branch ("Targets\prog.bas"), or absolute when it begins with "\": "\Software\Velmora\Leafmire"
// followed by "\CONFIG" reaches the guide viewer's branch from any store object. Names of sections
// and values compare without regard to ASCII case.
//
// Missing sections and values are never errors: reads give the default. Every write is saved at
// once; a write that cannot be saved raises EFileError (core/errors.h) naming the file. Store
// objects of one process that reach the same branch share its data, so none loses another's
// writes. A damaged settings file reads as empty and is kept as "<file>.bad" at the next write.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/ini_tree.h"

namespace quorrin::velmora {

class TBranchFile;

// The maker's name: the folder of every branch file.
inline constexpr std::string_view kCompanyName = "Velmora";

// "\Software\Velmora\" + name.
std::string BranchName(std::string_view name);

// The folder that holds the makers' folders of branch files (see above), without a trailing "/".
std::string ConfigHome();

class TIniFile {
 public:
  // A store object for the branch at the absolute path `branch` (normally BranchName(...)). With
  // any other path only absolute section paths reach a branch.
  explicit TIniFile(std::string branch);
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& Branch() const { return branch_; }
  // The file that holds this object's own branch.
  std::string FileName() const;

  // An empty `name` stands for the section's unnamed value throughout.
  std::string ReadString(std::string_view section, std::string_view name,
                         std::string_view defaultValue);
  // Creates the section and its parents as needed.
  void WriteString(std::string_view section, std::string_view name, std::string_view text);
  // A text value gives its decimal number; `defaultValue` when it holds none.
  std::int32_t ReadInteger(std::string_view section, std::string_view name,
                           std::int32_t defaultValue);
  // Stores a number, or its decimal text when the value already exists as text.
  void WriteInteger(std::string_view section, std::string_view name, std::int32_t value);
  // Read as an integer: true when not 0. Written as the text "1" or "0".
  bool ReadBool(std::string_view section, std::string_view name, bool defaultValue);
  void WriteBool(std::string_view section, std::string_view name, bool value);

  bool SectionExists(std::string_view section);
  // Removes the section with all its values and sub-sections; nothing when it is missing.
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view name);
  // The names of the direct sub-sections, in the store's order (by name, ignoring ASCII case).
  std::vector<std::string> ReadSubSections(std::string_view section);

 private:
  struct TTarget;
  TTarget Resolve(std::string_view section) const;
  TTarget ResolveForWrite(std::string_view section) const;
  // The stored value, text or number as it was written; nothing when it is missing.
  std::optional<TIniValue> ReadValue(std::string_view section, std::string_view name) const;

  std::string branch_;
  std::string configHome_;
  std::string ownKey_;                  // folded company and name of the own branch
  std::vector<std::string> ownPrefix_;  // sections of `branch` below the branch itself
  std::shared_ptr<TBranchFile> own_;
};

// The store interface with folder names in their portable form (environment_funcs.h).
class TIniHelper : public TIniFile {
 public:
  using TIniFile::TIniFile;

  // The stored folder, decoded, or its nearest existing parent. `defaultValue` (decoded, and
  // moved up to its nearest existing parent as well) stands in when nothing is stored, and
  // when the stored folder's volume is gone altogether (removable media under /media, /run/media
  // or /mnt). A default whose volume is gone becomes the program folder. The result has no
  // trailing "/" (except "/" itself); an empty default and no stored value give "".
  std::string ReadDirectory(std::string_view section, std::string_view name,
                            std::string_view defaultValue);
  // Stores EncodeDir(folder).
  void WriteDirectory(std::string_view section, std::string_view name, std::string_view folder);
};

// The process-wide store object of the program's own branch (BranchName(ProgramName())), made on
// first use and kept to the end of the process.
TIniHelper& INI();

// A separate store object, owned by the caller, for BranchName(name); an empty name means the
// program's own branch (it shares its data with INI()).
std::unique_ptr<TIniHelper> DefaultINI(std::string_view name = {});

}  // namespace quorrin::velmora
