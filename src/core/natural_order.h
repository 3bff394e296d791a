#pragma once
// The natural-order comparison used to sort listings: in each line only ASCII letters and digits
// count, every run of digits compares by its numeric value, letters compare without regard to
// case. The sort keeps lines with equal keys in their input order.

#include <string>
#include <string_view>

#include "core/program_image.h"

namespace quorrin {

// The sort key: letters kept (upper-cased), each run of digits (up to 20 at a time) written with
// exactly 20 digits, every other character left out.
std::u16string NaturalSortKey(std::u16string_view line);

bool NaturalLess(std::u16string_view a, std::u16string_view b);

// Stable sort of the lines by their keys; each key is computed once.
void NaturalSort(TListing& lines);

}  // namespace quorrin
