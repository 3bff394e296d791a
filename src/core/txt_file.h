#pragma once
// Text listing files (.TXT): one listing line per text line. A byte-order mark selects UTF-8 or
// UTF-16 (either byte order); without one the file is ISO-8859-1, in which the block graphics
// stand as the bytes 0x80..0x8F. Written files have CR LF after every line and keywords in their
// spaced spellings; they are ISO-8859-1 without a BOM when every character fits that page, and
// otherwise UTF-8 behind a BOM, with the block graphics as U+0080..U+008F, so that nothing is
// lost on the way (the user-defined graphics, shown as circled letters, have no 8-bit form).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/program_image.h"

namespace quorrin {

// The lines as loaded: PackTokens on each, U+0080..U+008F mapped to the block elements.
TListing ParseTXT(std::span<const std::uint8_t> file);

// The file bytes for a listing: UnpackTokens on each line, block elements back to 0x80..0x8F;
// 8-bit or UTF-8 with a BOM as above. ParseTXT of the result gives the listing back.
std::vector<std::uint8_t> BuildTXT(const TListing& lines);

TListing LoadTXT(const std::string& path);
void SaveTXT(const std::string& path, const TListing& lines);

}  // namespace quorrin
