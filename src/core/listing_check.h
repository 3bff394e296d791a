#pragma once
// Checking a listing without saving it: every line that turning it into a program would refuse,
// not only the first, as an editor or a build script wants to hear about them.

#include <cstddef>
#include <string>
#include <vector>

#include "core/program_image.h"

namespace quorrin {

struct TListingFault {
  std::size_t Line = 0;  // the place in the listing, from 1; 0 for the program as a whole
  std::string Message;   // as ENCODE raises it
};

// Runs the listing's preparation and the internal tokenizer over it the way ENCODE does, but
// goes on past a refused line: the directive lines are read reporting each wrong one (see
// ReadDirectives), then every program line is prepared and tokenized on its own. The whole
// listing is tokenized once more, for what only the whole shows: when ENCODE refuses it with a
// message that no line gave, that fault comes last, with Line 0. So no fault means that ENCODE
// takes the listing, and ENCODE's message is always among the faults; the others come in
// listing order.
std::vector<TListingFault> CheckListing(const TListing& lines);

}  // namespace quorrin
