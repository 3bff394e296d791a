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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NaturalLess(c.A, c.B), c.Less) << Utf16ToUtf8(c.A) << " < " << Utf16ToUtf8(c.B);
    EXPECT_EQ(NaturalLess(c.B, c.A), c.Greater) << Utf16ToUtf8(c.B) << " < " << Utf16ToUtf8(c.A);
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
