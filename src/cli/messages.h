#pragma once
// The messages of quorrin-cli, word for word as it prints them.

#include <string>
#include <vector>

namespace quorrin::msg {

// Choosing files and programs on the command line.
std::string NotATapeFile(const std::string& path);
// The tape holds several programs and none was chosen; `choices` are their selection-list texts.
std::string ChooseTapeProgram(const std::vector<std::u16string>& choices);
std::string TapeProgramOutOfRange(long long number, std::size_t count);
// "-" as SOURCE or TARGET (standard input, standard output) and --format, which names its data.
std::string StreamNeedsFormat();
std::string FormatWithoutStream();
std::string TooManyFormats();
std::string CannotReadStandardInput(const std::string& reason);
std::string CannotWriteStandardOutput();
// --tokenizer external when the network part of quorrin-cli, a module of its own, cannot be used;
// `reason` names the module's file.
std::string NetworkModuleNotLoaded(const std::string& reason);
std::string NetworkModuleOfOtherBuild(const std::string& path, const std::string& version);
// --tokenizer external in a quorrin-cli built without the network.
std::string NetworkNotInBuild();

}  // namespace quorrin::msg
