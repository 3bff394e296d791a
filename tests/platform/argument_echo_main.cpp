// Started by the process tests: writes the arguments it received after the first, and its own
// executable's path, to the file named by the first, each followed by a NUL byte. The file
// appears complete or not at all.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  using namespace quorrin::platform;
  const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
  if (arguments.empty()) return 2;
  std::string text = ExecutablePath() + '\0';
  for (std::size_t i = 1; i < arguments.size(); ++i) text += arguments[i] + '\0';

  const std::string part = arguments[0] + ".part";
  TFile file;
  if (file.CreateNew(part) != 0) return 1;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (file.WriteAll({bytes, text.size()}) != 0 || file.Close() != 0) return 1;
  return RenameOver(part, arguments[0]) == 0 ? 0 : 1;
}
