#pragma once
// The keyword component: the token table (bytes 0x87..0xFF and their listing spellings), the five
// alternative spellings, and the small routines that all conversions between image and listing
// share. The tables are built once on first use and read-only afterwards.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorrin {

constexpr std::uint8_t kFirstToken = 0x87;

// Keyword bytes the core refers to by name.
namespace tok {
constexpr std::uint8_t MOD = 0x8B;
constexpr std::uint8_t LE = 0xC7, GE = 0xC8, NE = 0xC9;
constexpr std::uint8_t LINE = 0xCA, THEN = 0xCB;
constexpr std::uint8_t OPEN = 0xD3, CLOSE = 0xD4;
constexpr std::uint8_t RESTORE = 0xE5, REM = 0xEA, GOTO = 0xEC, GOSUB = 0xED, LET = 0xF1;
}  // namespace tok

// The spelling of a token byte as the listing shows it, surrounding spaces included
// ("PRINT ", " THEN ", "PI"); nullopt for bytes below 0x87.
std::optional<std::u16string_view> Tokens(std::uint8_t byte);

// The spelling with its surrounding spaces removed ("PRINT", "THEN", "OPEN #").
std::u16string_view TrimmedToken(std::uint8_t byte);

// The token whose trimmed spelling equals `word` compared in upper case, if any.
std::optional<std::uint8_t> TryTokenize(std::u16string_view word);

// One alternative spelling: Key is spaced ("GO TO"), Value packed ("GOTO").
struct TTokenSwapPair {
  std::u16string_view Key;
  std::u16string_view Value;
};
const std::array<TTokenSwapPair, 5>& TokenSwap();

// Appends the listing form of image byte b to s; returns b when b is a token, else 0.
std::uint8_t AddChar(std::u16string& s, std::uint8_t b);

// Replaces every whole-word occurrence of source by target in s, outside string literals: a match
// needs a space or ":" right before and a space right after.
void ReplaceToken(std::u16string& s, std::u16string_view source, std::u16string_view target);
void PackToken(std::u16string& s, const TTokenSwapPair& pair);
void UnpackToken(std::u16string& s, const TTokenSwapPair& pair);

// All five pairs, each in a pass of its own.
void PackTokens(std::u16string& s);
void UnpackTokens(std::u16string& s);

}  // namespace quorrin
