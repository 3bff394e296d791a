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

TSearchResult LocateOffendingLines(const TListing& prepared, const TSendText& send) {
  TSearchResult result;
  std::size_t i = 0;
  while (i < prepared.size()) {
    const std::size_t last = std::min(i + kSearchBlockLines - 1, prepared.size() - 1);
    const TImage block = send(BlockText(prepared, i, last));
    if (!block.empty()) {
      result.Image.insert(result.Image.end(), block.begin(), block.end());
      i += kSearchBlockLines;
      continue;
    }
    for (std::size_t n = 0; n < kSearchBlockLines && i < prepared.size(); ++n, ++i) {
      const TImage line = send(prepared[i]);
      if (line.empty()) {
        result.Failed.push_back(prepared[i]);
      } else {
        result.Image.insert(result.Image.end(), line.begin(), line.end());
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
    if (LeadingNumber(text, &column) != wanted) continue;
    while (column < text.size() && text[column] == u' ') ++column;
    return TCaretPlace{line, column};
  }
  return std::nullopt;
}

}  // namespace quorrin::net
