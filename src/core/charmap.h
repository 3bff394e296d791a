#pragma once
// The machine's graphic characters and their Unicode look-alikes. Codes 0x80..0x8F are the block
// graphics (table UniCode / Spectrum); codes 0x90..0xA4 are the user-defined graphics A..U,
// shown as the circled letters U+24B6..U+24CA. All other codes map to themselves.

#include <cstddef>
#include <cstdint>
#include <map>

namespace quorrin {

// The control codes 0x10..0x17 (INK, PAPER, FLASH, BRIGHT, INVERSE, OVER: one parameter byte;
// AT, TAB: two). In program text the interpreter steps over them with their parameters, which
// are bytes, never keywords; loaders put them there to colour or hide their listing.
constexpr bool IsControlCode(char16_t c) {
  return c >= 0x10 && c <= 0x17;
}
constexpr std::size_t ControlParameters(char16_t c) {
  return c >= 0x16 ? 2 : 1;
}

// The Unicode block that (Block Elements) holds the look-alikes of all sixteen block graphics.
constexpr char16_t kFirstBlockElement = 0x2580;
constexpr char16_t kLastBlockElement = 0x259F;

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
