#include <memory>

#include "cli/commands.h"
#include "core/errors.h"
#include "core/messages.h"

namespace quorrin::cli {

namespace {

struct TOptions {
  std::string Source;
  std::string Target;
  bool Pad = false;
  int Program = 0;
  std::string TapExists;  // "", "overwrite" or "append"
  TTokenizerChoice Tokenizer;
};

void Convert(const TOptions& opts, const TCliContext& ctx) {
  const TLoadedProgram source = LoadSource(opts.Source, opts.Program, ctx);

  TProgramToSave program;
  if (source.HasImage) program.Image = source.Image;
  program.Info = source.Info;
  program.Version = source.Header.value_or(THeaderVersion{});
  program.Lines = source.Lines;

  TSaveOptions options;
  options.Pad = opts.Pad;
  options.AskTapeExists = [&opts] {
    if (opts.TapExists.empty()) throw EFailure(msg::TapExists());
    return opts.TapExists == "append" ? TTapeExists::Append : TTapeExists::Overwrite;
  };
  UseTokenizer(opts.Tokenizer, ctx, program.Lines, options);
  if (SaveProgram(opts.Target, program, options) == TSaveResult::NothingToSave) {
    throw EFailure(msg::NothingToSave());
  }
}

}  // namespace

TCommand AddConvertCommand(CLI::App& app, const TCliContext& ctx) {
  auto opts = std::make_shared<TOptions>();
  CLI::App* sub = app.add_subcommand(
      "convert", "Write a program to a .BAS, .TAP or text file, chosen by the target's extension");
  sub->add_option("SOURCE", opts->Source, "The program file to read")->required();
  sub->add_option("TARGET", opts->Target, "The file to write")->required();
  sub->add_flag("--pad", opts->Pad, "Pad a .BAS target to whole 128-byte records");
  AddProgramOption(*sub, opts->Program);
  sub->add_option("--tap-exists", opts->TapExists,
                  "What to do with an existing .TAP target: overwrite or append")
      ->check(CLI::IsMember({"overwrite", "append"}));
  AddTokenizerOptions(*sub, opts->Tokenizer);
  return {sub, [opts, &ctx] { Convert(*opts, ctx); }};
}

}  // namespace quorrin::cli
