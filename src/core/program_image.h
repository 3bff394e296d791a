#pragma once
// The program image: the tokenized lines of one program, byte for byte as the machine keeps them
// in memory and as the .BAS and .TAP containers store them. Each line is
//
//   offset 0  2 bytes  line number, big-endian (program lines carry 1 to 9999)
//   offset 2  2 bytes  line length, little-endian: the bytes that follow, up to and including
//                      the closing 0x0D
//   offset 4  body     keyword tokens 0x87..0xFF, characters, string literals in 0x22 quotes,
//                      numbers as visible digits + 0x0E + five value bytes
//   last      0x0D
//
// A listing is the text form: "#program NAME", then "%4d" line number, one space, statement.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace quorrin {

using TImage = std::vector<std::uint8_t>;
using TListing = std::vector<std::u16string>;

constexpr std::uint16_t kMaxLineNumber = 9999;
constexpr std::size_t kLineHeaderSize = 4;  // line number (BE) + line length (LE)
constexpr std::uint8_t kLineEnd = 0x0D;
constexpr std::uint8_t kNumberMarker = 0x0E;
constexpr std::uint8_t kQuote = 0x22;
constexpr std::size_t kNumberValueBytes = 5;
constexpr std::uint16_t kNoAutoStart = 0x8000;

// What a container header says about its program beyond the image bytes. Programs saved by the
// machine carry their variables after the lines: ProgSize is the length of the program part.
// AutoStart is the line at which the program starts by itself; 0x8000 and above mean none.
struct TProgramInfo {
  std::uint16_t ProgSize = 0;
  std::uint16_t AutoStart = kNoAutoStart;

  // The info of an image that is all program and does not start by itself.
  static TProgramInfo ForImage(std::size_t imageLength) {
    return {static_cast<std::uint16_t>(imageLength), kNoAutoStart};
  }
  bool operator==(const TProgramInfo&) const = default;
};

// The line-number field that begins each program line of a listing: "%4d" and one blank. DECODE
// writes it and the listing renumbering engine rewrites it; a number of five digits (only the
// listing engine makes one) takes five places.
constexpr std::size_t kNumberFieldWidth = 4;
constexpr std::size_t kNumberFieldSize = kNumberFieldWidth + 1;
inline void AppendNumberField(std::u16string& line, unsigned number) {
  // Built right to left in a small buffer and appended in one piece: DECODE writes one a line.
  char16_t field[12];  // the ten digits of the largest unsigned, the blank, one to spare
  std::size_t start = std::size(field) - 1;
  field[start] = u' ';
  do {
    field[--start] = static_cast<char16_t>(u'0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (std::size(field) - start < kNumberFieldSize) field[--start] = u' ';
  line.append(field + start, std::size(field) - start);
}

// The extent of one line of an image.
struct TLineSpan {
  std::size_t Start = 0;  // offset of the line-number field
  std::uint16_t Number = 0;
  std::uint16_t Length = 0;  // the line-length field as stored
  std::size_t BodyStart = 0;
  std::size_t End = 0;     // offset one past the line's last byte: where the next line starts
  bool Truncated = false;  // the image ends inside this line
};

// The end of the program part: the offset of the first line-number field above 9999, or the
// image size. A line header cut off by the end of the image also ends the program there.
std::size_t ProgramEnd(std::span<const std::uint8_t> image);

// Reads the line that starts at `start` (which must be before image.size()). A line ends where
// its length field says whenever that end lies inside the image and holds 0x0D; otherwise at its
// first 0x0D that is not one of a number's five value bytes (a string literal ends at the line's
// end at the latest, so an open string does not hide a 0x0D), or at the end of the image
// (Truncated). A header cut off by the end of the image gives an empty Truncated line. Never
// reads past the image.
TLineSpan ReadLineSpan(std::span<const std::uint8_t> image, std::size_t start);

}  // namespace quorrin
