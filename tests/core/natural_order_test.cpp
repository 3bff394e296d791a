#include "core/natural_order.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace quorrin {
namespace {

TEST(NaturalOrderTest, Comparison) {
  const struct {
    std::u16string_view A, B;
    bool Less, Greater;  // A < B, B < A
  } cases[] = {
      {u"9 CLS", u"10 CLS", true, false},  // runs of digits compare by value
      {u"0010 CLS", u"0020 CLS", true, false},
      {u"0010 PRINT", u"10 print", false, false},  // leading zeros and case do not count
      {u"10 a+b", u"10 ab", false, false},         // only letters and digits count
      {u"x2", u"x10", true, false},
      {u"10 A", u"10 B", true, false},
      {u"10", u"10 A", true, false},
      {u"99999999999999999999", u"100000000000000000000", false, true},  // beyond 20 digits
      {u"", u"", false, false},
      // The comparison reads the numbers that start two lines as values before the rest.
      {u"0 A", u"00 A", false, false},
      {u"0 B", u"1 A", true, false},
      {u"10", u"A", true, false},  // a digit field sorts before a letter
      {u"10 x10", u"10 x2", false, true},
      {u"12345678901234567890 B", u"123456789012345678901 A", false, true},    // a second field
      {u"1000000000000000000000 A", u"100000000000000000000 5", false, true},  // its third field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NaturalLess(c.A, c.B), c.Less) << Utf16ToUtf8(c.A) << " < " << Utf16ToUtf8(c.B);
    EXPECT_EQ(NaturalLess(c.B, c.A), c.Greater) << Utf16ToUtf8(c.B) << " < " << Utf16ToUtf8(c.A);
    // The comparison and the keys agree.
    EXPECT_EQ(NaturalLess(c.A, c.B), NaturalSortKey(c.A) < NaturalSortKey(c.B))
        << Utf16ToUtf8(c.A) << " < " << Utf16ToUtf8(c.B);
  }
}

TEST(NaturalOrderTest, KeyLayout) {
  EXPECT_EQ(NaturalSortKey(u"0010 Print \"a\""), u"00000000000000000010PRINTA");
  EXPECT_EQ(NaturalSortKey(u"+-*/ "), u"");
}

TEST(NaturalOrderTest, SortIsStableAndByLineNumber) {
  TListing lines = {u"0030 CLS",   u"0100 REM b", u"0010 CLS",
                    u"0100 rem B", u"0020 CLS",   u"0100 REM  b"};
  NaturalSort(lines);
  EXPECT_EQ(lines, (TListing{u"0010 CLS", u"0020 CLS", u"0030 CLS", u"0100 REM b", u"0100 rem B",
                             u"0100 REM  b"}));

  TListing sorted = {u"0010 A", u"0010 a", u"0020 B"};
  NaturalSort(sorted);
  EXPECT_EQ(sorted, (TListing{u"0010 A", u"0010 a", u"0020 B"}));

  TListing empty;
  NaturalSort(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace quorrin
