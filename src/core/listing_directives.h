#pragma once
// The directive lines of a listing, as NextBASIC programmers write their sources for the
// converters and editors they share:
//
//   #program NAME           the program's name (the first line of a listing this system writes)
//   #autostart N            the program starts by itself at line N (0 to 9999); alone, at the
//                           program line that follows it in the listing (at the top of a
//                           listing that is the first line; with no line after it, nowhere)
//   #autoline START,STEP    the lines that follow and carry no number of their own are numbered
//                           START, START+STEP, ... (STEP 10 when left out); blank lines are
//                           skipped, and a line starting with ";" is a comment statement numbered
//                           like any other. "#autoline" alone ends the numbering.
//
// A directive is written in lower case, the word straight after the "#". Any other line whose
// first non-blank character is "#" is a note and no part of the program. Lines are named in
// messages by their place in the listing, from 1, as the renumbering engine names them.
//
// A line number run into its statement ("110PRINT #6") is read as the machine's editor reads
// what is typed: the digits are the number, the rest the statement.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_image.h"

namespace quorrin {

// The first non-blank character of a directive or a note.
constexpr char16_t kDirectiveMark = u'#';

// What the directive lines of one listing say. Indexes are 0-based places in the listing.
struct TListingDirectives {
  // The #autostart line and the number written after it.
  std::optional<std::size_t> AutoStartIndex;
  std::optional<std::uint16_t> AutoStart;
  // For a bare "#autostart": the program line that follows it, and that line's number (0 when
  // it carries none from 1 to 9999).
  std::optional<std::size_t> FollowingIndex;
  std::uint16_t FollowingLine = 0;
  // The #autoline lines, and the numbers they give to the lines without one, in listing order.
  std::vector<std::size_t> AutoLineIndexes;
  struct TNumbered {
    std::size_t Index;
    std::uint16_t Number;
  };
  std::vector<TNumbered> Numbered;
  // The lines whose number runs into the statement, and how many digits it has.
  struct TRunTogether {
    std::size_t Index;
    std::size_t Digits;
  };
  std::vector<TRunTogether> RunTogether;
  // For PrepareDirectives, read in the same pass: whether any line is blank, and the message for
  // the first program line whose first word is no integer at all.
  bool BlankLines = false;
  std::optional<std::string> FirstRefusal;

  // Whether ApplyDirectives changes any line.
  bool ChangesLines() const { return !Numbered.empty() || !RunTogether.empty(); }

  // The header's autostart value: the #autostart number, the following line's for the bare form,
  // or kNoAutoStart when the listing has no #autostart (or no line for the bare form to name).
  std::uint16_t HeaderAutoStart() const;
};

// A line that the directives make wrong: its 0-based index and the message naming it.
using TDirectiveFault = std::function<void(std::size_t index, const std::string& message)>;

// Reads the directives of a listing, which is not changed. Throws EFailure naming the line for a
// malformed #autostart or #autoline, a second #autostart, and a number from #autoline that lies
// above 9999 or does not come after the line before it.
// With `onFault`, each such line is reported to it instead and the reading goes on, so that one
// pass finds them all: a wrong directive line counts as a note (after a malformed #autoline the
// lines without a number are numbered on from the line before, 10 apart), and a line that
// #autoline cannot number gets no number.
TListingDirectives ReadDirectives(const TListing& lines, const TDirectiveFault& onFault = {});

// Makes the listing the numbered program it stands for: writes the numbers of
// `directives.Numbered` in front of their lines ("%4d", one blank) and packs their spaced keyword
// spellings as loading a numbered line does ("GO TO" becomes "GOTO"); puts a blank between a
// number and the statement run into it. No line is added or removed.
void ApplyDirectives(TListing& lines, const TListingDirectives& directives);

// The listing as the tokenizer takes it: ApplyDirectives, and its blank lines dropped (a blank
// line is layout, no program line). Every other line must then be a directive, a note,
// or start with its line number as a decimal integer; otherwise EFailure names the line
// ("No Line Number found in source line N", "Invalid Line Number (word) found in source line N").
// Returns the header's autostart value (see HeaderAutoStart).
std::uint16_t PrepareDirectives(TListing& lines);

// The check of PrepareDirectives for one line of the listing after ApplyDirectives: a line that
// is not blank, a directive or a note must start with its line number. Throws EFailure naming it
// by its 0-based `index`.
void RequireLineNumber(std::u16string_view line, std::size_t index);

// The "#autostart N" line for a header's autostart value; nothing when the value names no line
// (0x8000 and above mean none; 10000 to 32767 cannot be written as a line number).
std::optional<std::u16string> AutoStartDirective(std::uint16_t autoStart);

// Whether a line is a directive of the given word ("autostart", "autoline"): its first
// non-blank character is "#", the word follows at once and ends the line or a blank follows it.
bool IsDirective(std::u16string_view line, std::u16string_view word);

}  // namespace quorrin
