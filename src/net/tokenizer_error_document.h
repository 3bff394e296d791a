#pragma once
// What the tokenizer service's refusal means to the user. A refused request ("400 Bad Request")
// may carry a JSON error document:
//
//   {"error": "Parse failed",
//    "errors": ["Unknown keyword, \"FOO\" at: 3\n> 0010 FOO", ...]}
//
// "error" is the headline; each text of "errors" is one complaint, optionally followed by a line
// feed and "> " with the offending listing line. Pure functions, so that every wording is tested
// without a server. Texts are UTF-8; line breaks in the results are CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace quorrin::net {

// The text in front of the service's position note: 'Unknown keyword, "FOO" at: 3' followed by
// anything becomes 'Unknown keyword'. A text without ' at: ' preceded by a comma and a
// double-quoted part is kept whole.
std::string CutErrorText(std::string_view item);

// "Line 0010: " when the item's text from its first line feed on (all of it when it has none),
// without outer blanks, begins with "> "; the number is that line's second blank-separated word.
// Otherwise "".
std::string ErrorLinePrefix(std::string_view item);

// The description built from an error document: "error" (or "Unspecified error"), then for each
// text of "errors" CR LF, its prefix and its cut text. Throws EFailure "Invalid JSON String" when
// the document is not JSON, and the JSON reader's conversion error for an item that is not text.
std::string DescribeErrorDocument(std::string_view document);

// The notices, in order, that a refusal shows (each with the single button Abort):
// - no document: "Bad Request!";
// - a document that is not JSON: "Error:" CR LF document, then the advice with no description;
// - otherwise the description followed by the advice: CR LF CR LF "Try the <internal caption>
//   Tokenizer instead...".
// An item of "errors" that is not text ends with the JSON reader's error instead.
std::vector<std::string> RefusalNotices(std::string_view errorDocument,
                                        std::string_view internalCaption);

}  // namespace quorrin::net
