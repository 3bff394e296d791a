/*
 * Tests the text format under the settings store: escaping of names and texts, FormatIni turning a
 * TIniSection tree into file text, and ParseIni turning it back. ParseIni yields an empty result
 * for damaged text, and a file counts as complete only when it ends with the "; end" line. Round
 * trips are checked against a list of awkward strings, including quotes, separators, line breaks,
 * non-ASCII text and a NUL byte. The exact expected output is pinned, along with what editors on
 * other machines may do to the file and every truncation of a formatted file.
 */
#include "velmora/ini_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorrin::velmora {
namespace {

// Text a user can type into a name or a value, and bytes no one types but that must survive too.
const std::vector<std::string> kAwkwardTexts = {
    "plain",
    "a=b",
    "[section]",
    "back\\slash\\",
    "50% %PERSONAL%",
    " leading and trailing ",
    "@",
    "@home",
    "; not a comment",
    "\"quoted\"",
    "Grüße aus Köln ✓ 🎉",
    "two\nlines\r\nand\ttab",
    std::string("nul\0byte", 8),
    "\x7F\x01\x1F",
    "=",
    "%",
    "\\x41",
};

// An escaped name must hold none of the characters the file uses as delimiters, must not start or
// end with a space, and must not equal "@", which marks the unnamed value. An escaped text only
// has to lose its line breaks, since texts are quoted.
TEST(IniFormatTest, NamesAndTextsRoundTrip) {
  for (const std::string& text : kAwkwardTexts) {
    SCOPED_TRACE(text);
    const std::string name = EscapeIniName(text);
    EXPECT_EQ(name.find_first_of("=[]\\;\"\n\r"), std::string::npos);
    EXPECT_NE(name.front(), ' ');
    EXPECT_NE(name.back(), ' ');
    EXPECT_NE(name, "@");
    EXPECT_EQ(UnescapeIniName(name), text);

    const std::string value = EscapeIniText(text);
    EXPECT_EQ(value.find_first_of("\n\r"), std::string::npos);
    EXPECT_EQ(UnescapeIniText(value), text);
  }
}

TEST(IniFormatTest, TreeRoundTripsThroughTheFile) {
  TIniSection root;
  root.SetValue("", "root value");
  for (const std::string& text : kAwkwardTexts) {
    const std::vector<std::string> path = {"Deep", text, "below " + text};
    TIniSection& section = root.Ensure(path);
    section.SetValue("", text);
    section.SetValue(text, text);
    // An integer and a text must stay apart: the value holds a number, not the string
    // "-2147483648".
    section.SetValue("n " + text, -2147483647 - 1);
  }
  // A section with no values and no children must still survive the trip through the file.
  root.Ensure(std::vector<std::string>{"Empty", "Leaf"});

  const auto parsed = ParseIni(FormatIni(root));
  ASSERT_TRUE(parsed);
  // Formatting the parsed tree again must give identical text, so parsing loses nothing that
  // formatting writes.
  EXPECT_EQ(FormatIni(*parsed), FormatIni(root));
  for (const std::string& text : kAwkwardTexts) {
    SCOPED_TRACE(text);
    const TIniSection* section = parsed->Find(std::vector<std::string>{"Deep", text, "below " + text});
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->Name, "below " + text);
    ASSERT_NE(section->FindValue(text), nullptr);
    EXPECT_EQ(section->FindValue(text)->Name, text);
    EXPECT_EQ(section->FindValue(text)->Value, TIniValue(text));
    EXPECT_EQ(section->FindValue("")->Value, TIniValue(text));
    EXPECT_EQ(section->FindValue("n " + text)->Value, TIniValue(-2147483647 - 1));
  }
  EXPECT_NE(parsed->Find(std::vector<std::string>{"Empty", "Leaf"}), nullptr);
}

// Sections appear in sorted order, and the parent "Targets" gets its own header even without
// values. The "=" in the section name is percent-escaped, while the same character in the quoted
// value is left as it is. "@" comes first, integers are bare, and texts are quoted with "\\" and
// "\n" escapes.
TEST(IniFormatTest, KnownTreeGivesKnownText) {
  TIniSection root;
  TIniSection& targets = root.Ensure(std::vector<std::string>{"Targets", "prog=1.bas"});
  targets.SetValue("", "/home/u/prog=1.bas");
  targets.SetValue("Tokenizer", 1);
  targets.SetValue("NewOutput", "1");
  root.Ensure(std::vector<std::string>{"CONFIG"}).SetValue("LoadDir", "%PERSONAL%/a\\b\n");

  EXPECT_EQ(FormatIni(root),
            "; Velmora settings. Sections are \"\\\"-separated paths, \"@\" is the unnamed value,\n"
            "; text is quoted, integers are bare. The last line marks a complete file.\n"
            "[CONFIG]\n"
            "LoadDir=\"%PERSONAL%/a\\\\b\\n\"\n"
            "[Targets]\n"
            "[Targets\\prog%3D1.bas]\n"
            "@=\"/home/u/prog=1.bas\"\n"
            "NewOutput=\"1\"\n"
            "Tokenizer=1\n"
            "; end\n");
}

// A byte-order mark, CRLF line ends, indentation, spaces around a header, and a doubled or
// trailing backslash in a section path are all tolerated. The second header differs only in case,
// so it names the same section: the later value 4 wins, and the name keeps its first spelling.
TEST(IniFormatTest, AcceptsWhatEditorsDoToTheFile) {
  const auto parsed = ParseIni(
      "\xEF\xBB\xBF; saved on another machine\r\n"
      "\r\n"
      "  [CONFIG\\\\TapeFiles\\]  \r\n"
      "\tItemIndex=3\r\n"
      "[config\\tapefiles]\r\n"
      "itemindex=4\r\n"
      "; end\r\n"
      "\r\n");
  ASSERT_TRUE(parsed);
  const TIniSection* section = parsed->Find(std::vector<std::string>{"CONFIG", "TapeFiles"});
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->FindValue("ItemIndex")->Value, TIniValue(4));
  EXPECT_EQ(section->FindValue("ItemIndex")->Name, "ItemIndex");
}

// Blank text needs no end line and gives an empty root.
TEST(IniFormatTest, BlankTextIsAnEmptyBranch) {
  for (const char* text : {"", "\n", "  \r\n\t"}) {
    const auto parsed = ParseIni(text);
    ASSERT_TRUE(parsed) << '"' << text << '"';
    EXPECT_TRUE(parsed->Values.empty() && parsed->Children.empty());
  }
}

TEST(IniFormatTest, DamagedTextsAreRejected) {
  const char* const kDamaged[] = {
      "[A]\nx=1\n",                 // no end line: cut short
      "[A]\nx=1\n; end\nx=2\n",     // something after the end line
      "[A]\nx\n; end\n",            // no "="
      "[A]\n=1\n; end\n",           // no name
      "[A]\nx=12a\n; end\n",        // neither number nor text
      "[A]\nx=2147483648\n; end\n", // beyond 32 bits
      "[A]\nx=\"open\n; end\n",     // text without its closing quote
      "[A]\nx=\"\\q\"\n; end\n",    // unknown escape
      "[A]\nx=\"\\x4\"\n; end\n",   // short hex escape
      "[A]\nx=\"ends in \\\"\n; end\n",
      "[A\nx=1\n; end\n",           // header without "]"
      "[A%2]\nx=1\n; end\n",        // short name escape
      "[A]\nx%zz=1\n; end\n",
      "[A]\n%=1\n; end\n",
  };
  for (const char* text : kDamaged) EXPECT_FALSE(ParseIni(text)) << text;
}

// Every prefix of a formatted file must be rejected, except the one that drops only the final line
// break; the check for blanks skips any prefix that would count as a blank text.
TEST(IniFormatTest, EveryCutOfAFileIsDamaged) {
  TIniSection root;
  root.Ensure(std::vector<std::string>{"A", "B"}).SetValue("text", "some text");
  root.Ensure(std::vector<std::string>{"A", "C"}).SetValue("number", 12345);
  const std::string text = FormatIni(root);
  const std::size_t complete = text.size() - 1;  // only the final line break may go
  for (std::size_t length = 1; length < complete; ++length) {
    if (text.find_first_not_of(" \t\r\n", 0) >= length) continue;  // nothing but blanks yet
    EXPECT_FALSE(ParseIni(text.substr(0, length))) << length;
  }
  EXPECT_TRUE(ParseIni(text.substr(0, complete)));
}

}  // namespace
}  // namespace quorrin::velmora
