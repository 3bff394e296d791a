#pragma once
// How the programs of a tape are described for the user to choose one: the lines of the
// window's selection list and of `quorrin-cli programs`. The tape format itself is tape.h.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tape.h"

namespace quorrin {

// "300 bytes" below 1024, else "1.50 Kb" (two decimals, half away from zero).
std::u16string SizeText(std::uint32_t length, char16_t decimalSeparator = u'.');

// The selection-list text: "%.3d - " + program.ToString(). `number` is 1-based.
std::u16string SelectionText(std::size_t number, const TTapeProgram& program,
                             char16_t decimalSeparator = u'.');

}  // namespace quorrin
