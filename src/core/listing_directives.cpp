#include "core/listing_directives.h"

#include <string_view>
#include <utility>

#include "core/blocks.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/messages.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::u16string_view kAutoStart = u"autostart";
constexpr std::u16string_view kAutoLine = u"autoline";
constexpr std::uint16_t kDefaultAutoLineStep = 10;

// The text after a directive's word, trimmed. `line` must be that directive.
std::u16string_view Argument(std::u16string_view line, std::u16string_view word) {
  return TrimView(TrimView(line).substr(1 + word.size()));
}

// The number word that starts a program line: its text up to the first space.
std::u16string_view NumberWord(std::u16string_view trimmed) {
  return trimmed.substr(0, trimmed.find(u' '));
}

// A number of an #autoline argument: 1 to 9999.
std::optional<std::uint16_t> AutoLineNumber(std::u16string_view text) {
  const auto number = TryStrToWord(TrimView(text));
  if (!number || *number < 1 || *number > kMaxLineNumber) return std::nullopt;
  return number;
}

// The digits of a line number run into its statement ("110PRINT"): decimal digits straight
// followed by a letter, in a word that is no number of its own ("0x10" is 16 to the renumbering
// engine). 0 for any other word.
std::size_t RunTogetherDigits(std::u16string_view word) {
  std::size_t digits = 0;
  while (digits < word.size() && IsDigit(word[digits])) ++digits;
  if (digits == 0 || digits == word.size() || !IsAsciiLetter(word[digits])) return 0;
  return IntegerLiteral(word) ? 0 : digits;
}

// The refusal of a program line whose first word (`word`, of the trimmed `text`) is no integer.
std::string NoNumberMessage(std::u16string_view text, std::u16string_view word, unsigned ordinal) {
  return word.size() == text.size() ? msg::NoLineNumberInSource(ordinal)
                                    : msg::InvalidLineNumberInSource(word, ordinal);
}

}  // namespace

std::uint16_t TListingDirectives::HeaderAutoStart() const {
  if (!AutoStartIndex) return kNoAutoStart;
  if (AutoStart) return *AutoStart;
  return FollowingLine != 0 ? FollowingLine : kNoAutoStart;
}

bool IsDirective(std::u16string_view line, std::u16string_view word) {
  const std::u16string_view text = TrimView(line);
  if (text.size() < 1 + word.size() || text.front() != kDirectiveMark) return false;
  if (text.substr(1, word.size()) != word) return false;
  return text.size() == 1 + word.size() || IsBlank(text[1 + word.size()]);
}

TListingDirectives ReadDirectives(const TListing& lines, const TDirectiveFault& onFault) {
  // Reports the line's fault, or ends the reading with it.
  auto fault = [&onFault](std::size_t index, const std::string& message) {
    if (!onFault) throw EFailure(message);
    onFault(index, message);
  };
  TListingDirectives directives;
  bool numbering = false;
  std::uint32_t next = 0;
  std::uint32_t step = kDefaultAutoLineStep;
  std::uint16_t previous = 0;  // the number of the program line before, in listing order
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view text = TrimView(lines[i]);
    const auto ordinal = static_cast<unsigned>(i + 1);
    if (text.empty()) {
      directives.BlankLines = true;
      continue;
    }

    if (text.front() == kDirectiveMark) {
      if (IsDirective(text, kAutoStart)) {
        if (directives.AutoStartIndex) {
          fault(i, msg::SecondAutoStart(ordinal));
          continue;
        }
        const std::u16string_view argument = Argument(text, kAutoStart);
        if (!argument.empty()) {
          const auto number = TryStrToWord(argument);
          if (!number || *number > kMaxLineNumber) {
            fault(i, msg::InvalidAutoStart(argument, ordinal));
            continue;
          }
          directives.AutoStart = *number;
        }
        directives.AutoStartIndex = i;
      } else if (IsDirective(text, kAutoLine)) {
        directives.AutoLineIndexes.push_back(i);
        const std::u16string_view argument = Argument(text, kAutoLine);
        numbering = !argument.empty();
        if (!numbering) continue;
        const std::size_t comma = argument.find(u',');
        const auto start = AutoLineNumber(argument.substr(0, comma));
        const auto stepNumber = comma == std::u16string_view::npos
                                    ? std::optional<std::uint16_t>(kDefaultAutoLineStep)
                                    : AutoLineNumber(argument.substr(comma + 1));
        if (!start || !stepNumber) {
          fault(i, msg::InvalidAutoLine(argument, ordinal));
          next = previous + kDefaultAutoLineStep;
          step = kDefaultAutoLineStep;
          continue;
        }
        next = *start;
        step = *stepNumber;
      }
      continue;  // a note, or a directive read above
    }

    const bool followsAutoStart =
        directives.AutoStartIndex && !directives.AutoStart && !directives.FollowingIndex;
    if (followsAutoStart) directives.FollowingIndex = i;
    std::uint16_t number = 0;
    if (numbering && !IsDigit(text.front())) {
      const std::uint32_t proposed = next;
      next += step;
      if (proposed > kMaxLineNumber || proposed <= previous) {
        fault(i, proposed > kMaxLineNumber ? msg::AutoLineAbove9999(ordinal, proposed)
                                           : msg::AutoLineNotAfter(ordinal, proposed, previous));
        continue;
      }
      number = static_cast<std::uint16_t>(proposed);
      directives.Numbered.push_back({i, number});
    } else {
      // A line with its own number keeps it; one that is no line number is the tokenizer's or
      // the renumbering engine's to refuse, with their messages.
      std::u16string_view word = NumberWord(text);
      if (const std::size_t digits = RunTogetherDigits(word)) {
        directives.RunTogether.push_back({i, digits});
        word = word.substr(0, digits);
      }
      const auto own = TryStrToInt(word);
      if (!own && !directives.FirstRefusal)
        directives.FirstRefusal = NoNumberMessage(text, word, ordinal);
      if (!own || *own < 1 || *own > kMaxLineNumber) continue;
      number = static_cast<std::uint16_t>(*own);
    }
    previous = number;
    if (followsAutoStart) directives.FollowingLine = number;
  }
  return directives;
}

void ApplyDirectives(TListing& lines, const TListingDirectives& directives) {
  for (const auto& runTogether : directives.RunTogether) {
    std::u16string& line = lines[runTogether.Index];
    const std::size_t start = line.size() - TrimLeft(line).size();
    line.insert(start + runTogether.Digits, 1, u' ');
  }
  for (const auto& numbered : directives.Numbered) {
    std::u16string& line = lines[numbered.Index];
    std::u16string field;
    AppendNumberField(field, numbered.Number);
    line = field.append(TrimView(line));
    // Loading a listing packed the spaced spellings that stand after a blank; a statement at the
    // start of an unnumbered line had none before it until now ("GO TO 100").
    PackTokens(line);
  }
}

std::uint16_t PrepareDirectives(TListing& lines) {
  // ReadDirectives has looked at every line already: which are blank, and which program line is
  // the first without a number (ApplyDirectives numbers only lines that have none of their own,
  // and splits a run-together number off where ReadDirectives read it).
  const TListingDirectives directives = ReadDirectives(lines);
  ApplyDirectives(lines, directives);
  if (directives.FirstRefusal) throw EFailure(*directives.FirstRefusal);
  if (directives.BlankLines) {
    std::erase_if(lines, [](const std::u16string& line) { return TrimView(line).empty(); });
  }
  return directives.HeaderAutoStart();
}

void RequireLineNumber(std::u16string_view line, std::size_t index) {
  const std::u16string_view text = TrimView(line);
  const std::u16string_view word = NumberWord(text);
  if (TryStrToInt(word)) return;
  throw EFailure(NoNumberMessage(text, word, static_cast<unsigned>(index + 1)));
}

std::optional<std::u16string> AutoStartDirective(std::uint16_t autoStart) {
  if (autoStart > kMaxLineNumber) return std::nullopt;
  std::u16string line(1, kDirectiveMark);
  line.append(kAutoStart).push_back(u' ');
  line.append(IntToU16(autoStart));
  return line;
}

}  // namespace quorrin
