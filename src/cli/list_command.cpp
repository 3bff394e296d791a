#include <memory>

#include "cli/commands.h"

namespace quorrin::cli {

TCommand AddListCommand(CLI::App& app, const TCliContext& ctx) {
  struct TOptions {
    std::string Source;
    int Program = 0;
  };
  auto opts = std::make_shared<TOptions>();
  CLI::App* sub = app.add_subcommand("list", "Print the listing of a .BAS, .TAP or .TXT file");
  sub->add_option("SOURCE", opts->Source, "The program file")->required();
  AddProgramOption(*sub, opts->Program);
  return {sub, [opts, &ctx] { PrintLines(ctx.Out, LoadSource(opts->Source, opts->Program, ctx).Lines); }};
}

}  // namespace quorrin::cli
