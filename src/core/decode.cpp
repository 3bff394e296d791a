#include "core/decode.h"

#include <algorithm>

#include "core/byte_order.h"
#include "core/charmap.h"
#include "core/keywords.h"
#include "core/listing_directives.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::u16string_view kProgramPrefix = u"#program ";
constexpr std::size_t kLineHeaderSize = 4;

void TrimRightInPlace(std::u16string& s) {
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
}

// The statement text of one line body, bytes [pos, end). The text ends at the first 0x0D
// outside a string literal; a literal ends at its closing quote or at `end`, whichever comes
// first, and an unclosed one is listed without an invented closing quote.
std::u16string DecodeBody(std::span<const std::uint8_t> image, std::size_t pos, std::size_t end) {
  std::u16string s;
  s.reserve(2 * (end - pos) + 16);
  while (pos < end) {
    const std::uint8_t b = image[pos++];
    switch (b) {
      case kLineEnd:
        return s;
      case kNumberMarker:  // the hidden value of the number whose digits stand before it
        pos += std::min(kNumberValueBytes, end - pos);
        break;
      case ':':
        TrimRightInPlace(s);
        s.push_back(u':');
        break;
      case ' ':
        // Runs of spaces shrink to one, and no space follows a colon.
        if (!s.empty() && s.back() == u':') break;
        TrimRightInPlace(s);
        s.push_back(u' ');
        break;
      case kQuote:
        s.push_back(u'"');
        while (pos < end && image[pos] != kQuote) s.push_back(ToUniCode(image[pos++]));
        if (pos < end) {
          s.push_back(u'"');
          ++pos;
        }
        break;
      default:
        AddChar(s, b);
        break;
    }
  }
  return s;
}

// "%4d", one space, the statement text without its leading blanks.
std::u16string ListingLine(std::uint16_t number, std::u16string_view body) {
  while (!body.empty() && IsBlank(body.front())) body.remove_prefix(1);
  std::u16string line(5, u' ');
  for (std::size_t i = 4; i-- > 0 && number != 0;) {
    line[i] = static_cast<char16_t>(u'0' + number % 10);
    number = static_cast<std::uint16_t>(number / 10);
  }
  if (line[3] == u' ') line[3] = u'0';  // line number 0 (never from ENCODE, but possible)
  line.append(body);
  return line;
}

}  // namespace

TListing DECODE(std::span<const std::uint8_t> image, std::u16string_view name,
                std::uint16_t autoStart) {
  TListing lines;
  lines.reserve(image.size() / 24 + 2);
  lines.emplace_back(kProgramPrefix);
  lines.back().append(TrimView(name));
  if (auto directive = AutoStartDirective(autoStart)) lines.push_back(std::move(*directive));

  std::size_t pos = 0;
  while (image.size() - pos >= kLineHeaderSize) {
    const std::uint16_t number = GetBE16(&image[pos]);
    if (number > kMaxLineNumber) break;  // the end of the program part
    const TLineSpan span = ReadLineSpan(image, pos);
    const std::size_t bodyEnd = span.Truncated ? span.End : span.End - 1;
    std::u16string body = DecodeBody(image, span.BodyStart, bodyEnd);
    PackTokens(body);
    lines.push_back(ListingLine(number, body));
    if (span.Truncated) break;
    pos = span.End;
  }
  return lines;
}

std::u16string JoinLines(const TListing& lines) {
  std::size_t total = 0;
  for (const auto& line : lines) total += line.size() + 2;
  std::u16string text;
  text.reserve(total);
  for (const auto& line : lines) {
    text.append(line);
    text.append(u"\r\n");
  }
  return text;
}

}  // namespace quorrin
