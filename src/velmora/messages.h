#pragma once
// The messages of the settings store, word for word as the user reads them.

#include <string>

namespace quorrin::msg {

std::string SettingsOutsideBranch(const std::string& section);

}  // namespace quorrin::msg
