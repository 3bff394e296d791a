/*
 * Picks the container by the file's extension and sends loads and saves to the .BAS, .TAP and text
 * readers and writers. A load parses the container; image-backed kinds are then decoded into a
 * listing with the program's name and autostart line, while text yields the listing alone.
 * SaveProgram and BuildProgramFile share ImageToSave, which passes a given image on or tokenizes
 * the listing into a fresh one, and any kind other than BAS and TAP is written as text.
 */
#include "core/program_files.h"

#include <stdexcept>

#include "core/decode.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/text.h"
#include "core/txt_file.h"

namespace quorrin {

namespace {

// The image a .BAS or .TAP target gets, with its header facts: the program's image as it is, or
// its listing tokenized into a fresh image that is all program and starts by itself where its
// #autostart line says. Nothing when the listing holds no program lines.
struct TImageToSave {
  // Filled only when the program brought no image of its own.
  TImage Tokenized;
  TProgramInfo Info;
  // Returns a reference into this object or into program, so both must outlive its use.
  const TImage& Image(const TProgramToSave& program) const {
    return program.Image.empty() ? Tokenized : program.Image;
  }
};

std::optional<TImageToSave> ImageToSave(const TProgramToSave& program,
                                        const TSaveOptions& options) {
  TImageToSave result{{}, program.Info};
  if (!program.Image.empty()) return result;
  TEncodedProgram encoded = EncodeProgram(program.Lines, options.Tokenizer, options.External);
  // An empty tokenized image means the listing had no program lines; callers report NothingToSave.
  if (encoded.Image.empty()) return std::nullopt;
  result.Tokenized = std::move(encoded.Image);
  // A fresh image is all program: a 250-byte image gets ProgSize 250, and AutoStart is replaced by
  // the #autostart line.
  result.Info = TProgramInfo::ForImage(result.Tokenized.size());
  result.Info.AutoStart = encoded.AutoStart;
  return result;
}

}  // namespace

TFileKind FileKind(std::string_view path) {
  // Compared against upper-case spellings only, so "prog.bas" and "PROG.BAS" are both BAS.
  const std::string ext = ExtensionUpper(path);
  if (ext == "BAS") return TFileKind::BAS;
  if (ext == "TAP") return TFileKind::TAP;
  if (ext == "TXT") return TFileKind::TXT;
  return TFileKind::Other;
}

TLoadedProgram LoadProgram(const std::string& path, const TChooseProgram& choose) {
  const TFileKind kind = FileKind(path);
  // Rejected before anything is read from disk.
  if (kind == TFileKind::Other) throw EFailure(msg::UnsupportedSourceType(path));
  return ParseProgram(ReadFileBytes(path), kind, Utf8ToUtf16(BaseNameWithoutExtension(path)),
                      choose);
}

TLoadedProgram ParseProgram(std::span<const std::uint8_t> content, TFileKind kind,
                            std::u16string_view name, const TChooseProgram& choose) {
  TLoadedProgram program;
  program.Kind = kind;
  switch (kind) {
    case TFileKind::BAS: {
      TBasContent bas = ParseBAS(content);
      program.Image = std::move(bas.Image);
      program.Info = bas.Info;
      program.Header = bas.Header;
      program.Name = name;
      break;
    }
    case TFileKind::TAP: {
      TTapeImage tape = ParseTAP(content, choose);
      program.Image = std::move(tape.Image);
      program.Info = tape.Info;
      program.Name = std::move(tape.Name);
      break;
    }
    case TFileKind::TXT:
      program.Lines = ParseTXT(content);
      // Returns early, so HasImage stays false and nothing is decoded.
      return program;
    case TFileKind::Other:
      // LoadProgram never gets here, since it rejects Other first; only direct callers can.
      throw std::invalid_argument("ParseProgram: the kind of the content is not known");
  }
  program.HasImage = true;
  program.Lines = DECODE(program.Image, program.Name, program.Info.AutoStart);
  return program;
}

TSaveResult SaveProgram(const std::string& path, const TProgramToSave& program,
                        const TSaveOptions& options) {
  const TFileKind kind = FileKind(path);
  // Every kind but BAS and TAP, Other included, is saved as a text listing.
  if (kind != TFileKind::BAS && kind != TFileKind::TAP) {
    SaveTXT(path, program.Lines);
    return TSaveResult::Saved;
  }
  const auto image = ImageToSave(program, options);
  if (!image) return TSaveResult::NothingToSave;
  if (kind == TFileKind::BAS) {
    SaveBAS(path, image->Image(program), program.Version, image->Info, options.Pad);
    return TSaveResult::Saved;
  }
  // False from SaveTAP means the user chose neither to overwrite nor to append.
  return SaveTAP(path, image->Image(program), image->Info, options.AskTapeExists)
             ? TSaveResult::Saved
             : TSaveResult::Declined;
}

std::optional<std::vector<std::uint8_t>> BuildProgramFile(TFileKind kind,
                                                          const TProgramToSave& program,
                                                          const TSaveOptions& options,
                                                          std::u16string_view tapeName) {
  if (kind != TFileKind::BAS && kind != TFileKind::TAP) return BuildTXT(program.Lines);
  const auto image = ImageToSave(program, options);
  if (!image) return std::nullopt;
  if (kind == TFileKind::BAS) {
    return BuildBAS(image->Image(program), program.Version, image->Info, options.Pad);
  }
  // The caller's tapeName names the tape program; TAP content carries no header version.
  return BuildTapeProgram(image->Image(program), tapeName, image->Info);
}

}  // namespace quorrin
