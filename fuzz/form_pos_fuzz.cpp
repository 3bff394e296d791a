// The stored window position ("N:L,T,W,H" with an optional ",MAX" or ",MIN") on arbitrary text,
// over one and over two monitors: it must never fail, and a placement it gives comes back the
// same from the text written for it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/form_pos.h"

namespace {

using namespace quorrin::velmora;

const TMonitors& OneMonitor() {
  static const TMonitors monitors = {{{0, 0, 1920, 1080}, 96, true}};
  return monitors;
}

// A denser second monitor on the left, above the first.
const TMonitors& TwoMonitors() {
  static const TMonitors monitors = {{{0, 0, 1920, 1080}, 96, true},
                                     {{-2560, -300, 2560, 1440}, 144, false}};
  return monitors;
}

void Check(std::string_view text, const TWindowFacts& window, const TMonitors& monitors) {
  const TPlacement placed = PlaceWindow(text, window, monitors);
  if (text.empty()) return;  // the designed size, scaled to the monitor's density
  const std::string written = WindowPosStr(placed.Bounds, placed.State, monitors);
  const TPlacement again = PlaceWindow(written, window, monitors);
  if (again.Bounds != placed.Bounds || again.State != placed.State) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TWindowFacts sizable;
  sizable.Bounds = {100, 100, 800, 600};
  sizable.MinWidth = 200;
  sizable.MaxHeight = 2000;
  sizable.MayMinimize = true;
  TWindowFacts fixed;
  fixed.Bounds = {10, 20, 400, 300};
  fixed.Resizable = false;
  for (const TMonitors* monitors : {&OneMonitor(), &TwoMonitors()}) {
    Check(text, sizable, *monitors);
    Check(text, fixed, *monitors);
  }
  return 0;
}
