#pragma once
// The commands of quorrin-cli. Each Add...Command registers its subcommand and options on the
// application and returns what to run when the command line chose it; app.cpp runs it and turns
// its exceptions into the exit status.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_files.h"

namespace quorrin::cli {

// What every command may use while it runs.
struct TCliContext {
  std::ostream& Out;
  std::ostream& Err;
  // Standard input whole, for a SOURCE "-"; EFailure when it cannot be read.
  std::function<std::vector<std::uint8_t>()> ReadInput;
  // The decimal separator of the user's locale, for the "Kb" sizes; asked only when a size is
  // shown, since reading the locale costs a run every time.
  std::function<char16_t()> DecimalSeparator;
};

struct TCommand {
  CLI::App* Sub = nullptr;
  std::function<void()> Run;
};

// Wrong usage found only once the files are read (a --program beyond the tape's programs, or
// none given where the tape holds several): exit status 2 with the message.
class EUsage : public std::runtime_error {
 public:
  explicit EUsage(const std::string& message) : std::runtime_error(message) {}
};

TCommand AddListCommand(CLI::App& app, const TCliContext& ctx);
TCommand AddProgramsCommand(CLI::App& app, const TCliContext& ctx);
TCommand AddConvertCommand(CLI::App& app, const TCliContext& ctx);
// Defined in renumber_command.cpp.
TCommand AddRenumberCommand(CLI::App& app, const TCliContext& ctx);
TCommand AddCheckCommand(CLI::App& app, const TCliContext& ctx);

// Shared by the commands.

// Where a command reads or writes a program: a file, whose extension says what it holds, or "-",
// standard input (a SOURCE) or standard output (a TARGET), whose data --format names.
struct TPlace {
  std::string Path;
  TFileKind Format = TFileKind::Other;  // for "-": what the data is, from --format

  bool IsStream() const { return Path == "-"; }
  // How messages name a SOURCE: its path, or "<stdin>".
  std::string Name() const { return IsStream() ? "<stdin>" : Path; }
};

// The --format option of the commands that read or write a program.
void AddFormatOption(CLI::App& sub, std::vector<std::string>& formats);
// Gives each "-" among `places` (SOURCE first, then TARGET) its format: one --format serves
// every "-", two are the source's and the target's. EUsage when a "-" has none, or a --format
// has no "-" to describe. A TARGET not given has an empty Path.
void UseFormats(const std::vector<std::string>& formats, std::initializer_list<TPlace*> places);

// The program's name where it has no file name of its own to give: the file's name without
// folder and extension, or for standard input the tape program's name, else "stdin".
std::u16string ProgramName(const TPlace& source, const TLoadedProgram& loaded);

// The --program option: 1-based number of a tape's BASIC program, 0 when not given.
CLI::Option* AddProgramOption(CLI::App& sub, int& program);

// The --tokenizer and --tokenizer-url options of the commands that save: "internal" (default)
// or "external", the web service at the given address, else the configured one.
struct TTokenizerChoice {
  std::string Tokenizer = "internal";
  std::string URL;
};
void AddTokenizerOptions(CLI::App& sub, TTokenizerChoice& choice);
// Sets the tokenizer of a save. The service's notices go to standard error; when it failed on a
// listing that has lines, the save ends silently (EAbort) after them. `editorLines` are the lines
// that the notices and line numbers refer to.
void UseTokenizer(const TTokenizerChoice& choice, const TCliContext& ctx,
                  const TListing& editorLines, TSaveOptions& options);
// ENCODE's external step for --tokenizer external: the service at `url` ("" for the configured
// address), its notices on `err`. Without the network in the build, raises EUsage.
TExternalTokenizer ExternalTokenizer(const std::string& url, std::ostream& err,
                                     const TListing& editorLines);

// What convert and renumber share about their target: --pad, --tap-exists and the tokenizer.
struct TTargetOptions {
  bool Pad = false;
  std::string TapExists;  // "", "overwrite" or "append"
  TTokenizerChoice Tokenizer;
};
void AddTargetOptions(CLI::App& sub, TTargetOptions& target);

// Writes the program as the window's Save does, by the target's extension; to standard output
// the same bytes as a new file of the target's format, a tape's program named `name`. An
// existing .TAP without --tap-exists, and a listing with no program lines, fail with their
// messages.
void SaveTarget(const TPlace& place, const TProgramToSave& program, const TTargetOptions& target,
                const TCliContext& ctx, std::u16string_view name);

// Loads a source by its extension, or standard input by its format. For a tape, `program` picks
// the program (0: the tape must hold exactly one); EUsage when it does not fit the tape.
TLoadedProgram LoadSource(const TPlace& place, int program, const TCliContext& ctx);

// Each line in UTF-8, ended by LF.
void PrintLines(std::ostream& out, const TListing& lines);

}  // namespace quorrin::cli
