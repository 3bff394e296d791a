/*
 * Registers the output options shared by commands that write a program, and saves a program with
 * them: to a named file through SaveProgram, or to standard output as bytes built in memory in the
 * stream's format.
 */
#include "cli/commands.h"
#include "cli/messages.h"
#include "core/errors.h"
#include "core/messages.h"

namespace quorrin::cli {

void AddTargetOptions(CLI::App& sub, TTargetOptions& target) {
  sub.add_flag("--pad", target.Pad, "Pad a .BAS target to whole 128-byte records");
  sub.add_option("--tap-exists", target.TapExists,
                 "What to do with an existing .TAP target: overwrite or append")
      ->check(CLI::IsMember({"overwrite", "append"}));
  AddTokenizerOptions(sub, target.Tokenizer);
}

void SaveTarget(const TPlace& place, const TProgramToSave& program, const TTargetOptions& target,
                const TCliContext& ctx, std::u16string_view name) {
  TSaveOptions options;
  options.Pad = target.Pad;
  // Without --tap-exists this question is answered with a failure, not a default.
  options.AskTapeExists = [&target] {
    if (target.TapExists.empty()) throw EFailure(msg::TapExists());
    return target.TapExists == "append" ? TTapeExists::Append : TTapeExists::Overwrite;
  };
  // Runs before anything is saved, so a refused external tokenizer leaves the target untouched.
  UseTokenizer(target.Tokenizer, ctx, program.Lines, options);
  if (!place.IsStream()) {
    if (SaveProgram(place.Path, program, options) == TSaveResult::NothingToSave) {
      throw EFailure(msg::NothingToSave());
    }
    return;
  }
  // Built whole before the first byte goes out, so that a failure writes nothing.
  const auto bytes = BuildProgramFile(place.Format, program, options, name);
  if (!bytes) throw EFailure(msg::NothingToSave());
  ctx.Out.write(reinterpret_cast<const char*>(bytes->data()),
                static_cast<std::streamsize>(bytes->size()));
  // Flushing first lets the stream state show a failed write before success is assumed.
  ctx.Out.flush();
  if (!ctx.Out) throw EFailure(msg::CannotWriteStandardOutput());
}

}  // namespace quorrin::cli
