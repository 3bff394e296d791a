#include "cli/app.h"

#include <algorithm>
#include <clocale>
#include <string>

#include "cli/commands.h"
#include "core/errors.h"
#include "core/text.h"

namespace quorrin::cli {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The decimal separator of the user's locale. The process's locale is put back afterwards so
// that no number conversion elsewhere starts to depend on the user's settings.
char16_t LocaleDecimalSeparator() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string saved = current ? current : "C";
  char16_t separator = u'.';
  if (std::setlocale(LC_ALL, "") != nullptr) {
    const std::lconv* conv = std::localeconv();
    const std::u16string point = conv && conv->decimal_point ? Utf8ToUtf16(conv->decimal_point) : u"";
    if (point.size() == 1) separator = point[0];
  }
  std::setlocale(LC_ALL, saved.c_str());
  return separator;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const TCliContext ctx{out, err, LocaleDecimalSeparator()};
  CLI::App app{"Lists and converts ZX Spectrum Next BASIC programs (.BAS, .TAP, .TXT)",
               "quorrin-cli"};
  app.require_subcommand(1);

  // Every command registers here, one line each; the Add...Command functions are declared in
  // commands.h, one source file per command.
  const std::vector<TCommand> commands = {
      AddListCommand(app, ctx),
      AddProgramsCommand(app, ctx),
      AddConvertCommand(app, ctx),
      AddRenumberCommand(app, ctx),
  };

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
