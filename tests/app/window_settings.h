#pragma once
// Windows remember their controls, placement and remembered targets in the test program's
// settings branch. A test that needs a window as designed forgets what earlier tests of the same
// program left there. Call after test::EnsureApp().

#include "app/form_pos.h"
#include "velmora/ini_files.h"

namespace quorrin::test {

inline void ForgetWindowSettings() {
  velmora::TIniFile& store = velmora::INI();
  for (const char* section : {"MainForm", "SelectForm", "Targets"}) store.EraseSection(section);
  store.EraseSection(velmora::ScreenConfigSection(CurrentMonitors()));
}

}  // namespace quorrin::test
