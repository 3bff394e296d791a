/*
 * Adds the programs subcommand, which prints one selection-list line per BASIC program on a tape
 * read from a file or standard input, numbered from 1.
 */
#include <memory>

#include "cli/commands.h"
#include "cli/messages.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/tape_selection.h"
#include "core/text.h"

namespace quorrin::cli {

TCommand AddProgramsCommand(CLI::App& app, const TCliContext& ctx) {
  auto tape = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("programs", "List the BASIC programs of a .TAP file");
  sub->add_option("TAPE", *tape, "The tape file, or - for a tape on standard input")->required();
  return {sub, [tape, &ctx] {
            const bool stream = TPlace{*tape}.IsStream();
            // A named file is checked by its kind before it is read; standard input has no name to
            // check, so its bytes go straight to ScanTape.
            if (!stream && FileKind(*tape) != TFileKind::TAP)
              throw EFailure(msg::NotATapeFile(*tape));
            const auto programs = ScanTape(stream ? ctx.ReadInput() : ReadFileBytes(*tape));
            // A tape with no BASIC program is a failure rather than empty output.
            if (programs.empty()) throw EFailure(msg::NoBasicProgramsOnTape());
            for (std::size_t i = 0; i < programs.size(); ++i) {
              ctx.Out << Utf16ToUtf8(SelectionText(i + 1, programs[i], ctx.DecimalSeparator()))
                      << '\n';
            }
          }};
}

}  // namespace quorrin::cli
