// What a refusal of the tokenizer service shows: the cut of each complaint, its line prefix, and
// the notices for each kind of error document.

#include "net/tokenizer_error_document.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "orvalis/messages.h"

namespace quorrin::net {
namespace {

TEST(TokenizerErrorDocument, CutAndPrefixOfOneComplaint) {
  const struct {
    std::string item, cut, prefix;
  } cases[] = {
      {"Unknown keyword, \"FOO\" at: 3\n> 0010 FOO", "Unknown keyword", "Line 0010: "},
      {"Out of memory", "Out of memory", ""},
      // No position note: kept whole, line feed included.
      {"Bad line\n> 0020 X", "Bad line\n> 0020 X", "Line 0020: "},
      // A position note without a quoted part, or without the comma in front of it.
      {"Stopped at: 3", "Stopped at: 3", ""},
      {"Unknown \"FOO\" at: 3", "Unknown \"FOO\" at: 3", ""},
      {"Expected number,\"A\" at: 7", "Expected number", ""},
      // The offending line may follow blank lines; a "> " that is not at the start of the
      // tail gives no prefix.
      {"Odd\nsee > 0030 Y", "Odd\nsee > 0030 Y", ""},
      {"Odd\n>0030 Y", "Odd\n>0030 Y", ""},
      {"Odd\n\n  > 0030   Y  ", "Odd\n\n  > 0030   Y  ", "Line 0030: "},
      {"> 0040 Z", "> 0040 Z", "Line 0040: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(CutErrorText(c.item), c.cut);
    EXPECT_EQ(ErrorLinePrefix(c.item), c.prefix);
  }
}

TEST(TokenizerErrorDocument, NoticesForEachKindOfDocument) {
  const std::string advice = "\r\n\r\nTry the Internal Tokenizer instead...";
  const struct {
    std::string document;
    std::vector<std::string> notices;
  } cases[] = {
      {"", {"Bad Request!"}},
      {R"({"error":"Parse failed","errors":["Unknown keyword, \"FOO\" at: 3\n> 0010 FOO"]})",
       {"Parse failed\r\nLine 0010: Unknown keyword" + advice}},
      {R"({"error":"Two","errors":["Out of memory","Bad line\n> 0020 X"]})",
       {"Two\r\nOut of memory\r\nLine 0020: Bad line\n> 0020 X" + advice}},
      {R"({"errors":["Out of memory"]})", {"Unspecified error\r\nOut of memory" + advice}},
      // "errors" that is not an array is left out; an empty array adds nothing.
      {R"({"error":"E","errors":"just text"})", {"E" + advice}},
      {R"({"error":"E","errors":[]})", {"E" + advice}},
      {R"({"error":"broken)", {"Error:\r\n{\"error\":\"broken", advice}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(RefusalNotices(c.document, "Internal"), c.notices);
  }
}

// An item of "errors" that is not text is the JSON reader's conversion error, not a notice.
TEST(TokenizerErrorDocument, ItemThatIsNotTextFails) {
  try {
    RefusalNotices(R"({"error":"E","errors":[{"x":1}]})", "Internal");
    FAIL() << "no error";
  } catch (const EFailure& e) {
    EXPECT_EQ(std::string(e.what()), msg::JSONValueNotText("object"));
  }
}

}  // namespace
}  // namespace quorrin::net
