// Window placement over made-up monitor layouts: the stored text for one, two and three monitors,
// and where a window opens from a stored text when the layout has stayed or changed.

#include "velmora/form_pos.h"

#include <gtest/gtest.h>

namespace quorrin::velmora {
namespace {

const TMonitor kFullHd{{0, 0, 1920, 1080}, 96, true};
const TMonitor kSecond{{1920, 0, 1280, 1024}, 96, false};
const TMonitor kLeftOfPrimary{{-1280, 56, 1280, 1024}, 144, false};

const TMonitors kOne{kFullHd};
const TMonitors kTwo{kFullHd, kSecond};
const TMonitors kThree{kFullHd, kSecond, kLeftOfPrimary};

const TWindowFacts kMainForm{{30, 40, 635, 462}, true, 0, 0, 0, 0, false};
const TWindowFacts kDialog{{30, 40, 635, 337}, true, 0, 0, 0, 0, true};

// The section name is "CONFIG." followed by the width and height of the rectangle spanning every
// monitor: for kTwo the widths add up, 1920 + 1280 = 3200, and the height is the taller monitor's
// 1080.
TEST(FormPosTest, SectionIsNamedAfterTheDesktopThatSpansAllMonitors) {
  EXPECT_EQ(ScreenConfigSection(kOne), "CONFIG.1920x1080");
  EXPECT_EQ(ScreenConfigSection(kTwo), "CONFIG.3200x1080");
  // A monitor left of and lower than the primary one widens and deepens the desktop.
  EXPECT_EQ(ScreenSizeStr(kThree), "4480x1080");
  EXPECT_EQ(DesktopRect(kThree), (TRect{-1280, 0, 4480, 1080}));
  EXPECT_EQ(CoordStr(-1280), "-1280");
}

// One monitor stores plain desktop coordinates; with more than one, the stored text is prefixed
// with the 1-based number of the monitor that holds the window's centre, and the coordinates are
// relative to that monitor's corner.
TEST(FormPosTest, SavedTextPerLayout) {
  struct Case {
    const char* what;
    TMonitors monitors;
    TRect normal;
    TWindowState state;
    const char* text;
  };
  // In the "mostly on the first" case the centre x is 1500 + 900 / 2 = 1950, past 1920, so monitor
  // 2 is chosen and x is stored as 1500 - 1920 = -420. In the third-monitor case, -1180 and 156
  // less that monitor's corner at -1280, 56 give 100, 100. A centre at 3300 + 317 lies beyond
  // 3200, so no prefix is written.
  const Case cases[] = {
      {"one monitor", kOne, {100, 80, 635, 462}, TWindowState::Normal, "100,80,635,462"},
      {"one monitor, maximized",
       kOne,
       {100, 80, 635, 462},
       TWindowState::Maximized,
       "100,80,635,462,MAX"},
      {"centre on the first of two",
       kTwo,
       {100, 80, 635, 462},
       TWindowState::Normal,
       "1:100,80,635,462"},
      {"centre on the second",
       kTwo,
       {2020, 80, 635, 462},
       TWindowState::Maximized,
       "2:100,80,635,462,MAX"},
      {"mostly on the first, centre on the second",
       kTwo,
       {1500, 10, 900, 300},
       TWindowState::Normal,
       "2:-420,10,900,300"},
      {"third monitor left of the primary",
       kThree,
       {-1180, 156, 635, 462},
       TWindowState::Minimized,
       "3:100,100,635,462,MIN"},
      {"centre on no monitor", kTwo, {3300, 80, 635, 462}, TWindowState::Normal, "3300,80,635,462"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowPosStr(c.normal, c.state, c.monitors), c.text) << c.what;
}

// Storing and then placing on the same layout must give back the same rectangle and state, for a
// place on each of the three monitors.
TEST(FormPosTest, SavedTextOpensTheWindowWhereItWas) {
  const TRect places[] = {{100, 80, 635, 462}, {2020, 80, 700, 500}, {-1180, 156, 635, 462}};
  for (const TRect& normal : places)
    for (TWindowState state : {TWindowState::Normal, TWindowState::Maximized}) {
      const TPlacement placement =
          PlaceWindow(WindowPosStr(normal, state, kThree), kMainForm, kThree);
      EXPECT_EQ(placement.Bounds, normal);
      EXPECT_EQ(placement.State, state);
    }
}

TEST(FormPosTest, StoredTextIsReadLeniently) {
  struct Case {
    const char* what;
    const char* text;
    TMonitors monitors;
    TRect bounds;
  };
  // A text with fewer than four numbers falls back to the designed bounds. A monitor prefix that
  // names no monitor, or is not a number, is dropped, and the numbers are then taken as plain
  // desktop coordinates.
  const Case cases[] = {
      {"too few numbers: designed place", "2:10,10", kTwo, kMainForm.Bounds},
      {"no number at all", "garbage", kOne, kMainForm.Bounds},
      {"fields that are not numbers count as 0", "x,80,wide,462", kOne, {0, 80, 0, 462}},
      {"monitor that vanished: offsets as plain coordinates",
       "3:100,80,635,462",
       kTwo,
       {100, 80, 635, 462}},
      {"monitor number that is not a number", "two:100,80,635,462", kTwo, {100, 80, 635, 462}},
      {"monitor of a one-monitor desktop", "1:100,80,635,462", kOne, {100, 80, 635, 462}},
      {"monitor above the primary", "3:0,0,635,462", kThree, {-1280, 56, 635, 462}},
  };
  for (const Case& c : cases) {
    const TPlacement placement = PlaceWindow(c.text, kMainForm, c.monitors);
    EXPECT_EQ(placement.Bounds, c.bounds) << c.what;
    EXPECT_EQ(placement.State, TWindowState::Normal) << c.what;
  }
}

// MAX and MIN count only as the fifth and last field, spelt in capitals; anything else leaves the
// window Normal.
TEST(FormPosTest, OnlyTheExactSuffixChangesTheState) {
  EXPECT_EQ(PlaceWindow("1,2,3,4,MAX", kMainForm, kOne).State, TWindowState::Maximized);
  EXPECT_EQ(PlaceWindow("1,2,3,4,MAX,5", kMainForm, kOne).State, TWindowState::Normal);
  EXPECT_EQ(PlaceWindow("1,2,3,4,max", kMainForm, kOne).State, TWindowState::Normal);
  // The main window never reopens minimized; a dialog owned by it does.
  EXPECT_EQ(PlaceWindow("1,2,3,4,MIN", kMainForm, kOne).State, TWindowState::Normal);
  EXPECT_EQ(PlaceWindow("1,2,3,4,MIN", kDialog, kOne).State, TWindowState::Minimized);
}

// Without a resizable border the stored position is used, but the stored 900 by 900 gives way to
// the designed 635 by 337.
TEST(FormPosTest, FixedBorderKeepsItsSizeAndConstraintsApply) {
  TWindowFacts fixed = kDialog;
  fixed.Resizable = false;
  EXPECT_EQ(PlaceWindow("200,100,900,900", fixed, kOne).Bounds, (TRect{200, 100, 635, 337}));

  TWindowFacts constrained = kMainForm;
  constrained.MinWidth = 400;
  constrained.MaxWidth = 800;
  constrained.MinHeight = 300;
  // Width 100 is raised to MinWidth 400. Height 5000 stays, because MaxHeight is left at 0 and no
  // cap applies.
  EXPECT_EQ(PlaceWindow("0,0,100,5000", constrained, kOne).Bounds, (TRect{0, 0, 400, 5000}));
  // Width 1000 is cut to MaxWidth 800, and height 100 is raised to MinHeight 300.
  EXPECT_EQ(PlaceWindow("0,0,1000,100", constrained, kOne).Bounds, (TRect{0, 0, 800, 300}));
}

// With nothing stored, the designed size is scaled by the density of the monitor that holds the
// window.
TEST(FormPosTest, NothingStoredScalesTheDesignedSizeToTheNearestMonitor) {
  EXPECT_EQ(PlaceWindow("", kMainForm, kOne).Bounds, kMainForm.Bounds);
  TWindowFacts onTheLeft = kMainForm;
  onTheLeft.Bounds = {-1000, 300, 400, 200};
  const TPlacement placement = PlaceWindow("", onTheLeft, kThree);
  // The centre at -800, 400 lies on the 144 dpi monitor, so 400 by 200 grows by 144 / 96 to 600 by
  // 300, while the position stays.
  EXPECT_EQ(placement.Bounds, (TRect{-1000, 300, 600, 300}));
  // A stored size is taken as it stands; the target density is the chosen monitor's.
  const TPlacement stored = PlaceWindow("3:10,10,400,200", kMainForm, kThree);
  // Offset 10, 10 from the third monitor's corner at -1280, 56 gives -1270, 66.
  EXPECT_EQ(stored.Bounds, (TRect{-1270, 66, 400, 200}));
  EXPECT_EQ(stored.PixelsPerInch, 144);
  EXPECT_EQ(PlaceWindow("10,10,400,200", kMainForm, kThree).PixelsPerInch, 96);
}

// Since the section name follows only the desktop's total size, a window stored under one layout
// is found again under any layout of the same size.
TEST(FormPosTest, ChangedDesktopFindsAnotherSection) {
  // The second monitor is removed: the desktop size, and so the section, changes with it.
  const std::string saved = ScreenConfigSection(kTwo);
  EXPECT_NE(ScreenConfigSection(kOne), saved);
  // Rearranged monitors of the same total size keep the section; a monitor number still names
  // a monitor, so the window follows it.
  const TMonitors swapped{{{0, 0, 1280, 1024}, 96, false}, {{1280, 0, 1920, 1080}, 96, true}};
  EXPECT_EQ(ScreenConfigSection(swapped), saved);
  // Monitor 2 now starts at x 1280, so the stored offset 100 becomes 1380.
  EXPECT_EQ(PlaceWindow("2:100,80,635,462", kMainForm, swapped).Bounds,
            (TRect{1380, 80, 635, 462}));
}

// Without monitors the desktop is 0x0, the text carries no prefix, and an empty text keeps the
// designed bounds.
TEST(FormPosTest, NoMonitorsAtAll) {
  EXPECT_EQ(ScreenSizeStr({}), "0x0");
  EXPECT_EQ(WindowPosStr({1, 2, 3, 4}, TWindowState::Normal, {}), "1,2,3,4");
  EXPECT_EQ(PlaceWindow("", kMainForm, {}).Bounds, kMainForm.Bounds);
}

}  // namespace
}  // namespace quorrin::velmora
