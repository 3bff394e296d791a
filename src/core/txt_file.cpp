#include "core/txt_file.h"

#include <algorithm>

#include "core/charmap.h"
#include "core/file_io.h"
#include "core/keywords.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
constexpr std::uint8_t kUtf16LeBom[] = {0xFF, 0xFE};
constexpr std::uint8_t kUtf16BeBom[] = {0xFE, 0xFF};
constexpr char16_t kFirstBlockGraphic = 0x80;
constexpr char16_t kLastBlockGraphic = 0x8F;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kLastAnsiCharacter = 0xFF;

bool StartsWithBytes(std::span<const std::uint8_t> data, std::span<const std::uint8_t> prefix) {
  return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

std::u16string Utf16Units(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const unsigned hi = bigEndian ? bytes[i] : bytes[i + 1];
    const unsigned lo = bigEndian ? bytes[i + 1] : bytes[i];
    text.push_back(static_cast<char16_t>((hi << 8) | lo));
  }
  if (i < bytes.size()) text.push_back(kReplacement);  // half a code unit at the end
  return text;
}

// The whole file as text, by its byte-order mark.
std::u16string DecodeText(std::span<const std::uint8_t> file) {
  if (StartsWithBytes(file, kUtf8Bom)) {
    const auto body = file.subspan(sizeof kUtf8Bom);
    return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  }
  if (StartsWithBytes(file, kUtf16LeBom)) return Utf16Units(file.subspan(2), false);
  if (StartsWithBytes(file, kUtf16BeBom)) return Utf16Units(file.subspan(2), true);
  return AnsiToUtf16(file);
}

// CR LF, LF and CR each end a line; text after the last line end is a line too.
TListing SplitLines(std::u16string_view text) {
  TListing lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// True when the 8-bit page cannot carry the text: a character beyond it (the user-defined
// graphics shown as circled letters, any other script), or a start that reads as a byte-order
// mark in 8-bit form.
bool NeedsUnicode(std::u16string_view text) {
  if (std::ranges::any_of(text, [](char16_t c) { return c > kLastAnsiCharacter; })) return true;
  for (const std::u16string_view mark : {u"\u00EF\u00BB\u00BF", u"\u00FF\u00FE", u"\u00FE\u00FF"})
    if (text.starts_with(mark)) return true;
  return false;
}

}  // namespace

TListing ParseTXT(std::span<const std::uint8_t> file) {
  InitUnicode();
  TListing lines = SplitLines(DecodeText(file));
  for (auto& line : lines) {
    PackTokens(line);
    // In the file the block graphics are their machine codes; the views show block elements.
    for (auto& c : line) {
      if (c >= kFirstBlockGraphic && c <= kLastBlockGraphic) {
        c = ToUniCode(static_cast<std::uint8_t>(c));
      }
    }
  }
  return lines;
}

std::vector<std::uint8_t> BuildTXT(const TListing& lines) {
  std::u16string text;
  for (std::u16string line : lines) {
    UnpackTokens(line);
    // The block graphics go back to their codes; FromUniCode looks in the map only for
    // characters of their Unicode block, which few lines hold.
    for (auto& c : line) {
      if (c >= kFirstBlockElement && c <= kLastBlockElement) {
        c = static_cast<char16_t>(FromUniCode(c));
      }
    }
    text += line;
    text += u"\r\n";
  }

  // 8-bit as the machine's tools expect it whenever that loses nothing; else UTF-8 behind the
  // mark that the reader honours.
  if (!NeedsUnicode(text)) {
    const std::string bytes = Utf16ToAnsi(text);
    return {bytes.begin(), bytes.end()};
  }
  const std::string utf8 = Utf16ToUtf8(text);
  std::vector<std::uint8_t> out(std::begin(kUtf8Bom), std::end(kUtf8Bom));
  out.insert(out.end(), utf8.begin(), utf8.end());
  return out;
}

TListing LoadTXT(const std::string& path) {
  return ParseTXT(ReadFileBytes(path));
}

void SaveTXT(const std::string& path, const TListing& lines) {
  WriteFileAtomic(path, BuildTXT(lines));
}

}  // namespace quorrin
