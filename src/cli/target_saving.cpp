#include "cli/commands.h"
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

void SaveTarget(const std::string& path, const TProgramToSave& program,
                const TTargetOptions& target, const TCliContext& ctx) {
  TSaveOptions options;
  options.Pad = target.Pad;
  options.AskTapeExists = [&target] {
    if (target.TapExists.empty()) throw EFailure(msg::TapExists());
    return target.TapExists == "append" ? TTapeExists::Append : TTapeExists::Overwrite;
  };
  UseTokenizer(target.Tokenizer, ctx, program.Lines, options);
  if (SaveProgram(path, program, options) == TSaveResult::NothingToSave) {
    throw EFailure(msg::NothingToSave());
  }
}

}  // namespace quorrin::cli
