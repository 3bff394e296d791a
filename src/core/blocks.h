#pragma once
// Line blocks and the numbering pass that both renumbering engines run first.
//
// A program divides itself into blocks with directive lines 'REM LINE n' or 'REM LINE n,s': the
// directive line gets the number n, the lines after it advance by s (or by the default step),
// up to the next directive. Lines before the first directive form the default block, numbered
// from 10. The pass assigns every line its new number, checks the block rules, and fills the
// old-to-new map that the engines use to rewrite line references afterwards.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_image.h"

namespace quorrin {

// One line block. NewLast and OldLast are 0 while the block holds no line; OldFirst is 0 until
// its first line is known.
struct TBlock {
  std::uint16_t NewFirst = 0;
  std::uint16_t NewLast = 0;
  std::uint16_t OldFirst = 0;
  std::uint16_t OldLast = 0;

  // "10 TO 250": plain decimal numbers, for messages.
  static std::string Range(std::uint16_t first, std::uint16_t last);
  std::string NewRange() const { return Range(NewFirst, NewLast); }
  std::string OldRange() const { return Range(OldFirst, OldLast); }

  bool operator==(const TBlock&) const = default;
};

using TBlocks = std::vector<TBlock>;

// What both engines take from the user. DefaultStep is 1 to 100 (values outside are clamped);
// with UseIntExpr a rewritten reference is written "%" + digits instead of a numeric literal.
struct TRenumberOptions {
  std::uint16_t DefaultStep = 10;
  bool UseIntExpr = false;
};

// The integer value of a text, as the block rules read it: the text trimmed must be an optional
// sign followed by decimal digits, or by a hexadecimal value after "$", "x" or "0x" (either
// case of x). Anything else, and any value outside the signed 32-bit range, is 0. The result is
// the value's low 16 bits.
std::uint16_t IntegerValue(std::u16string_view text);

// The same reading, before the value is cut to 16 bits: nothing when the text is no integer
// literal; a value beyond the signed 32-bit range comes back as one just beyond it, with its sign.
std::optional<std::int64_t> IntegerLiteral(std::u16string_view text);

// Whether the text after 'REM LINE' makes a line a block directive. It does when it starts like a
// number: with a digit, or with "$", "+" or "-" and then a digit (hexadecimal after "$"). Any
// other text, as in 'REM LINE PRINTING routine', leaves the line an ordinary comment; a text
// that starts like a number but is none remains a directive, so that its mistake is reported.
bool IsDirectiveText(std::u16string_view text);

// The number-and-step text of a directive, split at its first comma.
struct TDirective {
  std::u16string NumberText;
  std::optional<std::u16string> StepText;  // absent when the text holds no comma

  static TDirective Split(std::u16string_view text);
  bool operator==(const TDirective&) const = default;
};

// The old-to-new map of one run: old line numbers 1 to 9999 to new numbers (never 0).
class TLineMap {
 public:
  bool Contains(std::uint16_t oldNo) const { return Find(oldNo) != 0; }
  // The new number of an old line, or 0 when the map does not hold it.
  std::uint16_t Find(std::uint16_t oldNo) const {
    return oldNo >= 1 && oldNo <= kMaxLineNumber ? new_[oldNo] : 0;
  }
  void Set(std::uint16_t oldNo, std::uint16_t newNo) { new_.at(oldNo) = newNo; }

 private:
  std::array<std::uint16_t, kMaxLineNumber + 1> new_{};
};

// Where a reference goes: the new number of the first old line from the target upwards, or 9999
// when no line lies at or above it. Built once per run, so each lookup is one table read
// however far the target is from the next line.
class TTargetResolver {
 public:
  explicit TTargetResolver(const TLineMap& lines);
  // target must be 1 to 9999.
  std::uint16_t Resolve(std::uint16_t target) const { return resolved_[target]; }

 private:
  std::array<std::uint16_t, kMaxLineNumber + 1> resolved_{};
};

// The numbering pass. Construction starts a run; NumberLine is called once per program line in
// program order and throws EFailure with the block rule's message when a check fails.
class TNumbering {
 public:
  // With checkOverflow (the image engine) a new number above 9999 stops the run; without it
  // (the listing engine) such numbers stay as assigned, up to 65535.
  TNumbering(std::uint16_t defaultStep, bool checkOverflow);

  // oldNo is 1 to 9999, already checked by the engine; directive is set for a directive line.
  void NumberLine(std::uint16_t oldNo, const TDirective* directive = nullptr);

  const TLineMap& Lines() const { return lines_; }
  const TBlocks& Blocks() const { return blocks_; }

 private:
  std::uint16_t defaultStep_;
  bool checkOverflow_;
  // The next new number, kept wide so that a block counting past 65535 or down past 1 is seen
  // rather than wrapped onto numbers other lines hold.
  std::int32_t next_ = 10;
  std::uint16_t step_;
  TLineMap lines_;
  TBlocks blocks_;
};

}  // namespace quorrin
