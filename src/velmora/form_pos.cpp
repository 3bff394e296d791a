/*
 * Converts window rectangles to the stored "N:L,T,W,H" text, with an optional ",MAX" or ",MIN",
 * and back, against a monitor list passed in. WindowPosStr picks the monitor under the rectangle's
 * centre and stores coordinates relative to it. PlaceWindow parses the text, applies the size
 * limits, adds the monitor offset back and picks the density. The helpers treat rectangles as
 * half-open, so Right() and Bottom() lie just outside.
 */
#include "velmora/form_pos.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace quorrin::velmora {

namespace {

constexpr int kDesignPixelsPerInch = 96;
// These include the comma that PlaceWindow appends, so they match only as the whole rest after
// four numbers; "MAX,X" matches neither.
constexpr std::string_view kMaxSuffix = "MAX,";
constexpr std::string_view kMinSuffix = "MIN,";
// No desktop comes near this many pixels. Keeping stored numbers within it lets the sums of a
// position, its size and a monitor's offset stay inside an int.
constexpr int kMaxCoordinate = 1 << 24;

// A whole field as a number; 0 when it is not one (or lies beyond any desktop).
int FieldValue(std::string_view field) {
  int value = 0;
  const char* first = field.data();
  const char* last = field.data() + field.size();
  // from_chars takes no "+" sign, so one is skipped here; "12px" and "1e3" are not whole numbers
  // and give 0.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  const bool number = error == std::errc() && end == last;
  return number && value >= -kMaxCoordinate && value <= kMaxCoordinate ? value : 0;
}

// Takes the text before the next "," off `text`; false when no "," is left.
bool TakeField(std::string_view& text, int& value) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  value = FieldValue(text.substr(0, comma));
  text.remove_prefix(comma + 1);
  return true;
}

bool Contains(const TRect& rect, int x, int y) {
  return x >= rect.Left && x < rect.Right() && y >= rect.Top && y < rect.Bottom();
}

std::int64_t DistanceSquared(const TRect& rect, int x, int y) {
  // Distances past the right or bottom edge add 1 because Right() and Bottom() are exclusive: x =
  // Right() is one pixel outside. 64-bit values keep the squares from overflowing.
  const std::int64_t dx =
      x < rect.Left ? rect.Left - x : (x >= rect.Right() ? x - rect.Right() + 1 : 0);
  const std::int64_t dy =
      y < rect.Top ? rect.Top - y : (y >= rect.Bottom() ? y - rect.Bottom() + 1 : 0);
  return dx * dx + dy * dy;
}

int CentreX(const TRect& rect) {
  return rect.Left + rect.Width / 2;
}
int CentreY(const TRect& rect) {
  return rect.Top + rect.Height / 2;
}

int Constrain(int value, int minimum, int maximum) {
  // Zero means unbounded; the maximum is applied last, so it wins when it lies below the minimum.
  if (minimum > 0 && value < minimum) value = minimum;
  if (maximum > 0 && value > maximum) value = maximum;
  return value;
}

int Scale(int value, int toPixelsPerInch) {
  // Design pixels to device pixels, rounded: 120 at 144 pixels per inch gives lround(180.0) = 180.
  return static_cast<int>(
      std::lround(static_cast<double>(value) * toPixelsPerInch / kDesignPixelsPerInch));
}

}  // namespace

std::string CoordStr(int value) {
  return std::to_string(value);
}

TRect DesktopRect(const TMonitors& monitors) {
  if (monitors.empty()) return {};
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const TMonitor& monitor : monitors) {
    left = std::min(left, monitor.Bounds.Left);
    top = std::min(top, monitor.Bounds.Top);
    right = std::max(right, monitor.Bounds.Right());
    bottom = std::max(bottom, monitor.Bounds.Bottom());
  }
  return {left, top, right - left, bottom - top};
}

int ScreenWidth(const TMonitors& monitors) {
  return DesktopRect(monitors).Width;
}

int ScreenHeight(const TMonitors& monitors) {
  return DesktopRect(monitors).Height;
}

std::string ScreenSizeStr(const TMonitors& monitors) {
  return CoordStr(ScreenWidth(monitors)) + "x" + CoordStr(ScreenHeight(monitors));
}

std::string ScreenConfigSection(const TMonitors& monitors) {
  return "CONFIG." + ScreenSizeStr(monitors);
}

int MonitorAt(const TMonitors& monitors, int x, int y) {
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (Contains(monitors[i].Bounds, x, y)) return static_cast<int>(i);
  return -1;
}

int NearestMonitor(const TMonitors& monitors, int x, int y) {
  int nearest = -1;
  std::int64_t best = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::int64_t distance = DistanceSquared(monitors[i].Bounds, x, y);
    // Ties keep the earlier monitor. A point inside a monitor has distance 0, so that monitor wins
    // unless an earlier one also holds the point.
    if (nearest < 0 || distance < best) {
      nearest = static_cast<int>(i);
      best = distance;
    }
  }
  return nearest;
}

int PrimaryMonitor(const TMonitors& monitors) {
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].Primary) return static_cast<int>(i);
  return monitors.empty() ? -1 : 0;
}

std::string WindowPosStr(const TRect& normal, TWindowState state, const TMonitors& monitors) {
  std::string text;
  int left = normal.Left;
  int top = normal.Top;
  // With one monitor no number is written and the coordinates stay absolute, and the same holds
  // when the centre lies outside every monitor. With monitors at x 0 and 1920, each 1920 wide, a
  // window at 2000,100 of 800x600 has its centre at 2400,400 on the second monitor and gives
  // "2:80,100,800,600".
  if (monitors.size() >= 2) {
    const int monitor = MonitorAt(monitors, CentreX(normal), CentreY(normal));
    if (monitor >= 0) {
      text = CoordStr(monitor + 1) + ":";
      left -= monitors[static_cast<std::size_t>(monitor)].Bounds.Left;
      top -= monitors[static_cast<std::size_t>(monitor)].Bounds.Top;
    }
  }
  text += CoordStr(left) + "," + CoordStr(top) + "," + CoordStr(normal.Width) + "," +
          CoordStr(normal.Height);
  if (state == TWindowState::Minimized) text += ",MIN";
  if (state == TWindowState::Maximized) text += ",MAX";
  return text;
}

TPlacement PlaceWindow(std::string_view stored, const TWindowFacts& window,
                       const TMonitors& monitors) {
  TPlacement placement;
  placement.Bounds = window.Bounds;
  TRect& bounds = placement.Bounds;
  int selected = -1;

  if (!stored.empty()) {
    std::string_view rest = stored;
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
      const int number = FieldValue(rest.substr(0, colon));
      if (number >= 1 && static_cast<std::size_t>(number) <= monitors.size()) selected = number - 1;
      rest.remove_prefix(colon + 1);
    }
    std::string fields(rest);
    // The trailing comma lets TakeField read the fourth number of "L,T,W,H" as a field, and it
    // leaves the suffix as "MAX," or "MIN,".
    fields += ',';
    std::string_view cursor = fields;
    int left = 0, top = 0, width = 0, height = 0;
    if (!TakeField(cursor, left) || !TakeField(cursor, top) || !TakeField(cursor, width) ||
        !TakeField(cursor, height))
      return placement;  // too few numbers: the designed place and size
    bounds.Left = left;
    bounds.Top = top;
    // A fixed-border window takes only the stored position.
    if (window.Resizable) {
      bounds.Width = width;
      bounds.Height = height;
    }
    if (cursor == kMaxSuffix)
      placement.State = TWindowState::Maximized;
    else if (cursor == kMinSuffix && window.MayMinimize)
      placement.State = TWindowState::Minimized;
  }

  // The limits apply to stored and designed sizes alike, before the monitor offset is added, so
  // they change only the size.
  bounds.Width = Constrain(bounds.Width, window.MinWidth, window.MaxWidth);
  bounds.Height = Constrain(bounds.Height, window.MinHeight, window.MaxHeight);
  if (selected >= 0) {
    bounds.Left += monitors[static_cast<std::size_t>(selected)].Bounds.Left;
    bounds.Top += monitors[static_cast<std::size_t>(selected)].Bounds.Top;
  }

  const int target = selected >= 0 ? selected : PrimaryMonitor(monitors);
  if (target >= 0)
    placement.PixelsPerInch = monitors[static_cast<std::size_t>(target)].PixelsPerInch;

  // Only the designed size is scaled, because a stored size was written in the pixels the window
  // had.
  if (stored.empty()) {
    const int nearest = NearestMonitor(monitors, CentreX(bounds), CentreY(bounds));
    if (nearest >= 0) {
      const int density = monitors[static_cast<std::size_t>(nearest)].PixelsPerInch;
      bounds.Width = Scale(bounds.Width, density);
      bounds.Height = Scale(bounds.Height, density);
    }
  }
  return placement;
}

}  // namespace quorrin::velmora
