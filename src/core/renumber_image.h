#pragma once
// Renumbering a program image: every line gets its new number (the block rules of blocks.h),
// every line reference after GOTO, GOSUB, LINE and RESTORE is rewritten to the new number of the
// line it points at, and the lines come out in ascending order of their new numbers.
//
// Only the program part is renumbered. Whatever follows it (the variables the machine saves
// behind a program) is carried over byte for byte behind the renumbered lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/blocks.h"
#include "core/program_image.h"

namespace quorrin {

struct TImageRenumbering {
  TImage Image;                   // the renumbered program part, then the bytes after it
  std::size_t ProgramLength = 0;  // the renumbered program part: the header's program length
  std::uint16_t AutoStart = kNoAutoStart;  // the autostart line's new number
  TBlocks Blocks;
  // New numbers of the lines holding a reference that is computed (GO TO n, GO SUB VAL a$) and
  // was therefore left as it stood, ascending, each once.
  std::vector<std::uint16_t> ComputedReferenceLines;
};

// Renumbers the image, which is only read. programLength is the header's program length of a
// .BAS or .TAP program (clipped to the image); without it the program part ends where
// ProgramEnd says. A line header cut off by the end of the program part ends the program there.
// An autostart line of 1 to 9999 becomes the new number of its line, found as a GOTO target is;
// any other value is kept. Throws EFailure with the rule's message when the program cannot be
// renumbered; nothing is returned then.
TImageRenumbering Renumber(std::span<const std::uint8_t> image, const TRenumberOptions& options,
                           std::optional<std::size_t> programLength = std::nullopt,
                           std::uint16_t autoStart = kNoAutoStart);

}  // namespace quorrin
