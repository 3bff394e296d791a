/*
 * Sends a renumbering request to one of two engines. An unedited loaded image goes to the image
 * engine with its header's program length and autostart line, and its renumbered bytes are decoded
 * back into a listing. Any other source goes to the listing engine, which rewrites a copy of the
 * shown lines.
 */
#include "core/renumber_program.h"

#include "core/decode.h"
#include "core/renumber_image.h"
#include "core/renumber_listing.h"

namespace quorrin {

std::optional<TProgramInfo> HeaderInfo(const TLoadedProgram& program) {
  // Only a TAP file, or a BAS file with a header, carries a program length and autostart line.
  const bool hasHeader =
      program.Kind == TFileKind::TAP || (program.Kind == TFileKind::BAS && program.Header);
  if (!program.HasImage || !hasHeader) return std::nullopt;
  return program.Info;
}

TRenumberedProgram RenumberProgram(const TRenumberSource& source, const TRenumberOptions& options) {
  TRenumberedProgram result;
  // Edits live only in the listing, so an edited program is renumbered from its lines; with no
  // listing the engine gets an empty one, which it rejects by throwing.
  if (!source.Image || source.Edited) {
    result.Lines = source.Lines ? *source.Lines : TListing{};
    TListingRenumbering run = Renumber(result.Lines, options);
    result.Blocks = std::move(run.Blocks);
    result.ComputedReferenceLines = std::move(run.ComputedReferenceLines);
    return result;
  }

  const std::optional<std::size_t> programLength =
      source.Header ? std::optional<std::size_t>(source.Header->ProgSize) : std::nullopt;
  const std::uint16_t autoStart = source.Header ? source.Header->AutoStart : kNoAutoStart;
  TImageRenumbering run = Renumber(*source.Image, options, programLength, autoStart);
  result.FromImage = true;
  result.Info = {static_cast<std::uint16_t>(run.ProgramLength), run.AutoStart};
  // Decoding must happen before run.Image is moved out below.
  result.Lines = DECODE(run.Image, source.Name, run.AutoStart);
  result.Image = std::move(run.Image);
  result.Blocks = std::move(run.Blocks);
  result.ComputedReferenceLines = std::move(run.ComputedReferenceLines);
  return result;
}

}  // namespace quorrin
