/*
 * Turns the tokenizer service's refusal into notices. RefusalNotices parses the error document
 * with the JSON reader, and Describe joins the "error" headline with one CR LF line per "errors"
 * item, each made of ErrorLinePrefix and CutErrorText. A document that does not parse is shown as
 * it came, while an item that is neither text nor a number lets the reader's EFailure reach the
 * caller.
 */
#include "net/tokenizer_error_document.h"

#include <memory>

#include "core/errors.h"
#include "net/messages.h"
#include "orvalis/json.h"

namespace quorrin::net {

namespace {

constexpr std::string_view kPositionNote = " at: ";
constexpr std::string_view kLineMarker = "> ";
constexpr std::string_view kCRLF = "\r\n";

// Every byte up to 32 counts as a blank, control characters included, so CR and LF also separate
// words.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The words of a text, separated by runs of blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The description of a parsed document.
std::string Describe(orvalis::TJSON& json) {
  std::string description;
  if (!json.TryGetString("error", description)) description = msg::UnspecifiedError();
  orvalis::TJSONElement* errors = nullptr;
  // A missing "errors", or one that is not an array, adds nothing; AsString also takes a number
  // item, as its text.
  if (json.TryGetElement("errors", errors) && errors->IsArray()) {
    for (const orvalis::TJSONElement& item : *errors->AsArray()) {
      const std::string text = item.AsString();
      description += kCRLF;
      description += ErrorLinePrefix(text) + CutErrorText(text);
    }
  }
  return description;
}

}  // namespace

std::string CutErrorText(std::string_view item) {
  // Example: in 'Unknown keyword, "FOO" at: 3' the note is at 22, the closing quote at 21 and the
  // opening one at 17; stepping back over the space stops at 16, the comma at 15 is dropped, and
  // "Unknown keyword" remains.
  const std::size_t note = item.find(kPositionNote);
  // The quoted part ends right before the note: '..., "FOO" at: '.
  if (note == std::string_view::npos || note < 2 || item[note - 1] != '"') return std::string(item);
  const std::size_t open = item.rfind('"', note - 2);
  if (open == std::string_view::npos) return std::string(item);
  std::size_t comma = open;
  while (comma > 0 && item[comma - 1] == ' ') --comma;
  if (comma == 0 || item[comma - 1] != ',') return std::string(item);
  return std::string(item.substr(0, comma - 1));
}

std::string ErrorLinePrefix(std::string_view item) {
  const std::size_t feed = item.find('\n');
  // The line feed stays in the tail and is trimmed away with the other blanks.
  const std::string_view tail =
      TrimBlanks(feed == std::string_view::npos ? item : item.substr(feed));
  if (!tail.starts_with(kLineMarker)) return {};
  const std::vector<std::string_view> words = Words(tail);
  // For "> 0010 FOO" the words are ">", "0010" and "FOO", so "0010" is passed; a lone ">" passes
  // "".
  return msg::TokenizerErrorLine(words.size() > 1 ? std::string(words[1]) : std::string());
}

std::string DescribeErrorDocument(std::string_view document) {
  orvalis::TJSON json(document);
  return Describe(json);
}

std::vector<std::string> RefusalNotices(std::string_view errorDocument,
                                        std::string_view internalCaption) {
  if (errorDocument.empty()) return {msg::BadRequest()};
  std::unique_ptr<orvalis::TJSON> json;
  try {
    json = std::make_unique<orvalis::TJSON>(errorDocument);
  } catch (const EFailure&) {
    // Not a document: shown as it came, then the advice without a description.
    return {msg::TokenizerErrorDocument(std::string(errorDocument)),
            msg::TryInternalTokenizer({}, std::string(internalCaption))};
  }
  return {msg::TryInternalTokenizer(Describe(*json), std::string(internalCaption))};
}

}  // namespace quorrin::net
