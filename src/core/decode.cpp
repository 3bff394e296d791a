#include "core/decode.h"

#include <algorithm>
#include <utility>

#include "core/byte_order.h"
#include "core/charmap.h"
#include "core/keywords.h"
#include "core/listing_directives.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::u16string_view kProgramPrefix = u"#program ";
constexpr std::size_t kNoCount = static_cast<std::size_t>(-1);

// Where a line body ends.
struct TBodyEnd {
  std::size_t End = 0;     // one past the line's last byte
  bool Truncated = false;  // the image ended inside the line
  // Whether the text may hold a spaced swap spelling ("GO TO"): only then does it need
  // PackTokens. Nearly every line holds no swap initial (C, D, G, O) but in its keywords.
  bool MaySwap = false;
};

// The text of a line body from `pos`, into `s` (cleared first; DECODE keeps one buffer for all
// lines). The line ends at its first 0x0D outside a number's value bytes, at `limit`, or, when
// `countEnd` is given, right after the byte, literal or number that ends exactly there: where a
// length field counts to zero, even without a 0x0D. A count that a literal or number jumps over
// ends nothing; the 0x0D does. A string literal ends at its closing quote, before a 0x0D or at
// `limit`; an unclosed one is listed without an invented closing quote. Trailing blanks are
// trimmed before ":" and spaces, but never into a string, a number or a control code and its
// parameters.
TBodyEnd DecodeBody(std::span<const std::uint8_t> image, std::size_t pos, std::size_t limit,
                    std::size_t countEnd, std::u16string& s) {
  s.clear();
  bool maySwap = false;
  std::size_t keep = 0;  // the trims stop here
  bool runsOn = false;   // the last byte was a keyword listed without a trailing space
  const auto trimRight = [&s, &keep] {
    while (s.size() > keep && IsBlank(s.back())) s.pop_back();
  };
  while (pos < limit) {
    const std::uint8_t b = image[pos++];
    const bool afterRunOn = std::exchange(runsOn, false);
    switch (b) {
      case kLineEnd:
        return {pos, false, maySwap};
      case kNumberMarker:  // the hidden value of the number whose digits stand before it
        pos += std::min(kNumberValueBytes, limit - pos);
        break;
      case ':':
        trimRight();
        s.push_back(u':');
        break;
      case ' ':
        // Runs of spaces shrink to one, and no space follows a colon.
        if (s.empty() || s.back() != u':') {
          trimRight();
          s.push_back(u' ');
        }
        break;
      case kQuote:
        s.push_back(u'"');
        while (pos < limit && image[pos] != kQuote && image[pos] != kLineEnd) {
          const char16_t c = ToUniCode(image[pos++]);
          maySwap |= IsSwapInitial(c);
          s.push_back(c);
        }
        if (pos < limit && image[pos] == kQuote) {
          s.push_back(u'"');
          ++pos;
        }
        keep = s.size();
        break;
      case 'C':
      case 'D':
      case 'G':
      case 'O':
        maySwap = true;
        [[fallthrough]];
      default:
        if (IsControlCode(b)) {
          // The control and its parameter bytes stay as they are: a parameter is never a keyword.
          s.push_back(b);
          for (std::size_t n = ControlParameters(b); n > 0 && pos < limit; --n) {
            if (image[pos] == kLineEnd) break;
            maySwap |= IsSwapInitial(image[pos]);
            s.push_back(image[pos++]);
          }
          keep = s.size();
          break;
        }
        // A keyword listed without a trailing space (RND, ENDIF) and a name behind it would run
        // together into one name; digits may follow it directly ("RND9").
        if (afterRunOn && (IsAsciiLetter(b) || b == '_' || b == '$')) s.push_back(u' ');
        if (b < kFirstToken) {
          s.push_back(b);  // most bytes: a character listed as it is
        } else {
          AddChar(s, b);
          runsOn = RunsIntoNext(b);
          maySwap |= MayStartSwapSpelling(b);
        }
        break;
    }
    if (pos == countEnd) return {pos, false, maySwap};
  }
  return {pos, true, maySwap};
}

// "%4d", one space, the statement text without its leading blanks. A control code at the
// start stays: its parameter may be a blank.
std::u16string ListingLine(std::uint16_t number, std::u16string_view body) {
  while (!body.empty() && IsBlank(body.front()) && !IsControlCode(body.front())) {
    body.remove_prefix(1);
  }
  std::u16string line;
  line.reserve(kNumberFieldSize + body.size());
  AppendNumberField(line, number);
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

  std::u16string text;  // the body of the line at hand
  std::size_t pos = 0;
  while (image.size() - pos >= kLineHeaderSize) {
    const std::uint16_t number = GetBE16(&image[pos]);
    if (number > kMaxLineNumber) break;  // the end of the program part
    const std::uint16_t length = GetLE16(&image[pos + 2]);
    const std::size_t bodyStart = pos + kLineHeaderSize;
    const std::size_t declaredEnd = bodyStart + length;
    TBodyEnd body;
    if (length > 0 && declaredEnd <= image.size() && image[declaredEnd - 1] == kLineEnd) {
      // The length field lands on a 0x0D: it wins, as machine code kept in a REM line often
      // holds 0x0D bytes of its own.
      body = DecodeBody(image, bodyStart, declaredEnd - 1, kNoCount, text);
      body.End = declaredEnd;
      body.Truncated = false;
    } else {
      body = DecodeBody(image, bodyStart, image.size(), declaredEnd, text);
    }
    if (body.MaySwap) PackTokens(text);
    lines.push_back(ListingLine(number, text));
    if (body.Truncated) break;
    pos = body.End;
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
