#include "core/blocks.h"

#include <algorithm>

#include "core/errors.h"
#include "core/messages.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::uint16_t kFirstNewNumber = 10;
constexpr std::uint16_t kMinStep = 1;
constexpr std::uint16_t kMaxStep = 100;
constexpr long long kInt32Max = 2147483647LL;

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Digits in the given base, nothing else; nullopt when empty or malformed. A value beyond the
// signed 32-bit range stops growing just past it, so that any number of digits is read safely.
std::optional<long long> Magnitude(std::u16string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  long long value = 0;
  for (char16_t c : digits) {
    const int d = HexDigit(c);
    if (d < 0 || d >= base) return std::nullopt;
    value = std::min(value * base + d, kInt32Max + 2);
  }
  return value;
}

// A step of 32768 and above counts downwards: it is the 16-bit form of a negative step.
std::int32_t SignedStep(std::uint16_t step) {
  return step >= 0x8000 ? static_cast<std::int32_t>(step) - 0x10000 : step;
}

}  // namespace

std::string TBlock::Range(std::uint16_t first, std::uint16_t last) {
  return std::to_string(first) + " TO " + std::to_string(last);
}

std::optional<std::int64_t> IntegerLiteral(std::u16string_view text) {
  std::u16string_view t = TrimView(text);
  bool negative = false;
  if (!t.empty() && (t[0] == u'+' || t[0] == u'-')) {
    negative = t[0] == u'-';
    t.remove_prefix(1);
  }
  std::optional<long long> value;
  if (StartsWith(t, u"$")) {
    value = Magnitude(t.substr(1), 16);
  } else if (!t.empty() && (t[0] == u'x' || t[0] == u'X')) {
    value = Magnitude(t.substr(1), 16);
  } else if (t.size() >= 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
    value = Magnitude(t.substr(2), 16);
  } else {
    value = Magnitude(t, 10);
  }
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

std::uint16_t IntegerValue(std::u16string_view text) {
  const std::optional<std::int64_t> value = IntegerLiteral(text);
  if (!value || *value > kInt32Max || *value < -kInt32Max - 1) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(*value) & 0xFFFF);
}

bool IsDirectiveText(std::u16string_view text) {
  std::u16string_view t = TrimView(text);
  if (!t.empty() && (t[0] == u'+' || t[0] == u'-')) t.remove_prefix(1);
  if (t.size() >= 2 && t[0] == u'$') return HexDigit(t[1]) >= 0;
  return !t.empty() && IsDigit(t[0]);
}

TDirective TDirective::Split(std::u16string_view text) {
  const size_t comma = text.find(u',');
  if (comma == std::u16string_view::npos) return {std::u16string(text), std::nullopt};
  return {std::u16string(text.substr(0, comma)), std::u16string(text.substr(comma + 1))};
}

TTargetResolver::TTargetResolver(const TLineMap& lines) {
  // Sweep downwards, carrying the new number of the nearest line at or above each target.
  std::uint16_t nearest = kMaxLineNumber;
  for (std::uint16_t v = kMaxLineNumber; v >= 1; --v) {
    if (const std::uint16_t found = lines.Find(v)) nearest = found;
    resolved_[v] = nearest;
  }
}

TNumbering::TNumbering(std::uint16_t defaultStep, bool checkOverflow)
    : defaultStep_(std::clamp(defaultStep, kMinStep, kMaxStep)),
      checkOverflow_(checkOverflow),
      step_(defaultStep_) {
  blocks_.push_back(TBlock{kFirstNewNumber, 0, 0, 0});
}

void TNumbering::NumberLine(std::uint16_t oldNo, const TDirective* directive) {
  if (blocks_.back().OldFirst == 0) blocks_.back().OldFirst = oldNo;

  if (directive) {
    if (directive->StepText) {
      const std::uint16_t step = IntegerValue(*directive->StepText);
      if (step == 0) throw EFailure(msg::InvalidStep(TrimView(*directive->StepText), oldNo));
      step_ = step;
    } else {
      step_ = defaultStep_;
    }
    const std::uint16_t first = IntegerValue(directive->NumberText);
    if (first == 0 || first > kMaxLineNumber) {
      throw EFailure(msg::InvalidLineDirective(TrimView(directive->NumberText), oldNo));
    }
    next_ = first;
    blocks_.push_back(TBlock{first, 0, oldNo, 0});
  }

  TBlock& block = blocks_.back();
  block.NewLast = static_cast<std::uint16_t>(next_ & 0xFFFF);
  block.OldLast = oldNo;

  // A block counting downwards that reaches 0, or one counting past what 16 bits hold, would
  // put this line on a number another line may have: stop instead of losing or doubling it.
  if (next_ < 1) throw EFailure(msg::LineNumberUnderflow(block.OldRange()));
  if (next_ > 0xFFFF) throw EFailure(msg::LineNumberOverflow(block.OldRange()));
  const auto newNo = static_cast<std::uint16_t>(next_);

  for (size_t i = 0; i + 1 < blocks_.size(); ++i) {
    const TBlock& earlier = blocks_[i];
    if (earlier.NewFirst <= newNo && newNo <= earlier.NewLast) {
      throw EFailure(msg::LineNumberOverlap(oldNo, newNo, earlier.OldRange(), earlier.NewRange()));
    }
  }
  if (lines_.Contains(oldNo)) throw EFailure(msg::DuplicateLineNumber(oldNo));
  if (checkOverflow_ && newNo > kMaxLineNumber)
    throw EFailure(msg::LineNumberOverflow(block.OldRange()));

  lines_.Set(oldNo, newNo);
  next_ += SignedStep(step_);
}

}  // namespace quorrin
