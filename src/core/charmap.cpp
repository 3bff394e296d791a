#include "core/charmap.h"

namespace quorrin {

namespace {

// The user-defined graphics A..U and the circled capitals that show them.
constexpr std::uint8_t kFirstUdg = 0x90;
constexpr std::uint8_t kLastUdg = 0xA4;
constexpr char16_t kFirstCircled = 0x24B6;
constexpr char16_t kLastCircled = kFirstCircled + (kLastUdg - kFirstUdg);

// The sixteen block graphics, each a 2x2 grid of quarter squares. 0x80, the empty grid, maps to
// LIGHT SHADE rather than a space so that it stays visible and comes back as 0x80.
constexpr char16_t kBlockGraphics[16] = {
    0x2591, 0x259D, 0x2598, 0x2580, 0x2597, 0x2590, 0x259A, 0x259C,
    0x2596, 0x259E, 0x258C, 0x259B, 0x2584, 0x259F, 0x2599, 0x2588,
};

struct TMaps {
  std::map<std::uint8_t, char16_t> UniCode;
  std::map<char16_t, std::uint8_t> Spectrum;
};

const TMaps& Maps() {
  static const TMaps maps = [] {
    TMaps m;
    for (std::uint8_t i = 0; i < 16; ++i) {
      m.UniCode.emplace(static_cast<std::uint8_t>(0x80 + i), kBlockGraphics[i]);
    }
    for (const auto& [code, unicode] : m.UniCode) m.Spectrum.emplace(unicode, code);
    return m;
  }();
  return maps;
}

}  // namespace

void InitUnicode() {
  (void)Maps();
}

const std::map<std::uint8_t, char16_t>& UniCode() {
  return Maps().UniCode;
}

const std::map<char16_t, std::uint8_t>& Spectrum() {
  return Maps().Spectrum;
}

char16_t ToUniCode(std::uint8_t code) {
  if (code >= kFirstUdg && code <= kLastUdg) {
    return static_cast<char16_t>(code - kFirstUdg + kFirstCircled);
  }
  if (code >= 0x80 && code <= 0x8F) return kBlockGraphics[code - 0x80];
  return code;
}

std::uint16_t FromUniCode(char16_t c) {
  if (c >= kFirstCircled && c <= kLastCircled) {
    return static_cast<std::uint16_t>(c - kFirstCircled + kFirstUdg);
  }
  // The block graphics all lie in U+2580..U+259F; everything else maps to itself.
  if (c >= kFirstBlockElement && c <= kLastBlockElement) {
    const auto& spectrum = Spectrum();
    const auto it = spectrum.find(c);
    if (it != spectrum.end()) return it->second;
  }
  return c;
}

}  // namespace quorrin
