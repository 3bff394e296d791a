/*
 * Builds the store's user-facing message text; the section is quoted as given.
 */
#include "velmora/messages.h"

namespace quorrin::msg {

std::string SettingsOutsideBranch(const std::string& section) {
  return "Cannot write settings outside a program's branch: \"" + section + "\"";
}

}  // namespace quorrin::msg
