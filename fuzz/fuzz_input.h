#pragma once
// Shared by the fuzz targets: the first input bytes choose options, the rest is the data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/program_image.h"
#include "core/text.h"

namespace quorrin::fuzz {

// Takes bytes off the front of the input; past the end it gives zeros.
class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const std::uint8_t b = rest_.front();
    rest_ = rest_.subspan(1);
    return b;
  }
  std::uint16_t Word() {
    const std::uint8_t lo = Byte();
    return static_cast<std::uint16_t>(lo | (Byte() << 8));
  }
  std::span<const std::uint8_t> Rest() const { return rest_; }

 private:
  std::span<const std::uint8_t> rest_;
};

// Listing lines from bytes: UTF-8 or ISO-8859-1 text split at line feeds, a CR before each
// dropped, as a text file would give them.
inline TListing LinesOf(std::span<const std::uint8_t> bytes, bool utf8) {
  const std::u16string text =
      utf8 ? Utf8ToUtf16(std::string(bytes.begin(), bytes.end())) : AnsiToUtf16(bytes);
  TListing lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace quorrin::fuzz
