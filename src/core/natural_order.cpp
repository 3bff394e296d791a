#include "core/natural_order.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "core/text.h"

namespace quorrin {

namespace {

// Every run of digits becomes a field of this many digits, so that comparing keys character by
// character compares the runs by value.
constexpr std::size_t kDigitField = 20;

// The run of digits that starts the text (empty when it starts otherwise), and the same without
// its leading zeros ("0" stays).
std::u16string_view LeadingRun(std::u16string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return text.substr(0, n);
}
std::u16string_view WithoutLeadingZeros(std::u16string_view run) {
  while (run.size() > 1 && run.front() == u'0') run.remove_prefix(1);
  return run;
}

// Reads the sort key of a line one character at a time without building it. Comparing two
// readers gives the order of the two keys after as many characters as tell them apart: for the
// lines of a listing, the line numbers' fields.
class TKeyReader {
 public:
  explicit TKeyReader(std::u16string_view line) : Line(line) {}

  // The next character of the key, or 0 at its end (a key holds letters and digits only).
  char16_t Next() {
    for (;;) {
      if (Zeros > 0) {
        --Zeros;
        return u'0';
      }
      if (!Field.empty()) {
        const char16_t c = Field.front();
        Field.remove_prefix(1);
        return c;
      }
      if (!Run.empty()) {
        StartField();
        continue;
      }
      if (Pos == Line.size()) return 0;
      const char16_t c = Line[Pos];
      if (IsDigit(c)) {
        StartRun();
        continue;
      }
      ++Pos;
      if (IsAsciiLetter(c)) return UpperAscii(c);
    }
  }

 private:
  // The digit run at Pos, without its leading zeros ("0" stays).
  void StartRun() {
    const std::size_t start = Pos;
    while (Pos < Line.size() && IsDigit(Line[Pos])) ++Pos;
    Run = WithoutLeadingZeros(Line.substr(start, Pos - start));
  }

  // The next field of the run. Values beyond twenty digits are rare enough to be split into
  // fields of twenty from the front; the last field is padded with zeros in front.
  void StartField() {
    if (Run.size() > kDigitField) {
      Field = Run.substr(0, kDigitField);
      Run.remove_prefix(kDigitField);
    } else {
      Zeros = kDigitField - Run.size();
      Field = std::exchange(Run, {});
    }
  }

  std::u16string_view Line;
  std::size_t Pos = 0;
  std::u16string_view Run;    // the digits of the run not yet in a field
  std::size_t Zeros = 0;      // padding zeros of the current field still to come
  std::u16string_view Field;  // digits of the current field still to come
};

// <0, 0 or >0 as the key of a is less than, equal to or greater than the key of b.
int CompareKeys(std::u16string_view a, std::u16string_view b) {
  // Lines of a listing start with their numbers, whose fields decide nearly every comparison:
  // two runs of up to twenty digits without leading zeros compare by length, then digit by
  // digit, as their zero-padded fields do. When they are equal, the keys of the rest decide.
  const std::u16string_view runA = LeadingRun(a);
  const std::u16string_view runB = LeadingRun(b);
  if (!runA.empty() && !runB.empty()) {
    const std::u16string_view numberA = WithoutLeadingZeros(runA);
    const std::u16string_view numberB = WithoutLeadingZeros(runB);
    if (numberA.size() <= kDigitField && numberB.size() <= kDigitField) {
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
      if (const int order = numberA.compare(numberB)) return order;
      a.remove_prefix(runA.size());
      b.remove_prefix(runB.size());
    }
  }
  TKeyReader readerA(a);
  TKeyReader readerB(b);
  for (;;) {
    const char16_t ca = readerA.Next();
    const char16_t cb = readerB.Next();
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

}  // namespace

std::u16string NaturalSortKey(std::u16string_view line) {
  std::u16string key;
  key.reserve(line.size() + kDigitField);
  TKeyReader reader(line);
  while (const char16_t c = reader.Next()) key.push_back(c);
  return key;
}

bool NaturalLess(std::u16string_view a, std::u16string_view b) {
  return CompareKeys(a, b) < 0;
}

void NaturalSort(TListing& lines) {
  // A listing is nearly always in order already: that is checked line against line first,
  // which reads only the start of most keys and builds none.
  bool sorted = true;
  for (std::size_t i = 1; i < lines.size() && sorted; ++i) {
    sorted = CompareKeys(lines[i - 1], lines[i]) <= 0;
  }
  if (sorted) return;

  std::vector<std::u16string> keys;
  keys.reserve(lines.size());
  for (const auto& line : lines) keys.push_back(NaturalSortKey(line));
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  TListing inOrder;
  inOrder.reserve(lines.size());
  for (const std::size_t i : order) inOrder.push_back(std::move(lines[i]));
  lines = std::move(inOrder);
}

}  // namespace quorrin
