#include "cli/app.h"

#include <algorithm>
#include <clocale>
#include <string>

#include "cli/commands.h"
#include "cli/messages.h"
#include "core/errors.h"
#include "core/text.h"
#include "platform/console.h"
#include "platform/files.h"

namespace quorrin::cli {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The decimal separator of the user's locale (its numeric part alone is read). The process's
// locale is put back afterwards so that no number conversion elsewhere starts to depend on the
// user's settings.
char16_t LocaleDecimalSeparator() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = current ? current : "C";
  char16_t separator = u'.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const std::lconv* conv = std::localeconv();
    const std::u16string point =
        conv && conv->decimal_point ? Utf8ToUtf16(conv->decimal_point) : u"";
    if (point.size() == 1) separator = point[0];
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  return separator;
}

}  // namespace

std::vector<std::uint8_t> ReadStandardInput() {
  std::vector<std::uint8_t> bytes;
  if (const int error = platform::ReadStandardInput(bytes)) {
    throw EFailure(msg::CannotReadStandardInput(platform::ErrorText(error)));
  }
  return bytes;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const TReadInput& readInput) {
  const TCliContext ctx{out, err,
                        readInput ? readInput : [] { return std::vector<std::uint8_t>(); },
                        LocaleDecimalSeparator};
  CLI::App app{
      "Lists, converts, renumbers and checks ZX Spectrum Next BASIC programs (.BAS, "
      ".TAP, .TXT). A SOURCE or TARGET - is standard input or output.",
      "quorrin-cli"};
  app.set_version_flag("--version", "quorrin-cli " QUORRIN_VERSION, "Print the version and exit");
  app.require_subcommand(1);

  // Every command registers here, one line each; the Add...Command functions are declared in
  // commands.h, one source file per command.
  // clang-format off
  const std::vector<TCommand> commands = {
      AddListCommand(app, ctx),
      AddProgramsCommand(app, ctx),
      AddConvertCommand(app, ctx),
      AddRenumberCommand(app, ctx),
      AddCheckCommand(app, ctx),
  };
  // clang-format on

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them backwards
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e, out, err);
    return status == 0 ? kExitOk : kExitUsage;
  }

  try {
    for (const auto& command : commands) {
      if (command.Sub->parsed()) command.Run();
    }
  } catch (const EUsage& e) {
    err << e.what() << '\n';
    return kExitUsage;
  } catch (const EAbort&) {
    return kExitFailed;
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace quorrin::cli
