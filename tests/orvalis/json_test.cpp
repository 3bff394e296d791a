/*
 * Exercises TJSON as its callers use it: a document is built from text or a stream and throws
 * EFailure with a fixed message unless it holds an object or an array, then values are looked up
 * by name on the root or on element nodes. String lookups give numbers as their written digits,
 * while word and date-time lookups convert strings or numbers. Each Try lookup reports a miss by
 * returning false and resetting its output, and nodes are handed out as the same pointers on every
 * lookup, with Root() leading back to the document.
 */
#include "orvalis/json.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/failure.h"
#include "support/scoped_env.h"

namespace quorrin::orvalis {
namespace {

using testutil::MessageOf;

TEST(JsonTest, WhichTextsMakeADocument) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // Only an object or an array is a document; leading blanks and control bytes are skipped, but
  // bare values, trailing text and bytes that are not UTF-8 are refused, and nesting is bounded:
  // 600 levels fail while an object holding 400 levels passes.
  const Case kCases[] = {
      {"{}", true},
      {"  {\"error\":\"x\"}", true},
      {"\x01\r\n\t{\"a\":1}\n", true},
      {"[1,2]", true},
      {" []", true},
      {"", false},
      {"   ", false},
      {"abc", false},
      {"\"x\"", false},
      {"12", false},
      {"null", false},
      {"{\"a\":1} x", false},
      {"{\"a\":1", false},
      {"{\"a\":}", false},
      {"{'a':1}", false},
      {"[1],\"x\":2", false},  // would be an object if spliced into {"": ... }
      {"[1]}", false},
      {"{\"a\":\"\xFF\"}", false},  // not UTF-8
      {std::string(600, '[') + std::string(600, ']'), false},
      {"{\"a\":" + std::string(400, '[') + std::string(400, ']') + "}", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // MessageOf gives "" when the constructor throws nothing, so one comparison checks both
    // acceptance and the exact message.
    EXPECT_EQ(MessageOf([&] { TJSON json(c.text); }), c.accepted ? "" : "Invalid JSON String");
  }
}

TEST(JsonTest, TopLevelArrayIsTheMemberWithTheEmptyName) {
  TJSON json("[1,2]");
  TJSONElement* element = nullptr;
  ASSERT_TRUE(json.TryGetElement("", element));
  ASSERT_NE(element->AsArray(), nullptr);
  EXPECT_EQ(element->AsArray()->Count(), 2u);
  EXPECT_EQ(element->AsArray()->Items(1).AsString(), "2");
}

TEST(JsonTest, TryGetString) {
  TJSON json(R"({"error":"x","n":12,"f":1.50,"e":1E3,"neg":-0.0,"big":12345678901234567890123,
                 "u":18446744073709551615,"t":true,"z":null,"o":{},"a":[],"esc":"a\"b\u00e9\n",
                 "dup":"first","dup":"second"})");
  struct Case {
    const char* name;
    bool found;
    const char* text;
  };
  // Every case starts from "previous", so a miss, or a value that is no string or number, returns
  // false and clears the output; numbers come back as their written text, escapes are decoded, and
  // with a repeated name the first value wins.
  const Case kCases[] = {
      {"error", true, "x"},
      {"Error", false, ""},  // names are case-sensitive
      {"missing", false, ""},
      {"n", true, "12"},
      {"f", true, "1.50"},  // numbers keep their digits as written
      {"e", true, "1E3"},
      {"neg", true, "-0.0"},
      {"big", true, "12345678901234567890123"},
      {"u", true, "18446744073709551615"},
      {"t", false, ""},
      {"z", false, ""},
      {"o", false, ""},
      {"a", false, ""},
      {"esc", true, "a\"b\xC3\xA9\n"},
      {"dup", true, "first"},
  };
  for (const Case& c : kCases) {
    std::string text = "previous";
    EXPECT_EQ(json.TryGetString(c.name, text), c.found) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

TEST(JsonTest, NumberTextsFollowTheirNodesPastRepeatedNames) {
  // The second "a" is a repeated name that lookups ignore; the checks show each number keeping its
  // own written text in objects and in arrays alike.
  TJSON json(R"({"a":{"x":1.50,"y":[2.50]},"a":{"x":9.99},"b":[0.10,{"c":3.250}],"d":4.0e0})");
  TJSONElement* a = nullptr;
  TJSONElement* b = nullptr;
  ASSERT_TRUE(json.TryGetElement("a", a));
  ASSERT_TRUE(json.TryGetElement("b", b));
  std::string text;
  EXPECT_TRUE(a->TryGetString("x", text));
  EXPECT_EQ(text, "1.50");
  EXPECT_EQ(b->AsArray()->Items(0).AsString(), "0.10");
  EXPECT_TRUE(b->AsArray()->Items(1).TryGetString("c", text));
  EXPECT_EQ(text, "3.250");
  EXPECT_TRUE(json.TryGetString("d", text));
  EXPECT_EQ(text, "4.0e0");
}

TEST(JsonTest, KindsOfValues) {
  TJSON json(R"({"s":"1","n":1,"f":1.5,"b":false,"z":null,"a":[]})");
  struct Case {
    const char* name;
    bool isString, isNumber, isBool, isNull, isArray;
  };
  // Exactly one kind holds for each value, and integers and fractions are both numbers.
  const Case kCases[] = {
      {"s", true, false, false, false, false}, {"n", false, true, false, false, false},
      {"f", false, true, false, false, false}, {"b", false, false, true, false, false},
      {"z", false, false, false, true, false}, {"a", false, false, false, false, true},
  };
  for (const Case& c : kCases) {
    TJSONElement* element = nullptr;
    ASSERT_TRUE(json.TryGetElement(c.name, element)) << c.name;
    EXPECT_EQ(element->IsString(), c.isString) << c.name;
    EXPECT_EQ(element->IsNumber(), c.isNumber) << c.name;
    EXPECT_EQ(element->IsBool(), c.isBool) << c.name;
    EXPECT_EQ(element->IsNull(), c.isNull) << c.name;
    EXPECT_EQ(element->IsArray(), c.isArray) << c.name;
    EXPECT_EQ(element->AsArray() != nullptr, c.isArray) << c.name;
  }
  TJSONElement* element = nullptr;
  json.TryGetElement("f", element);
  EXPECT_EQ(element->AsNumber(), 1.5);
  json.TryGetElement("b", element);
  // Converting a boolean throws instead of producing text or a number.
  EXPECT_EQ(MessageOf([&] { element->AsString(); }),
            "Invalid conversion of a JSON boolean to text");
  EXPECT_EQ(MessageOf([&] { element->AsNumber(); }),
            "Invalid conversion of a JSON boolean to a number");
}

TEST(JsonTest, TryGetWord) {
  struct Case {
    const char* json;
    bool found;
    std::uint32_t value;
  };
  // A word is an unsigned 32-bit value, so 4294967295 is the largest accepted; strings must be
  // plain digits with no sign, blank or leading zero, numbers must be whole (4.0 passes, 1.5
  // fails), and each failure sets the output to 0, as the preset 99 shows.
  const Case kCases[] = {
      {R"({"n":12})", true, 12},
      {R"({"n":"12"})", true, 12},
      {R"({"n":0})", true, 0},
      {R"({"n":4294967295})", true, 4294967295u},
      {R"({"n":"4294967295"})", true, 4294967295u},
      {R"({"n":4.0})", true, 4},
      {R"({"n":-1})", false, 0},
      {R"({"n":4294967296})", false, 0},
      {R"({"n":"4294967296"})", false, 0},
      {R"({"n":"00000000012"})", false, 0},
      {R"({"n":"-1"})", false, 0},
      {R"({"n":"+1"})", false, 0},
      {R"({"n":" 1"})", false, 0},
      {R"({"n":""})", false, 0},
      {R"({"n":1.5})", false, 0},
      {R"({"n":1e300})", false, 0},
      {R"({"n":true})", false, 0},
      {R"({"n":null})", false, 0},
      {R"({"n":[1]})", false, 0},
      {R"({"m":1})", false, 0},
  };
  for (const Case& c : kCases) {
    TJSON json(c.json);
    std::uint32_t value = 99;
    EXPECT_EQ(json.TryGetWord("n", value), c.found) << c.json;
    EXPECT_EQ(value, c.value) << c.json;
  }
}

TEST(JsonTest, TryGetDateTime) {
  const testutil::TScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    const char* json;
    bool found;
    double value;
  };
  // Strings read like DateTimeFromText texts and numbers like DateTimeFromUnixNumber seconds, so
  // the same moment can pass as text and fail as a number; each miss sets the output to 0.0, as
  // the preset 123 shows.
  const Case kCases[] = {
      {R"({"d":"20240131"})", true, 45322.0},
      {R"({"d":"12:30"})", true, 12.5 / 24},
      {R"({"d":"0"})", true, 25569.0 + 1.0 / 24},
      {R"({"d":0})", true, 25569.0 + 1.0 / 24},
      {R"({"d":"2024-01-31T11:00:00Z"})", true, 45322.5},
      {R"({"d":"20241301"})", false, 0.0},
      {R"({"d":true})", false, 0.0},
      {R"({"d":null})", false, 0.0},
      {R"({"d":-2209165200})", false, 0.0},   // 1899-12-30 00:00 here: not after the zero date
      {R"({"d":"-2209165200"})", true, 0.0},  // as text the same moment is fine
      {R"({"e":"0"})", false, 0.0},
  };
  for (const Case& c : kCases) {
    TJSON json(c.json);
    TDateTime value = 123.0;
    EXPECT_EQ(json.TryGetDateTime("d", value), c.found) << c.json;
    EXPECT_NEAR(value, c.value, 1e-9) << c.json;
  }
}

TEST(JsonTest, LookupsOnNodesThatAreNoObjects) {
  TJSON json(R"({"list":[{"a":1}],"text":"x"})");
  TJSONElement* list = nullptr;
  TJSONElement* text = nullptr;
  ASSERT_TRUE(json.TryGetElement("list", list));
  ASSERT_TRUE(json.TryGetElement("text", text));
  std::string value;
  // Asking an array for a named value throws a message that names the array; a string node throws
  // a different message, for strings and words alike.
  EXPECT_EQ(MessageOf([&] { list->TryGetString("a", value); }),
            "Cannot extract simple element \"a\" from array \"list\"");
  // AsArray on an item that is no array returns nullptr instead of throwing.
  EXPECT_EQ(MessageOf([&] { list->AsArray()->Items(0).AsArray(); }), "");
  EXPECT_EQ(MessageOf([&] { text->TryGetString("a", value); }), "JSON instance is not readable!");
  std::uint32_t word = 0;
  EXPECT_EQ(MessageOf([&] { text->TryGetWord("a", word); }), "JSON instance is not readable!");

  TJSON top("[[1]]");
  TJSONElement* outer = nullptr;
  ASSERT_TRUE(top.TryGetElement("", outer));
  // The top-level array is named by the empty name under which it is stored.
  EXPECT_EQ(MessageOf([&] { outer->AsArray()->Items(0).TryGetString("x", value); }),
            "Cannot extract simple element \"x\" from array \"\"");
}

TEST(JsonTest, NodesAndViewsAreMadeOnceAndNamed) {
  TJSON json(R"({"FileInfo":{"ProductVersion":"1.2.3"},"errors":["a"]})");
  TJSONElement* first = nullptr;
  TJSONElement* second = nullptr;
  ASSERT_TRUE(json.TryGetElement("FileInfo", first));
  ASSERT_TRUE(json.TryGetElement("FileInfo", second));
  // A second lookup returns the very same node, so pointers from earlier lookups can be compared.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Name(), "FileInfo");
  EXPECT_EQ(&first->Root(), &json);
  EXPECT_EQ(json.Name(), "");

  TJSONElement* errors = nullptr;
  ASSERT_TRUE(json.TryGetElement("errors", errors));
  TJSONArray* array = errors->AsArray();
  EXPECT_EQ(errors->AsArray(), array);
  EXPECT_EQ(array->Name(), "errors");
  EXPECT_EQ(array->Items(0).Name(), "");
  EXPECT_EQ(&array->Items(0).Root(), &json);
  // A miss resets the out pointer to nullptr instead of leaving the previous node.
  EXPECT_FALSE(json.TryGetElement("nothing", first));
  EXPECT_EQ(first, nullptr);
}

TEST(JsonTest, EnumeratingAnArray) {
  TJSON json(R"({"errors":["Line 10: x", 20, "Line 30"],"empty":[]})");
  TJSONElement* errors = nullptr;
  ASSERT_TRUE(json.TryGetElement("errors", errors));
  ASSERT_TRUE(errors->IsArray());
  std::vector<std::string> texts;
  auto enumerator = errors->AsArray()->GetEnumerator();
  while (enumerator->MoveNext()) texts.push_back(enumerator->Current().AsString());
  EXPECT_EQ(texts, (std::vector<std::string>{"Line 10: x", "20", "Line 30"}));
  EXPECT_FALSE(enumerator->MoveNext());  // stays at the end

  texts.clear();
  // The array also works with range-for, yielding references to its items.
  for (TJSONElement& item : *errors->AsArray()) texts.push_back(item.AsString());
  EXPECT_EQ(texts.size(), 3u);

  TJSONElement* empty = nullptr;
  ASSERT_TRUE(json.TryGetElement("empty", empty));
  EXPECT_FALSE(empty->AsArray()->GetEnumerator()->MoveNext());
}

TEST(JsonTest, DocumentFromAStream) {
  struct Case {
    std::string bytes;
    std::optional<TEncoding> encoding;
    std::string expected;
  };
  // The UTF-16 cases need an explicit length of 20 because their NUL bytes would end a plain C
  // string; a UTF-8 byte order mark is dropped, a UTF-16 mark decides the encoding even over a
  // given UTF8, and ANSI bytes are converted to UTF-8.
  const Case kCases[] = {
      {"{\"v\":\"\xC3\xA9\"}", std::nullopt, "\xC3\xA9"},
      {"\xEF\xBB\xBF{\"v\":\"x\"}", std::nullopt, "x"},
      {std::string("\xFF\xFE{\0\"\0v\0\"\0:\0\"\0\xE9\0\"\0}\0", 20), std::nullopt, "\xC3\xA9"},
      {std::string("\xFE\xFF\0{\0\"\0v\0\"\0:\0\"\0\xE9\0\"\0}", 20), TEncoding::UTF8, "\xC3\xA9"},
      {"{\"v\":\"\xE9\"}", TEncoding::ANSI, "\xC3\xA9"},
      {"{\"v\":\"\xE9\"}", std::nullopt, "\xEF\xBF\xBD"},  // not UTF-8: U+FFFD
  };
  for (const Case& c : kCases) {
    std::istringstream stream(c.bytes);
    stream.seekg(3);  // the document is read from the start whatever the position
    TJSON json(stream, c.encoding);
    std::string value;
    EXPECT_TRUE(json.TryGetString("v", value));
    EXPECT_EQ(value, c.expected);
  }
  std::istringstream bad("<html>");
  // Text that is no JSON fails with a stream-specific message.
  EXPECT_EQ(MessageOf([&] { TJSON json(bad); }), "Invalid JSON in string stream");
}

// The two readers of the system, as they use the unit.
TEST(JsonTest, TokenizerErrorAndUpdateAnswer) {
  TJSON error(R"({"error":"Tokenizing failed","errors":["Line 20: missing THEN"]})");
  std::string text;
  ASSERT_TRUE(error.TryGetString("error", text));
  EXPECT_EQ(text, "Tokenizing failed");
  TJSONElement* errors = nullptr;
  ASSERT_TRUE(error.TryGetElement("errors", errors));
  ASSERT_TRUE(errors->IsArray());
  EXPECT_EQ(errors->AsArray()->Items(0).AsString(), "Line 20: missing THEN");

  std::istringstream answer(
      R"({"LastUpdate":"2024-01-31T12:00:00Z","FileInfo":{"ProductVersion":"1.4.0"},"DownloadSize":"123456"})");
  TJSON update(answer);
  TJSONElement* info = nullptr;
  ASSERT_TRUE(update.TryGetElement("FileInfo", info));
  ASSERT_TRUE(info->TryGetString("ProductVersion", text));
  EXPECT_EQ(text, "1.4.0");
  std::uint32_t size = 0;
  // DownloadSize arrives as a string, which TryGetWord accepts as plain digits.
  ASSERT_TRUE(update.TryGetWord("DownloadSize", size));
  EXPECT_EQ(size, 123456u);
}

}  // namespace
}  // namespace quorrin::orvalis
