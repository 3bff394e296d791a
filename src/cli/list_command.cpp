/*
 * Adds the list subcommand, whose action sets the format of a - source, loads the chosen program
 * and prints its lines to the context's output.
 */
#include <memory>

#include "cli/commands.h"

namespace quorrin::cli {

TCommand AddListCommand(CLI::App& app, const TCliContext& ctx) {
  struct TOptions {
    TPlace Source;
    int Program = 0;
    std::vector<std::string> Formats;
  };
  auto opts = std::make_shared<TOptions>();
  CLI::App* sub = app.add_subcommand("list", "Print the listing of a .BAS, .TAP or .TXT file");
  sub->add_option("SOURCE", opts->Source.Path, "The program file, or - for standard input")
      ->required();
  AddProgramOption(*sub, opts->Program);
  AddFormatOption(*sub, opts->Formats);
  return {sub, [opts, &ctx] {
            // Must run before LoadSource, which reads a stream in the format set here.
            UseFormats(opts->Formats, {&opts->Source});
            PrintLines(ctx.Out, LoadSource(opts->Source, opts->Program, ctx).Lines);
          }};
}

}  // namespace quorrin::cli
