#pragma once
// Finding the lines that the tokenizer service cannot take, when it fails on a whole listing
// without saying why: the listing is sent again in blocks of ten lines, and each line of a block
// that fails is sent alone. The search is bounded in requests and in time, so that a service that
// fails everything (or answers slowly) cannot keep the program busy for long. Pure logic over a
// "send" function and a clock, so that the order and number of requests are tested without a
// server.

#include <chrono>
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

// The bounds of one search: no request is started once MaxRequests have been made or Time has
// passed since the search began. A 1,000-line listing with one bad line takes 110 requests.
struct TSearchLimits {
  std::size_t MaxRequests = 200;
  std::chrono::milliseconds Time{60000};
};

using TSearchClock = std::function<std::chrono::steady_clock::time_point()>;

struct TSearchResult {
  TImage Image;     // the images of the blocks and lines that succeeded, in listing order
  TListing Failed;  // the lines that failed alone, in listing order
  std::size_t Requests = 0;
  // Set when a bound ended the search: the index of the first line left unchecked. The image is
  // then incomplete.
  std::optional<std::size_t> StoppedAt;
};

// Sends the blocks of ten lines in order; a block that fails is sent line by line, each line
// alone without a line break. One request per block plus one per line of every failed block,
// until a bound of `limits` is reached.
TSearchResult LocateOffendingLines(const TListing& prepared, const TSendText& send,
                                   const TSearchLimits& limits = {},
                                   const TSearchClock& now = &std::chrono::steady_clock::now);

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
