#pragma once
// Shared by the fuzz targets: the first input bytes choose options, the rest is the data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/blocks.h"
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

// True when every block counts upwards and starts above the block before it. Only then does a
// renumbered program keep its line order, so that renumbering it again gives it back unchanged:
// a block numbered below an earlier one moves in front of it when the lines are sorted, and the
// next run then counts the lines of both in their new order.
inline bool InAscendingOrder(const TBlocks& blocks) {
  std::uint16_t last = 0;
  for (const TBlock& block : blocks) {
    if (block.NewLast == 0) continue;  // a block without lines
    if (block.NewFirst <= last || block.NewLast < block.NewFirst) return false;
    last = block.NewLast;
  }
  return true;
}

}  // namespace quorrin::fuzz
