/*
 * Searches for the lines the service refuses. Blocks of kSearchBlockLines lines go through the
 * given send function, and each line of a failing block is then sent alone. One request lambda
 * counts the requests and checks them against a deadline fixed when the search starts.
 * FindOffendingLine maps a failed line back to an editor line by its line number.
 */
#include "net/tokenizer_search.h"

#include <algorithm>

#include "core/text.h"

namespace quorrin::net {

namespace {

constexpr std::u16string_view kCRLF = u"\r\n";

// The number before the first space of a text, after its leading blanks; nothing when that word
// is not a number of 0 to 65535.
std::optional<std::uint16_t> LeadingNumber(std::u16string_view text, std::size_t* end = nullptr) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t stop = text.find(u' ', start);
  if (stop == std::u16string_view::npos) stop = text.size();
  if (end) *end = stop;
  return TryStrToWord(TrimView(text.substr(start, stop - start)));
}

}  // namespace

std::u16string BlockText(const TListing& lines, std::size_t first, std::size_t last) {
  std::u16string text;
  for (std::size_t i = first; i <= last && i < lines.size(); ++i) {
    text += lines[i];
    text += kCRLF;
  }
  return text;
}

TSearchResult LocateOffendingLines(const TListing& prepared, const TSendText& send,
                                   const TSearchLimits& limits, const TSearchClock& now) {
  TSearchResult result;
  const auto deadline = now() + limits.Time;
  // One request, unless a bound has been reached: then the search stops at line `line`.
  const auto request = [&](std::u16string_view text, std::size_t line) -> std::optional<TImage> {
    if (result.Requests >= limits.MaxRequests || now() >= deadline) {
      // For a block this is its first line, for a single request that line; the image gathered so
      // far is returned as it stands.
      result.StoppedAt = line;
      return std::nullopt;
    }
    ++result.Requests;
    return send(text);
  };
  const auto append = [&result](const TImage& image) {
    result.Image.insert(result.Image.end(), image.begin(), image.end());
  };

  std::size_t i = 0;
  while (i < prepared.size()) {
    const std::size_t last = std::min(i + kSearchBlockLines - 1, prepared.size() - 1);
    const std::optional<TImage> block = request(BlockText(prepared, i, last), i);
    if (!block) return result;
    if (!block->empty()) {
      append(*block);
      i += kSearchBlockLines;
      continue;
    }
    // The loop advances i itself, so afterwards i is past the block just as in the success branch.
    for (std::size_t n = 0; n < kSearchBlockLines && i < prepared.size(); ++n, ++i) {
      const std::optional<TImage> line = request(prepared[i], i);
      if (!line) return result;
      if (line->empty()) {
        result.Failed.push_back(prepared[i]);
      } else {
        append(*line);
      }
    }
  }
  return result;
}

std::optional<TCaretPlace> FindOffendingLine(const TListing& editorLines,
                                             std::u16string_view failedLine) {
  const std::optional<std::uint16_t> wanted = LeadingNumber(failedLine);
  if (!wanted || *wanted == 0) return std::nullopt;
  for (std::size_t line = 0; line < editorLines.size(); ++line) {
    const std::u16string_view text = editorLines[line];
    std::size_t column = 0;
    // `column` comes back as the index of the first space after the number, or the text's end, and
    // a line without a number never equals `wanted`. Example: "  20 PRINT" gives 4, and skipping
    // the space makes it 5.
    if (LeadingNumber(text, &column) != wanted) continue;
    while (column < text.size() && text[column] == u' ') ++column;
    return TCaretPlace{line, column};
  }
  return std::nullopt;
}

}  // namespace quorrin::net
