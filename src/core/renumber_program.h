#pragma once
// Renumbering a loaded program: which engine runs, on what, and with which header facts. The
// window's Renumber and quorrin-cli renumber both come through here, so that the same program
// renumbers to the same result in both.
//
// An image loaded from a .BAS or .TAP file is renumbered by the image engine, unless the user has
// edited its listing; a listing (a .TXT file, or an edited one) by the listing engine. The image's
// program part is what its container header says; a .BAS file without a header has no such
// length, and its program ends at the first line number above 9999, so that the variables the
// machine saves behind a program are carried over and not read as lines.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/blocks.h"
#include "core/program_files.h"
#include "core/program_image.h"

namespace quorrin {

// The program as loaded and shown when the user asks for a renumbering. The pointers are only
// read during the call.
struct TRenumberSource {
  const TImage* Image = nullptr;       // the loaded image; null when a listing was loaded
  std::optional<TProgramInfo> Header;  // the container header's facts about Image, if it had one
  const TListing* Lines = nullptr;     // the listing as shown
  bool Edited = false;                 // the user changed the listing since it was loaded
  std::u16string Name;                 // the program name the renumbered image is listed under
};

struct TRenumberedProgram {
  bool FromImage = false;  // the image engine ran; otherwise the listing engine
  TImage Image;            // the renumbered image; empty when the listing was renumbered
  TProgramInfo Info;       // program length and autostart line of Image
  TListing Lines;          // the renumbered listing: of Image, or the listing engine's result
  TBlocks Blocks;
  // New numbers of the lines whose computed references were left as they stood.
  std::vector<std::uint16_t> ComputedReferenceLines;
};

// The header facts of a loaded image: its tape header's or its +3DOS header's; nothing for a
// listing or a .BAS file without a header.
std::optional<TProgramInfo> HeaderInfo(const TLoadedProgram& program);

// Renumbers the program as described above. Throws EFailure with the engine's message when it
// cannot be renumbered; nothing is returned then.
TRenumberedProgram RenumberProgram(const TRenumberSource& source, const TRenumberOptions& options);

}  // namespace quorrin
