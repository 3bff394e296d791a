// check: tokenizes a listing as convert would, writes nothing, and names every line the
// tokenizer refuses, one a line, in the form editors and build tools read: "FILE:LINE: message".

#include <memory>

#include "cli/commands.h"
#include "core/errors.h"
#include "core/listing_check.h"

namespace quorrin::cli {

TCommand AddCheckCommand(CLI::App& app, const TCliContext& ctx) {
  struct TOptions {
    TPlace Source;
    int Program = 0;
    std::vector<std::string> Formats;
  };
  auto opts = std::make_shared<TOptions>();
  CLI::App* sub = app.add_subcommand(
      "check",
      "Tokenize a program without writing anything and print every line the tokenizer refuses "
      "(exit status 1 when there is one)");
  sub->add_option("SOURCE", opts->Source.Path,
                  "The listing (or program) to check, or - for standard input")
      ->required();
  AddProgramOption(*sub, opts->Program);
  AddFormatOption(*sub, opts->Formats);
  return {sub, [opts, &ctx] {
            UseFormats(opts->Formats, {&opts->Source});
            const TLoadedProgram source = LoadSource(opts->Source, opts->Program, ctx);
            const std::string name = opts->Source.Name();
            const std::vector<TListingFault> faults = CheckListing(source.Lines);
            for (const TListingFault& fault : faults) {
              ctx.Out << name;
              if (fault.Line != 0) ctx.Out << ':' << fault.Line;
              ctx.Out << ": " << fault.Message << '\n';
            }
            if (!faults.empty()) throw EAbort();  // said above; the exit status tells the rest
          }};
}

}  // namespace quorrin::cli
