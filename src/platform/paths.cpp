/*
 * Converts UTF-8 strings to and from paths through std::u8string, which the path reads as UTF-8
 * rather than the code page.
 */
#include "platform/files.h"

namespace quorrin::platform {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace quorrin::platform
