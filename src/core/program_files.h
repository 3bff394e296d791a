#pragma once
// Loading a program from a file and saving it to one, the format chosen by the file name's
// extension (.BAS, .TAP, .TXT, without regard to case). quorrin-cli and the window both come
// through here, so that they choose and convert the same way.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/encode.h"
#include "core/plus3dos.h"
#include "core/program_image.h"
#include "core/tape.h"

namespace quorrin {

enum class TFileKind { BAS, TAP, TXT, Other };

// By the extension of the file-name part; a name without one is Other.
TFileKind FileKind(std::string_view path);

// A program as loaded: an image (.BAS, .TAP) with its listing, or a listing alone (.TXT).
struct TLoadedProgram {
  TFileKind Kind = TFileKind::Other;
  bool HasImage = false;
  TImage Image;
  std::u16string Name;                   // the program name: file name or tape name
  TProgramInfo Info;                     // from the container header
  std::optional<THeaderVersion> Header;  // Issue and Version of an accepted .BAS header
  // DECODE of the image (with "#autostart N" when Info names a line), or the lines of the .TXT
  // file.
  TListing Lines;
};

// Loads `path` by its kind. `choose` is asked only for a tape with several programs (see
// LoadTAP). Throws EFailure (with msg::UnsupportedSourceType for an Other name), EFileError, or
// EAbort when the choice was cancelled.
TLoadedProgram LoadProgram(const std::string& path, const TChooseProgram& choose);

// The same for a file's content that is known to be of `kind` (not Other), such as a program
// read from a pipe. `name` names a .BAS program (a tape's program carries its own name).
TLoadedProgram ParseProgram(std::span<const std::uint8_t> content, TFileKind kind,
                            std::u16string_view name, const TChooseProgram& choose);

// What a save writes. An image that is not empty goes to .BAS and .TAP targets as it is, with
// Info; otherwise Lines are tokenized for them, and the header's autostart line is the one their
// #autostart directive names (listing_directives.h). Text targets always get Lines.
struct TProgramToSave {
  TImage Image;
  TProgramInfo Info;
  THeaderVersion Version;  // Issue and Version for a .BAS header
  TListing Lines;
};

struct TSaveOptions {
  bool Pad = false;              // .BAS targets only
  TAskTapeExists AskTapeExists;  // asked when a .TAP target exists; empty means Cancel
  TTokenizer Tokenizer = TTokenizer::Internal;
  TExternalTokenizer External;
};

enum class TSaveResult {
  Saved,
  NothingToSave,  // the listing held no program lines: nothing written
  Declined,       // the existing .TAP target was neither overwritten nor appended to
};

// Writes `path` by its kind: .BAS, .TAP, anything else a text listing. Throws EFailure from the
// tokenizer or the writers, EAbort from an external tokenizer that told the user why it failed
// (nothing is written then), and EFileError.
TSaveResult SaveProgram(const std::string& path, const TProgramToSave& program,
                        const TSaveOptions& options);

// The content SaveProgram writes to a new file of `kind` (anything but BAS and TAP: a text
// listing), such as for a pipe; `tapeName` names the program of a .TAP. Nothing when the
// listing held no program lines. Throws as SaveProgram does.
std::optional<std::vector<std::uint8_t>> BuildProgramFile(TFileKind kind,
                                                          const TProgramToSave& program,
                                                          const TSaveOptions& options,
                                                          std::u16string_view tapeName);

}  // namespace quorrin
