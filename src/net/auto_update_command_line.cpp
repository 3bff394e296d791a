/*
 * Reads and edits the switches that carry an update from one run to the next, and builds the one
 * that hands over the old executable. FindSwitch finds a switch by the name between its leading
 * "/" and the first "=" or ":". SwitchValue and RemoveSwitch build on it, while HasArgument and
 * RemoveArgument match a whole argument exactly.
 */
#include "net/auto_update_command_line.h"

#include <algorithm>

#include "velmora/ini_tree.h"

namespace quorrin::net {

namespace {

std::string_view Trimmed(std::string_view text) {
  // Any byte up to and including the space counts as blank, so tabs, line ends and other control
  // bytes are trimmed too.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The position of the first switch named `name`, or the end.
std::vector<std::string>::const_iterator FindSwitch(const std::vector<std::string>& arguments,
                                                    std::string_view name) {
  return std::find_if(arguments.begin(), arguments.end(), [name](const std::string& argument) {
    if (!argument.starts_with('/')) return false;
    // For "/AUTOUPDATE=/opt/a:b" the first of either separator is the "=", so the name is
    // "AUTOUPDATE"; an argument with neither, such as "/ELEVATED", is all name and has no value.
    const std::size_t end = argument.find_first_of("=:");
    const std::string_view switchName = std::string_view(argument).substr(
        1, end == std::string::npos ? std::string::npos : end - 1);
    return velmora::SameName(switchName, name);
  });
}

}  // namespace

std::string AutoUpdateSwitch(const std::string& executable) {
  // The quotes keep a path with blanks in one piece, and SwitchValue strips them again, so the
  // value comes back unchanged.
  const bool quote = executable.find_first_of(" \t") != std::string::npos;
  return "/AUTOUPDATE=" + (quote ? "\"" + executable + "\"" : executable);
}

std::string SwitchValue(const std::vector<std::string>& arguments, std::string_view name) {
  const auto found = FindSwitch(arguments, name);
  if (found == arguments.end()) return {};
  const std::size_t separator = found->find_first_of("=:");
  if (separator == std::string::npos) return {};
  std::string_view value = Trimmed(std::string_view(*found).substr(separator + 1));
  // Quotes go only when they stand at both ends: "\"/opt/my app\"" gives /opt/my app, while a lone
  // leading quote stays.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = Trimmed(value.substr(1, value.size() - 2));
  }
  return std::string(value);
}

bool RemoveSwitch(std::vector<std::string>& arguments, std::string_view name) {
  const auto found = FindSwitch(arguments, name);
  if (found == arguments.end()) return false;
  arguments.erase(found);
  return true;
}

bool HasArgument(const std::vector<std::string>& arguments, std::string_view text) {
  // An exact, case-sensitive comparison, unlike the switch lookup through SameName.
  return std::find(arguments.begin(), arguments.end(), text) != arguments.end();
}

bool RemoveArgument(std::vector<std::string>& arguments, std::string_view text) {
  const auto found = std::find(arguments.begin(), arguments.end(), text);
  if (found == arguments.end()) return false;
  arguments.erase(found);
  return true;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    // Nothing is quoted, so this text cannot be split back into the same arguments.
    if (!text.empty()) text += ' ';
    text += argument;
  }
  return text;
}

}  // namespace quorrin::net
