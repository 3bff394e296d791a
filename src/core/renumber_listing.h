#pragma once
// Renumbering a listing: the text form of a program, one line per entry, "#" lines and empty
// lines carried through. Every numbered line gets its new number (the block rules of blocks.h)
// in the standard "%4d" form with one blank after it, every reference written as a whole word
// after GOTO, GOSUB, LINE and RESTORE is rewritten, and the lines are put in natural order with a
// leading "#" line kept on top.
//
// Compared with the image engine it is stricter about references (an operand that is not a
// number from 1 to 9999 stops the run) and looser about numbers: old numbers may come in any
// order, and new numbers above 9999 are kept.

#include "core/blocks.h"
#include "core/program_image.h"

namespace quorrin {

// Renumbers the lines in place and returns the blocks of the run. Throws EFailure with the
// rule's message when the listing cannot be renumbered; the lines are then left as they were.
TBlocks Renumber(TListing& lines, const TRenumberOptions& options);

}  // namespace quorrin
