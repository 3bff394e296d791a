#pragma once
// The machine's graphic characters and their Unicode look-alikes. Codes 0x80..0x8F are the block
// graphics (table UniCode / Spectrum); codes 0x90..0xA4 are the user-defined graphics A..U,
// shown as the circled letters U+24B6..U+24CA. All other codes map to themselves.

#include <cstdint>
#include <map>

namespace quorrin {

// Builds both maps on first call; later calls do nothing.
void InitUnicode();

// Machine code -> Unicode (16 entries) and its reverse.
const std::map<std::uint8_t, char16_t>& UniCode();
const std::map<char16_t, std::uint8_t>& Spectrum();

char16_t ToUniCode(std::uint8_t code);
// May return a value above 0xFF for characters outside the machine's set; the caller decides
// what to store.
std::uint16_t FromUniCode(char16_t c);

}  // namespace quorrin
