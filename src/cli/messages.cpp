/*
 * Builds the command-line messages as UTF-8 text: counts in decimal, tape choices passed through
 * VisibleUtf8, and the option names written as the user types them.
 */
#include "cli/messages.h"

#include "core/messages.h"

namespace quorrin::msg {

std::string NotATapeFile(const std::string& path) {
  return "\"" + path + "\" is not a .TAP file";
}
// A heading with the count comes first, then one line per choice, so a tape with three programs
// gives four lines.
std::string ChooseTapeProgram(const std::vector<std::u16string>& choices) {
  std::string text = "The .TAP file holds " +
                     std::to_string(static_cast<long long>(choices.size())) +
                     " BASIC programs; choose one with --program N:";
  for (const auto& choice : choices) text += "\n" + VisibleUtf8(choice);
  return text;
}
// Only the count decides singular or plural: a count of 1 gives "holds 1 BASIC program", 2 gives
// "holds 2 BASIC programs".
std::string TapeProgramOutOfRange(long long number, std::size_t count) {
  return "--program " + std::to_string(number) + " is out of range: the .TAP file holds " +
         std::to_string(static_cast<long long>(count)) +
         (count == 1 ? " BASIC program" : " BASIC programs");
}
std::string StreamNeedsFormat() {
  return "- stands for standard input or output: say what its data is with --format bas, tap or "
         "txt";
}
std::string FormatWithoutStream() {
  return "--format names the data of -, which neither SOURCE nor TARGET is";
}
std::string TooManyFormats() {
  return "--format is given once, or twice when SOURCE and TARGET are both - (the source's "
         "first)";
}
std::string CannotReadStandardInput(const std::string& reason) {
  return "Cannot read standard input. " + reason;
}
std::string CannotWriteStandardOutput() {
  return "Cannot write standard output";
}
std::string NetworkModuleNotLoaded(const std::string& reason) {
  return "--tokenizer external: cannot load the network part of quorrin-cli: " + reason;
}
// path is the module file that was tried; version is the version this quorrin-cli was built as.
std::string NetworkModuleOfOtherBuild(const std::string& path, const std::string& version) {
  return path + " belongs to another build than quorrin-cli " + version;
}
std::string NetworkNotInBuild() {
  return "--tokenizer external: this quorrin-cli was built without the network; use the internal "
         "tokenizer";
}

}  // namespace quorrin::msg
