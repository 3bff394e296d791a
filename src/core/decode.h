#pragma once
// The detokenizer: program image to listing.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/program_image.h"

namespace quorrin {

// The listing of an image: "#program " + name (trimmed), "#autostart N" when the header's
// autostart value names a line (0 to 9999), then one line per program line up to the end of the
// program part. Never fails and never reads past the image.
TListing DECODE(std::span<const std::uint8_t> image, std::u16string_view name,
                std::uint16_t autoStart = kNoAutoStart);

// The lines joined with CR LF after every line, as the views and files take them.
std::u16string JoinLines(const TListing& lines);

}  // namespace quorrin
