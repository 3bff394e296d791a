// The caption rule and the hex view's rows.

#include "app/vcl_helpers.h"

#include <gtest/gtest.h>

#include "app/hex_view.h"
#include "support/window_app.h"

namespace quorrin {
namespace {

TEST(VclHelpers, ProgramVersionDropsTrailingZerosAndKeepsTwoParts) {
  const std::pair<const char*, const char*> table[] = {{"1.9", "1.9"},     {"1.9.0.0", "1.9"},
                                                       {"2.10.3", "2.10"}, {"1.0.0.0", "1"},
                                                       {"3.0.1.0", "3.0"}, {"0.1.0", "0.1"}};
  for (const auto& [version, shown] : table) EXPECT_EQ(ProgramVersion(version), shown) << version;
}

// "X.YY" takes the version and "YYYY" the year, and the administrator flag adds a prefix. The last
// check ties CompiledVersion to the build's version define.
TEST(VclHelpers, CaptionGetsVersionYearAndAdministratorMark) {
  EXPECT_EQ(ExpandCaption("Tool X.YY (c) YYYY", "1.9", 2026, false), "Tool 1.9 (c) 2026");
  EXPECT_EQ(ExpandCaption("Tool X.YY", "2", 2026, true), "[Administrator] Tool 2");
  EXPECT_EQ(CompiledVersion(), ProgramVersion(QUORRIN_TEST_VERSION));
}

// Twenty bytes give one full row of 16 and one short row. The short row is padded so its text
// column lines up, and 0x0D shows as '.'.
TEST(HexView, RowsShowOffsetBytesAndPrintableText) {
  testutil::EnsureApp();
  THexView view;
  std::vector<std::uint8_t> bytes(20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x3A + i);
  bytes[1] = 0x0D;
  view.SetData(bytes);
  ASSERT_EQ(view.RowCount(), 2u);
  EXPECT_EQ(view.RowText(0),
            "00000000  3A 0D 3C 3D 3E 3F 40 41  42 43 44 45 46 47 48 49  :.<=>?@ABCDEFGHI");
  EXPECT_EQ(view.RowText(1), "00000010  4A 4B 4C 4D                                       JKLM");
  view.Clear();
  EXPECT_EQ(view.RowCount(), 0u);
}

}  // namespace
}  // namespace quorrin
