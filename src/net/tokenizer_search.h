#pragma once
// Finding the lines that the tokenizer service cannot take, when it fails on a whole listing
// without saying why: the listing is sent again in blocks of ten lines, and each line of a block
// that fails is sent alone. Pure logic over a "send" function, so that the order and number of
// requests are tested without a server.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_image.h"

namespace quorrin::net {

constexpr std::size_t kSearchBlockLines = 10;

// The request body for lines [first, last] of a listing: every line followed by CR LF.
std::u16string BlockText(const TListing& lines, std::size_t first, std::size_t last);

// One request: the image of the text, empty when the service failed.
using TSendText = std::function<TImage(std::u16string_view text)>;

struct TSearchResult {
  TImage Image;     // the images of the blocks and lines that succeeded, in listing order
  TListing Failed;  // the lines that failed alone, in listing order
};

// Sends the blocks of ten lines in order; a block that fails is sent line by line, each line
// alone without a line break. One request per block plus one per line of every failed block.
TSearchResult LocateOffendingLines(const TListing& prepared, const TSendText& send);

// Where the caret goes for a failed line: its line number is the number before its first space;
// the editor line is the first whose first word (after leading blanks) is that number, and the
// column is where its statement text starts (past leading spaces, the number and the spaces
// after it, counted from 0). Nothing when the failed line has no number, or it is 0, or no
// editor line carries it.
struct TCaretPlace {
  std::size_t Line = 0;
  std::size_t Column = 0;
  bool operator==(const TCaretPlace&) const = default;
};
std::optional<TCaretPlace> FindOffendingLine(const TListing& editorLines,
                                             std::u16string_view failedLine);

}  // namespace quorrin::net
