#pragma once
// The switches that hand an update from one run to the next, over an argument vector (the
// program's arguments without the program itself).
//
// A switch is an argument that begins with "/": its name runs up to "=" or ":" and is compared
// in upper case; its value is the rest, trimmed, without enclosing double quotes.

#include <string>
#include <string_view>
#include <vector>

namespace quorrin::net {

// Added by a run that restarts itself with administrator rights only to move the files.
inline constexpr std::string_view kElevatedSwitch = "/ELEVATED";

// "/AUTOUPDATE=" and the old executable, in double quotes when the path holds a blank.
std::string AutoUpdateSwitch(const std::string& executable);

// The value of the first switch named `name` (upper case); empty when there is none.
std::string SwitchValue(const std::vector<std::string>& arguments, std::string_view name);
// Removes the first switch named `name` with its value; false when there was none.
bool RemoveSwitch(std::vector<std::string>& arguments, std::string_view name);

// Whether an argument is exactly `text`, and removing the first such argument.
bool HasArgument(const std::vector<std::string>& arguments, std::string_view text);
bool RemoveArgument(std::vector<std::string>& arguments, std::string_view text);

// The arguments joined by blanks, for the log.
std::string JoinArguments(const std::vector<std::string>& arguments);

}  // namespace quorrin::net
