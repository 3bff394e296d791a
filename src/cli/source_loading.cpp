/*
 * Loads the program a command works on, from a file or from standard input, and answers a tape's
 * choice of program with the --program value, refusing a value the tape cannot meet.
 */
#include <cstddef>

#include "cli/commands.h"
#include "cli/messages.h"
#include "core/errors.h"
#include "core/tape_selection.h"
#include "core/text.h"

namespace quorrin::cli {

CLI::Option* AddProgramOption(CLI::App& sub, int& program) {
  return sub.add_option("--program", program, "Which BASIC program of a .TAP source (1 = first)")
      ->check(CLI::PositiveNumber);
}

TLoadedProgram LoadSource(const TPlace& place, int program, const TCliContext& ctx) {
  bool asked = false;
  // Returns the 1-based --program number; 0, the default, means none was given, so the choices go
  // into the error instead. With three programs, 3 returns 3 and 4 is refused.
  auto choose = [&](const std::vector<TTapeProgram>& programs) -> std::size_t {
    asked = true;
    if (program == 0) {
      std::vector<std::u16string> choices;
      for (std::size_t i = 0; i < programs.size(); ++i) {
        choices.push_back(SelectionText(i + 1, programs[i], ctx.DecimalSeparator()));
      }
      throw EUsage(msg::ChooseTapeProgram(choices));
    }
    if (static_cast<std::size_t>(program) > programs.size()) {
      throw EUsage(msg::TapeProgramOutOfRange(program, programs.size()));
    }
    return static_cast<std::size_t>(program);
  };
  // A stream's format comes from UseFormats, and the parser gets stdin as its name.
  TLoadedProgram loaded = place.IsStream()
                              ? ParseProgram(ctx.ReadInput(), place.Format, u"stdin", choose)
                              : LoadProgram(place.Path, choose);
  // A tape with one program is loaded without asking; a --program past it is still wrong.
  if (loaded.Kind == TFileKind::TAP && !asked && program > 1) {
    throw EUsage(msg::TapeProgramOutOfRange(program, 1));
  }
  return loaded;
}

void PrintLines(std::ostream& out, const TListing& lines) {
  // Each line is converted from UTF-16 to UTF-8 and ended with LF.
  for (const auto& line : lines) out << Utf16ToUtf8(line) << '\n';
}

}  // namespace quorrin::cli
