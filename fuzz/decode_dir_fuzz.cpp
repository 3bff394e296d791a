// Portable folder names on arbitrary text, with an environment full of cycles and nesting:
// decoding must end, stay bounded, and undo encoding for plain absolute paths.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/environment_funcs.h"
#include "velmora/special_folders.h"

namespace {

using namespace quorrin::velmora;

const TSpecialFolders& Folders() {
  static const TSpecialFolders folders = SpecialFoldersOf({"/home/fuzz", "/home/fuzz/.config",
                                                           "/home/fuzz/.local/share",
                                                           "/home/fuzz/.cache",
                                                           "/home/fuzz/.local/state",
                                                           "/home/fuzz/Documents",
                                                           "/home/fuzz/Pictures",
                                                           "/home/fuzz/Public"});
  return folders;
}

const TEnvironment& Environment() {
  static const TEnvironment environment = {
      {"HOME", "/home/fuzz"},
      {"A", "%B%/$(C)"},
      {"B", "$(A)%A%"},
      {"C", "%c%"},
      {"D", "/disk/"},
      {"E", "%E%%E%%E%%E%"},
      {"F", "$(D)$(D)$(D)$(D)%F%"},
      {"PERSONAL", "%APPDATA%/docs"},
      {"appdata", "$(PERSONAL)"},
  };
  return environment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string decoded = DecodeDirWith(text, Folders(), Environment());
  // Every insertion is bounded, so the result cannot grow without limit.
  if (decoded.size() > text.size() + 2 * 1024 * 1024) __builtin_trap();

  // A plain absolute path comes back from its portable form (a special folder itself gains "/").
  if (text.starts_with('/') && text.find('%') == std::string_view::npos &&
      text.find("$(") == std::string_view::npos) {
    static const TSpecialFolders plain = SpecialFoldersOf({"/home/fuzz", "/home/fuzz/.config",
                                                          "/home/fuzz/.local/share",
                                                          "/home/fuzz/.cache",
                                                          "/home/fuzz/.local/state",
                                                          "/home/fuzz/Documents",
                                                          "/home/fuzz/Pictures",
                                                          "/home/fuzz/Public"});
    const std::string back = DecodeDirWith(EncodeDirWith(text, plain), plain, {});
    if (back != text && back != std::string(text) + "/") __builtin_trap();
  }
  return 0;
}
