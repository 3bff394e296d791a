#pragma once
// What the program asks of the system about itself and its user: its executable, the
// environment and the user's home folder. Text is UTF-8 on every system.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorrin::platform {

// The absolute path of the running executable; "" when the system cannot tell.
std::string ExecutablePath();

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> GetEnv(const std::string& name);

// Name and value of every variable, in the order of the process environment.
std::vector<std::pair<std::string, std::string>> Environment();

// The user's home folder from the system's user database (not from $HOME), without a trailing
// separator; "" when there is none.
std::string AccountHome();

}  // namespace quorrin::platform
