#include "core/program_image.h"

#include <algorithm>

#include "core/byte_order.h"

namespace quorrin {

namespace {

// The end of a line whose length field cannot be trusted: one past its first 0x0D, skipping
// the hidden value bytes of numbers. A string literal ends at its line's end at the latest, so
// a 0x0D inside an open string ends the line too: an odd quote (a comment, machine code kept in
// a REM) must not swallow the lines behind it. Returns 0 when no 0x0D follows.
std::size_t ScanToLineEnd(std::span<const std::uint8_t> image, std::size_t pos) {
  bool inString = false;
  while (pos < image.size()) {
    const std::uint8_t b = image[pos++];
    if (b == kLineEnd) return pos;
    if (b == kQuote) {
      inString = !inString;
    } else if (b == kNumberMarker && !inString) {
      pos += std::min(kNumberValueBytes, image.size() - pos);
    }
  }
  return 0;
}

}  // namespace

TLineSpan ReadLineSpan(std::span<const std::uint8_t> image, std::size_t start) {
  TLineSpan span;
  span.Start = start;
  if (image.size() - start < kLineHeaderSize) {
    if (image.size() - start >= 2) span.Number = GetBE16(&image[start]);
    span.BodyStart = span.End = image.size();
    span.Truncated = true;
    return span;
  }
  span.Number = GetBE16(&image[start]);
  span.Length = GetLE16(&image[start + 2]);
  span.BodyStart = start + kLineHeaderSize;

  // The length field wins when it lands on a 0x0D inside the image: machine code kept in a REM
  // line often holds 0x0D bytes of its own, which a scan would take for the line's end.
  const std::size_t declaredEnd = span.BodyStart + span.Length;
  if (span.Length > 0 && declaredEnd <= image.size() && image[declaredEnd - 1] == kLineEnd) {
    span.End = declaredEnd;
    return span;
  }
  span.End = ScanToLineEnd(image, span.BodyStart);
  if (span.End == 0) {
    span.End = image.size();
    span.Truncated = true;
  }
  return span;
}

std::size_t ProgramEnd(std::span<const std::uint8_t> image) {
  std::size_t pos = 0;
  while (pos < image.size()) {
    if (image.size() - pos < kLineHeaderSize) return pos;
    if (GetBE16(&image[pos]) > kMaxLineNumber) return pos;
    pos = ReadLineSpan(image, pos).End;
  }
  return image.size();
}

}  // namespace quorrin
