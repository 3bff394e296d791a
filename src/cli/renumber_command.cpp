/*
 * Adds the renumber subcommand. Its action sets the formats of any - place, loads the chosen
 * program and passes its image, header, lines and name to RenumberProgram with the step and the
 * integer-expression choice. The renumbered program keeps the source's header version; without
 * --output it is listed on standard output, otherwise it is saved to the target. Lines whose
 * computed references were left unchanged are reported on the error stream afterwards.
 */
#include <memory>
#include <optional>
#include <vector>

#include "cli/commands.h"
#include "core/messages.h"
#include "core/renumber_program.h"
#include "core/text.h"

namespace quorrin::cli {

namespace {

struct TOptions {
  TPlace Source;
  TPlace Target;  // empty: the listing goes to standard output
  // The option checks it to 1..100, so the cast to uint16_t below keeps its value.
  int Step = 10;
  bool IntExpr = true;
  int Program = 0;
  std::vector<std::string> Formats;
  TTargetOptions Output;
};

// Renumbers the source as the window does for a program just loaded. `computed` receives the
// lines whose computed references were left as they stood.
TProgramToSave RenumberSource(const TOptions& opts, const TCliContext& ctx,
                              std::vector<std::uint16_t>& computed, std::u16string& name) {
  const TLoadedProgram source = LoadSource(opts.Source, opts.Program, ctx);
  name = ProgramName(opts.Source, source);
  TRenumberSource request;
  // The request points into source, a local of this function, so it is used only before the
  // function returns.
  request.Image = source.HasImage ? &source.Image : nullptr;
  request.Header = HeaderInfo(source);
  request.Lines = &source.Lines;
  request.Name = name;
  TRenumberedProgram result =
      RenumberProgram(request, {static_cast<std::uint16_t>(opts.Step), opts.IntExpr});

  computed = std::move(result.ComputedReferenceLines);
  TProgramToSave program;
  program.Version = source.Header.value_or(THeaderVersion{});
  program.Image = std::move(result.Image);
  program.Info = result.Info;
  program.Lines = std::move(result.Lines);
  return program;
}

void RenumberCommand(TOptions& opts, const TCliContext& ctx) {
  UseFormats(opts.Formats, {&opts.Source, &opts.Target});
  std::vector<std::uint16_t> computed;
  std::u16string name;
  const TProgramToSave program = RenumberSource(opts, ctx, computed, name);
  // An empty Target path means -o was not given.
  if (opts.Target.Path.empty()) {
    PrintLines(ctx.Out, program.Lines);
  } else {
    SaveTarget(opts.Target, program, opts.Output, ctx, name);
  }
  // Said after the work is done, so that it never stands beside a failure.
  if (!computed.empty()) ctx.Err << msg::ComputedReferencesLeft(computed) << '\n';
}

}  // namespace

TCommand AddRenumberCommand(CLI::App& app, const TCliContext& ctx) {
  auto opts = std::make_shared<TOptions>();
  CLI::App* sub = app.add_subcommand(
      "renumber", "Renumber a program's lines and the line references inside it");
  sub->add_option("SOURCE", opts->Source.Path, "The program file to read, or - for standard input")
      ->required();
  sub->add_option("-o,--output", opts->Target.Path,
                  "Write the result to this file (.BAS, .TAP, else a text listing), or - for "
                  "standard output in the --format given, instead of listing it");
  sub->add_option("--step", opts->Step, "The default line step, 1 to 100 (default 10)")
      ->check(CLI::Range(1, 100));
  // The !--no-int-expr form clears IntExpr, so integer expressions stay on unless turned off.
  sub->add_flag("--int-expr,!--no-int-expr", opts->IntExpr,
                "Write rewritten references as integer expressions (%n); on by default");
  AddProgramOption(*sub, opts->Program);
  AddFormatOption(*sub, opts->Formats);
  AddTargetOptions(*sub, opts->Output);
  return {sub, [opts, &ctx] { RenumberCommand(*opts, ctx); }};
}

}  // namespace quorrin::cli
