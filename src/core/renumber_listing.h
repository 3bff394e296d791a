#pragma once
// Renumbering a listing: the text form of a program, one line per entry, "#" lines and empty
// lines carried through. Every numbered line gets its new number (the block rules of blocks.h)
// in the standard "%4d" form with one blank after it, every reference written as a whole word
// after GOTO, GOSUB, LINE and RESTORE is rewritten, and the lines are put in natural order with the
// "#" lines above the first program line (the name, the autostart line) kept on top.
//
// The directives of listing_directives.h: "#autostart N" comes out naming the new number of its
// line, found as a GOTO target is (0 stays as written), and a bare "#autostart" the new number of
// the line that follows it. An #autoline source is
// renumbered as the numbered program it stands for: the result is a numbered listing without
// the #autoline lines and the blank lines, which have done their work.
//
// A reference is rewritten when its operand is a number from 1 to 9999; a number above 9999
// and LINE 0 keep their meaning as they stand, and a computed operand (a variable, or a number
// running on into an expression) is left as it stands and reported. Compared with the image
// engine it is looser about numbers: old numbers may come in any order, and new numbers above
// 9999 are kept.

#include <cstdint>
#include <vector>

#include "core/blocks.h"
#include "core/program_image.h"

namespace quorrin {

struct TListingRenumbering {
  TBlocks Blocks;
  // New numbers of the lines holding a reference that is computed (GOTO n, GOSUB 5000+100*page)
  // and was therefore left as it stood, ascending, each once.
  std::vector<std::uint16_t> ComputedReferenceLines;
};

// Renumbers the lines in place. Throws EFailure with the rule's message when the listing cannot
// be renumbered; the lines are then left as they were.
TListingRenumbering Renumber(TListing& lines, const TRenumberOptions& options);

}  // namespace quorrin
