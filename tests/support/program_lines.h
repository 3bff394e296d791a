#pragma once
// Program images written line by line for the tests. A line as the image holds it: its number
// (big-endian), its length (little-endian: the body and the final 0x0D), the body, 0x0D.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/program_image.h"

namespace quorrin::testutil {

// One line; `length` stands in the length field in place of the true one when given.
inline TImage Line(std::uint16_t number, const TImage& body, int length = -1) {
  const auto field = static_cast<std::uint16_t>(length < 0 ? body.size() + 1 : length);
  TImage line = {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number & 0xFF),
                 static_cast<std::uint8_t>(field & 0xFF), static_cast<std::uint8_t>(field >> 8)};
  line.insert(line.end(), body.begin(), body.end());
  line.push_back(kLineEnd);
  return line;
}

// An image from (line number, body) pairs, the bodies written as text: ASCII, and tokens and
// number forms as escaped bytes ("\xF5\"A\"" is PRINT "A").
inline TImage ImageOf(const std::vector<std::pair<std::uint16_t, std::string>>& lines) {
  TImage image;
  for (const auto& [number, body] : lines) {
    const TImage line = Line(number, TImage(body.begin(), body.end()));
    image.insert(image.end(), line.begin(), line.end());
  }
  return image;
}

// The parts one after another.
inline TImage Concat(std::initializer_list<TImage> parts) {
  TImage out;
  for (const TImage& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace quorrin::testutil
