/*
 * Adds the convert subcommand: CLI11 fills one shared TOptions, and the returned action runs
 * Convert, which sets the format of any - place, loads the chosen program and saves its image,
 * information, header version and lines to the target.
 */
#include <memory>

#include "cli/commands.h"

namespace quorrin::cli {

namespace {

struct TOptions {
  TPlace Source;
  TPlace Target;
  int Program = 0;
  std::vector<std::string> Formats;
  TTargetOptions Output;
};

void Convert(TOptions& opts, const TCliContext& ctx) {
  UseFormats(opts.Formats, {&opts.Source, &opts.Target});
  const TLoadedProgram source = LoadSource(opts.Source, opts.Program, ctx);

  TProgramToSave program;
  if (source.HasImage) program.Image = source.Image;
  program.Info = source.Info;
  // A source without a header is saved with a default-constructed THeaderVersion.
  program.Version = source.Header.value_or(THeaderVersion{});
  program.Lines = source.Lines;
  SaveTarget(opts.Target, program, opts.Output, ctx, ProgramName(opts.Source, source));
}

}  // namespace

TCommand AddConvertCommand(CLI::App& app, const TCliContext& ctx) {
  auto opts = std::make_shared<TOptions>();
  CLI::App* sub = app.add_subcommand(
      "convert", "Write a program to a .BAS, .TAP or text file, chosen by the target's extension");
  sub->add_option("SOURCE", opts->Source.Path, "The program file to read, or - for standard input")
      ->required();
  sub->add_option("TARGET", opts->Target.Path, "The file to write, or - for standard output")
      ->required();
  AddProgramOption(*sub, opts->Program);
  AddFormatOption(*sub, opts->Formats);
  AddTargetOptions(*sub, opts->Output);
  // The action holds the shared options so that the fields CLI11 writes into outlive this call;
  // ctx is held by reference and must outlive the action.
  return {sub, [opts, &ctx] { Convert(*opts, ctx); }};
}

}  // namespace quorrin::cli
