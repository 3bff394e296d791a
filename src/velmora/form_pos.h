#pragma once
// Window placement as text, worked out over a list of monitors, so that the rules hold for any
// arrangement of screens and are testable without a display.
//
// A placement is kept per desktop size: the section "CONFIG.<width>x<height>" holds one value per
// window, "<window name>Pos", whose text is the window's normal (not maximized, not minimized)
// rectangle, "L,T,W,H" on one monitor, or "N:L,T,W,H" with two or more, N the monitor (from 1)
// that holds the rectangle's centre and L,T relative to that monitor. Either may end in ",MAX" or
// ",MIN". A different desktop size finds another section, where the window has no value yet.

#include <string>
#include <string_view>
#include <vector>

namespace quorrin::velmora {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// One monitor in the system's monitor order.
struct TMonitor {
  TRect Bounds;
  int PixelsPerInch = 96;
  bool Primary = false;
};
using TMonitors = std::vector<TMonitor>;

enum class TWindowState { Normal, Minimized, Maximized };

// Decimal, with a leading "-" when negative.
std::string CoordStr(int value);
// The rectangle spanning all monitors; empty without monitors.
TRect DesktopRect(const TMonitors& monitors);
int ScreenWidth(const TMonitors& monitors);
int ScreenHeight(const TMonitors& monitors);
// "1920x1080": the desktop's width and height.
std::string ScreenSizeStr(const TMonitors& monitors);
// "CONFIG." + ScreenSizeStr.
std::string ScreenConfigSection(const TMonitors& monitors);

// Index of the monitor that holds the point, or -1.
int MonitorAt(const TMonitors& monitors, int x, int y);
// The monitor holding the point, else the closest one; -1 only without monitors.
int NearestMonitor(const TMonitors& monitors, int x, int y);
// The primary monitor, or the first when none is marked; -1 without monitors.
int PrimaryMonitor(const TMonitors& monitors);

// The stored text of a window whose normal rectangle is `normal`.
std::string WindowPosStr(const TRect& normal, TWindowState state, const TMonitors& monitors);

// What the loader needs to know of the window itself.
struct TWindowFacts {
  TRect Bounds;           // where and how big the window is as designed
  bool Resizable = true;  // a fixed border keeps the designed size
  int MinWidth = 0;       // 0: no constraint
  int MaxWidth = 0;
  int MinHeight = 0;
  int MaxHeight = 0;
  bool MayMinimize = false;  // false for the application's main window
};

struct TPlacement {
  TRect Bounds;
  TWindowState State = TWindowState::Normal;
  // Density of the target monitor; the window's text and controls follow it.
  int PixelsPerInch = 96;
};

// Where a window opens for the stored text `stored` (empty: nothing stored). A text with fewer
// than four numbers leaves the window at its designed bounds. Fields that are not numbers count
// as 0; a monitor number that does not exist makes the offsets plain coordinates. Without a
// stored text the designed size, meant for 96 pixels per inch, is converted to the density of
// the monitor nearest to the window's centre.
TPlacement PlaceWindow(std::string_view stored, const TWindowFacts& window,
                       const TMonitors& monitors);

}  // namespace quorrin::velmora
