#pragma once
// The detokenizer: program image to listing.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/program_image.h"

namespace quorrin {

// The listing of an image: "#program " + name (trimmed), then one line per program line up to
// the end of the program part. Never fails and never reads past the image.
TListing DECODE(std::span<const std::uint8_t> image, std::u16string_view name);

// The lines joined with CR LF after every line, as the views and files take them.
std::u16string JoinLines(const TListing& lines);

}  // namespace quorrin
