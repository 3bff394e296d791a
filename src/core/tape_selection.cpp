#include "core/tape_selection.h"

#include "core/text.h"

namespace quorrin {

std::u16string TTapeProgram::ToString(char16_t decimalSeparator) const {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string ofs(8, u'0');
  for (std::size_t i = 0; i < ofs.size(); ++i)
    ofs[ofs.size() - 1 - i] = kHex[(OFS >> (4 * i)) & 0xF];
  return ofs + u" - " + Name + u" - " + SizeText(Length, decimalSeparator);
}

std::u16string SizeText(std::uint32_t length, char16_t decimalSeparator) {
  if (length < 1024) return IntToU16(length) + u" bytes";
  // Hundredths of a Kb, rounded half away from zero, in integers so that no binary fraction
  // tips a half the wrong way.
  const std::uint64_t hundredths = (static_cast<std::uint64_t>(length) * 100 + 512) / 1024;
  std::u16string cents = IntToU16(static_cast<long long>(hundredths % 100));
  if (cents.size() < 2) cents.insert(cents.begin(), u'0');
  return IntToU16(static_cast<long long>(hundredths / 100)) + decimalSeparator + cents + u" Kb";
}

std::u16string SelectionText(std::size_t number, const TTapeProgram& program,
                             char16_t decimalSeparator) {
  std::u16string n = IntToU16(static_cast<long long>(number));
  if (n.size() < 3) n.insert(0, 3 - n.size(), u'0');
  return n + u" - " + program.ToString(decimalSeparator);
}

}  // namespace quorrin
