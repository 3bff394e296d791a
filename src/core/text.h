#pragma once
// Text helpers shared by the core. Listings are UTF-16 (one std::u16string per line) so that the
// rules that look at the low 8 bits of a code unit are exact; UTF-8 appears only at the edges
// (terminal, messages, file names). The machine's 8-bit text is ISO-8859-1: it stands for the
// desktop's ANSI code page and maps U+0080..U+00FF to the bytes 0x80..0xFF and back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrin {

// UTF-8 <-> UTF-16. Malformed input never fails: a bad sequence or a lone surrogate becomes
// U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// ISO-8859-1 <-> UTF-16. A character the 8-bit page cannot hold is written as "?" (a surrogate
// pair gives one "?").
std::u16string AnsiToUtf16(std::span<const std::uint8_t> bytes);
std::u16string AnsiToUtf16(std::string_view bytes);
std::string Utf16ToAnsi(std::u16string_view text);

// ASCII text as UTF-16, for literals and numbers.
std::u16string Ascii(std::string_view text);
std::u16string IntToU16(long long value);

// Trimming removes blanks and control characters, that is every code unit up to 32.
// The character tests are inline: the tokenizer and the listing code call them for every
// character.
constexpr bool IsBlank(char16_t c) {
  return c <= 32;
}
std::u16string_view TrimView(std::u16string_view text);
std::u16string Trim(std::u16string_view text);
std::u16string TrimLeft(std::u16string_view text);
std::u16string TrimRight(std::u16string_view text);
// A line or statement without its outer blanks, where a control code (INK, AT, ...) keeps its
// parameters, which may be blanks too, at the start and at the end alike (loaders colour their
// lines with them); inside a string literal the bytes are plain characters.
std::u16string_view TrimKeepingControls(std::u16string_view text);

constexpr bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
constexpr bool IsAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
constexpr char16_t UpperAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}
std::u16string UpperAscii(std::u16string_view text);
bool StartsWith(std::u16string_view text, std::u16string_view prefix);

// A signed decimal integer: an optional "+" or "-" and one or more digits, nothing else, within
// the signed 32-bit range. Anything else gives nothing.
//
// Both number readers are inline: out of line, GCC returns the optional through memory in two
// pieces that the caller reads back as one, a load that has to wait for both stores. They run
// for every line number and literal the tokenizer meets.
inline std::optional<std::int32_t> TryStrToInt(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - u'0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// An unsigned decimal integer of digits only, 0 to 65535.
inline std::optional<std::uint16_t> TryStrToWord(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (const char16_t c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// The extension of the file-name part of a path, without the dot, upper-cased (ASCII); empty
// when the name has none.
std::string ExtensionUpper(std::string_view path);

// The file-name part of a path without its extension.
std::string BaseNameWithoutExtension(std::string_view path);

}  // namespace quorrin
