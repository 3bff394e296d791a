#pragma once
// The keyword component: the token table (bytes 0x81..0xFF and their listing spellings), the five
// alternative spellings, and the small routines that all conversions between image and listing
// share. The tables are built once on first use and read-only afterwards.
//
// Bytes 0x87..0xFF are the keywords of every NextBASIC; NextBASIC 2.08 added 0x81..0x86 below
// them (TIME, PRIVATE, the IF that opens a block, ENDIF, EXIT, REF). Byte 0x80 is no token.
// Outside string literals these bytes are keywords; inside them they stay block graphics.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorrin {

constexpr std::uint8_t kFirstToken = 0x81;

// Keyword bytes the core refers to by name.
namespace tok {
constexpr std::uint8_t BLOCK_IF = 0x83;  // the IF of a statement without THEN; listed "IF"
constexpr std::uint8_t MOD = 0x8B, SHL = 0x8C, SHR = 0x8D;
constexpr std::uint8_t DPEEK = 0x8A, REG = 0x88, ELSE = 0x98, BANK = 0x9A, SPRITE = 0x9E;
constexpr std::uint8_t RND = 0xA5, AT = 0xAC, INT = 0xBA, SGN = 0xBC, PEEK = 0xBE, IN = 0xBF;
constexpr std::uint8_t USR = 0xC0, NOT = 0xC3, BIN = 0xC4, OR = 0xC5, AND = 0xC6;
constexpr std::uint8_t LE = 0xC7, GE = 0xC8, NE = 0xC9;
constexpr std::uint8_t LINE = 0xCA, THEN = 0xCB, TO = 0xCC, STEP = 0xCD, DEFFN = 0xCE;
constexpr std::uint8_t FORMAT = 0xD0, OPEN = 0xD3, CLOSE = 0xD4, OVER = 0xDE;
constexpr std::uint8_t RESTORE = 0xE5, REM = 0xEA, FOR = 0xEB, GOTO = 0xEC, GOSUB = 0xED;
constexpr std::uint8_t LET = 0xF1, IF = 0xFA;
}  // namespace tok

// The spelling of a token byte as the listing shows it, surrounding spaces included
// ("PRINT ", " THEN ", "PI"); nullopt for bytes below 0x81.
std::optional<std::u16string_view> Tokens(std::uint8_t byte);

// The spelling with its surrounding spaces removed ("PRINT", "THEN", "OPEN #").
std::u16string_view TrimmedToken(std::uint8_t byte);

// The token whose trimmed spelling equals `word` compared in upper case, if any. "IF" gives 0xFA;
// whether an IF opens a block (0x83) depends on its statement, which the tokenizer decides.
std::optional<std::uint8_t> TryTokenize(std::u16string_view word);

// A keyword that the listing spells without a trailing space (RND, PI, INKEY$, STOP, ENDPROC,
// ENDIF): whatever follows it in the image runs into its spelling, as "RND9" for RND and 9.
bool RunsIntoNext(std::uint8_t byte);

// One alternative spelling: Key is spaced ("GO TO"), Value packed ("GOTO").
struct TTokenSwapPair {
  std::u16string_view Key;
  std::u16string_view Value;
};
const std::array<TTokenSwapPair, 5>& TokenSwap();

// Every spelling of the swap table, spaced or packed, starts with C, D, G or O.
constexpr bool IsSwapInitial(char16_t c) {
  constexpr std::uint32_t kInitials =
      1u << (u'C' - u'C') | 1u << (u'D' - u'C') | 1u << (u'G' - u'C') | 1u << (u'O' - u'C');
  const unsigned offset = static_cast<unsigned>(c) - u'C';  // wraps for characters below 'C'
  return offset < 32 && (kInitials >> offset & 1u) != 0;
}

// Whether the listing spelling of token `byte` may hold the start of a spaced swap spelling
// (only "OPEN # " and "CLOSE # " do). A text built from such spellings and from characters none
// of which is a swap initial holds no spaced swap spelling: PackTokens would leave it as it is.
bool MayStartSwapSpelling(std::uint8_t byte);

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
