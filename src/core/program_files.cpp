#include "core/program_files.h"

#include "core/decode.h"
#include "core/errors.h"
#include "core/listing_directives.h"
#include "core/messages.h"
#include "core/text.h"
#include "core/txt_file.h"

namespace quorrin {

TFileKind FileKind(std::string_view path) {
  const std::string ext = ExtensionUpper(path);
  if (ext == "BAS") return TFileKind::BAS;
  if (ext == "TAP") return TFileKind::TAP;
  if (ext == "TXT") return TFileKind::TXT;
  return TFileKind::Other;
}

TLoadedProgram LoadProgram(const std::string& path, const TChooseProgram& choose) {
  TLoadedProgram program;
  program.Kind = FileKind(path);
  switch (program.Kind) {
    case TFileKind::BAS: {
      TBasContent bas = LoadBAS(path);
      program.Image = std::move(bas.Image);
      program.Info = bas.Info;
      program.Header = bas.Header;
      program.Name = Utf8ToUtf16(BaseNameWithoutExtension(path));
      break;
    }
    case TFileKind::TAP: {
      TTapeImage tape = LoadTAP(path, choose);
      program.Image = std::move(tape.Image);
      program.Info = tape.Info;
      program.Name = std::move(tape.Name);
      break;
    }
    case TFileKind::TXT:
      program.Lines = LoadTXT(path);
      return program;
    case TFileKind::Other:
      throw EFailure(msg::UnsupportedSourceType(path));
  }
  program.HasImage = true;
  program.Lines = DECODE(program.Image, program.Name, program.Info.AutoStart);
  return program;
}

TSaveResult SaveProgram(const std::string& path, const TProgramToSave& program,
                        const TSaveOptions& options) {
  const TFileKind kind = FileKind(path);
  if (kind != TFileKind::BAS && kind != TFileKind::TAP) {
    SaveTXT(path, program.Lines);
    return TSaveResult::Saved;
  }

  // An image is written as it is, header facts included; a listing becomes a fresh image that
  // is all program and starts by itself where its #autostart line says.
  TImage tokenized;
  TProgramInfo info = program.Info;
  if (program.Image.empty()) {
    const std::uint16_t autoStart = ReadDirectives(program.Lines).HeaderAutoStart();
    tokenized = ENCODE(program.Lines, options.Tokenizer, options.External);
    if (tokenized.empty()) return TSaveResult::NothingToSave;
    info = TProgramInfo::ForImage(tokenized.size());
    info.AutoStart = autoStart;
  }
  const TImage& image = program.Image.empty() ? tokenized : program.Image;

  if (kind == TFileKind::BAS) {
    SaveBAS(path, image, program.Version, info, options.Pad);
    return TSaveResult::Saved;
  }
  return SaveTAP(path, image, info, options.AskTapeExists) ? TSaveResult::Saved
                                                           : TSaveResult::Declined;
}

}  // namespace quorrin
