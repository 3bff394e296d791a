// Stored window positions that once broke the placement rules, kept from fuzzing: numbers far
// beyond any desktop made the sums of position, size and monitor offset overflow.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "test_paths.h"
#include "velmora/form_pos.h"

namespace quorrin::velmora {
namespace {

const TMonitors kTwo{{{0, 0, 1920, 1080}, 96, true}, {{-2560, -300, 2560, 1440}, 144, false}};
const TWindowFacts kDialog{{30, 40, 635, 337}, true, 200, 0, 0, 2000, true};

TEST(FormPosRegressions, ANumberBeyondAnyDesktopCountsAsNoNumber) {
  const struct {
    const char* stored;
    const char* same;
  } cases[] = {
      {"1:0,-2022267073,800,600", "1:0,0,800,600"},
      {"2:2147483647,2147483647,800,600", "2:0,0,800,600"},
      {"-16777217,10,2147483647,-2147483648,MAX", "0,10,0,0,MAX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const TPlacement placed = PlaceWindow(c.stored, kDialog, kTwo);
    const TPlacement same = PlaceWindow(c.same, kDialog, kTwo);
    EXPECT_EQ(placed.Bounds, same.Bounds);
    EXPECT_EQ(placed.State, same.State);
  }
}

// Each input the fuzzer kept: placing the window and storing its place again gives the same
// placement (the sanitizer build also sees any overflow on the way).
TEST(FormPosRegressions, FuzzerInputsPlaceAndStoreAgain) {
  const std::filesystem::path folder =
      std::filesystem::path(QUORRIN_FIXTURE_DIR) / "fuzz-regressions" / "form_pos";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const TPlacement placed = PlaceWindow(stored, kDialog, kTwo);
    const TPlacement again =
        PlaceWindow(WindowPosStr(placed.Bounds, placed.State, kTwo), kDialog, kTwo);
    EXPECT_EQ(again.Bounds, placed.Bounds);
    EXPECT_EQ(again.State, placed.State);
  }
}

}  // namespace
}  // namespace quorrin::velmora
