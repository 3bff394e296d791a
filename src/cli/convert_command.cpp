#include <memory>

#include "cli/commands.h"

namespace quorrin::cli {

namespace {

struct TOptions {
  std::string Source;
  std::string Target;
  int Program = 0;
  TTargetOptions Output;
};

void Convert(const TOptions& opts, const TCliContext& ctx) {
  const TLoadedProgram source = LoadSource(opts.Source, opts.Program, ctx);

  TProgramToSave program;
  if (source.HasImage) program.Image = source.Image;
  program.Info = source.Info;
  program.Version = source.Header.value_or(THeaderVersion{});
  program.Lines = source.Lines;
  SaveTarget(opts.Target, program, opts.Output, ctx);
}

}  // namespace

TCommand AddConvertCommand(CLI::App& app, const TCliContext& ctx) {
  auto opts = std::make_shared<TOptions>();
  CLI::App* sub = app.add_subcommand(
      "convert", "Write a program to a .BAS, .TAP or text file, chosen by the target's extension");
  sub->add_option("SOURCE", opts->Source, "The program file to read")->required();
  sub->add_option("TARGET", opts->Target, "The file to write")->required();
  AddProgramOption(*sub, opts->Program);
  AddTargetOptions(*sub, opts->Output);
  return {sub, [opts, &ctx] { Convert(*opts, ctx); }};
}

}  // namespace quorrin::cli
