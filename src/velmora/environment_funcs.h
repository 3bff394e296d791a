#pragma once
// The program's name and folder, and folder names in a portable form: a folder below one of the
// special folders (special_folders.h) is stored as "%NAME%" and the rest of its path, so that it
// reads back as the same folder of another user or machine.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/special_folders.h"

namespace quorrin::velmora {

// The running executable's file name without its extension ("Quorrin"). Fixed at first use.
std::string ProgramName();

// The program folder, ending in "/": the executable's folder, or, when that path contains a
// component "Win32" (any case), the part before that component.
std::string XPATH();
std::string ProgramFolderOf(std::string_view executableFolder);

// The folder ReadDirectory falls back to: the executable's folder with trailing components named
// "Win32" or "Debug" (any case) removed one by one; ends in "/".
std::string ProgramFolderForDefaults();
std::string StripBuildFolders(std::string_view folder);

// Name and value of every variable, in the order of the process environment.
using TEnvironment = std::vector<std::pair<std::string, std::string>>;
TEnvironment CurrentEnvironment();

// Replaces every "$(name)" and then every "%name%" whose name is known by its value, expanded in
// turn (an inserted value is not searched again). Known names are the environment's variables and the special folders that have a path; a
// variable wins over a special folder of the same name, and names ignore case when no variable
// has the exact spelling. A name that is being expanded already stays as written, so cycles end;
// unknown names stay as written. A "$(name)" value that ends in "/" before a "/" loses its own.
// The expansion stops growing once it has inserted about 64 KiB.
std::string ExpandVariables(std::string_view text, const TSpecialFolders& folders,
                            const TEnvironment& environment);

// The portable form of a folder: made absolute, then the first special folder (in table order)
// that is the folder itself or one of its parents, compared by whole path components, is
// replaced by its marker. A folder under none of them stays as its absolute path. "" gives "".
std::string EncodeDir(std::string_view folder);
std::string EncodeDirWith(std::string_view absoluteFolder, const TSpecialFolders& folders);

// A folder from its portable form: a leading marker of a special folder becomes its path
// (joined to the rest with one "/"), then the variables are expanded (ExpandVariables); a
// result that names an existing folder is made absolute.
std::string DecodeDir(std::string_view text);
std::string DecodeDirWith(std::string_view text, const TSpecialFolders& folders,
                          const TEnvironment& environment);

// The folder itself when it exists, else its nearest existing parent, as an absolute path without
// a trailing "/" (except "/"). Nothing when the folder's volume is gone: the volume of a path is
// the mount folder of removable media (/media/<user>/<label>, /run/media/<user>/<label>,
// /mnt/<name>), or "/" for everything else.
std::optional<std::string> NearestExistingFolder(std::string_view folder);
std::string VolumeRootOf(std::string_view absoluteFolder);

}  // namespace quorrin::velmora
