/*
 * Builds every message the core raises as a UTF-8 std::string, joining fixed wording with decimal
 * numbers and with texts taken from a listing. Numbers go through Num, and UTF-16 listing texts go
 * through U8, which converts them and then turns each NUL into the symbol for null so that what()
 * does not cut the message short. The functions keep no state and can be called in any order; each
 * returns a new string and throws nothing of its own beyond what string building may throw.
 */
#include "core/messages.h"

#include "core/text.h"

namespace quorrin::msg {

namespace {
// A message travels as a C string (what() of its exception) and would end at a NUL character
// that a quoted text holds: it is shown as the symbol for null instead.
constexpr std::string_view kNulSymbol = "\u2400";

// One signed 64-bit overload serves every caller: unsigned values, uint16_t line numbers and
// size_t lengths (cast by the caller) all print as plain decimal, for example 65535 as "65535".
std::string Num(long long n) {
  return std::to_string(n);
}
// Every listing text a message quotes passes through here, so none of them can carry a raw NUL
// into the message.
std::string U8(std::u16string_view text) {
  return VisibleUtf8(text);
}
}  // namespace

// The text is taken by value and the changed copy returned; an empty text or one without NUL finds
// npos at once and comes back as it was. For "A\0B" the NUL at 1 is replaced by the symbol's bytes
// and the result is "A", the symbol, "B".
std::string Visible(std::string text) {
  for (std::size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at)) {
    text.replace(at, 1, kNulSymbol);
    // The next search starts after the inserted bytes; without this step it would rescan them on
    // every turn of the loop.
    at += kNulSymbol.size();
  }
  return text;
}

std::string VisibleUtf8(std::u16string_view text) {
  return Visible(Utf16ToUtf8(text));
}

std::string NotValidInteger(std::u16string_view text) {
  return "'" + U8(text) + "' is not a valid integer value";
}

std::string CannotOpenFile(const std::string& path, const std::string& reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}
std::string CannotReadFile(const std::string& path, const std::string& reason) {
  return "Cannot read file \"" + path + "\". " + reason;
}
std::string CannotCreateFile(const std::string& path, const std::string& reason) {
  return "Cannot create file \"" + path + "\". " + reason;
}
std::string CannotWriteFile(const std::string& path, const std::string& reason) {
  return "Cannot write file \"" + path + "\". " + reason;
}

// The .BAS header messages print the raw field they reject in decimal, so an issue byte of 2 reads
// "(2)".
std::string InvalidHeaderIssue(unsigned issue) {
  return "Invalid +3DOS Header Issue (" + Num(issue) + ")";
}
std::string InvalidHeaderVersion(unsigned version) {
  return "Invalid +3DOS Header Version (" + Num(version) + ")";
}
std::string RecordLengthBiggerThanFile() {
  return "Record File Length in +3DOS header bigger than physical file length";
}
std::string FileLengthNotSectorMultiple() {
  return "Physical file length not multiple of sector size";
}
std::string NotBasicProgram(unsigned dataType) {
  return "Not a +3DOS BASIC Program (Type " + Num(dataType) + ")";
}
std::string InvalidHeaderFileLength(unsigned fileLen) {
  return "Invalid +3DOS Header FileLength (" + Num(fileLen) + ")";
}
// The 65535 in the wording is text only: whether a length is too long is decided by the caller.
std::string ImageTooLongForBAS(std::size_t length) {
  return "The program is too long for a .BAS file: " + Num(static_cast<long long>(length)) +
         " bytes, at most 65535 fit";
}

std::string NoBasicProgramsOnTape() {
  return "No BASIC programs found in that .TAP file";
}
std::string TapExists() {
  return "The .TAP file already exists.";
}
// As for .BAS, the 65533 limit is part of the wording only and is not checked here.
std::string ImageTooLongForTAP(std::size_t length) {
  return "The program is too long for a .TAP file: " + Num(static_cast<long long>(length)) +
         " bytes, at most 65533 fit";
}

std::string UnsupportedSourceType(const std::string& path) {
  return "Cannot load \"" + path + "\": the file name must end in .BAS, .TAP or .TXT";
}

std::string InvalidLineNumberEncountered(long long lineNo) {
  return "Invalid line number encountered: " + Num(lineNo);
}
// The literal follows the colon without quotes, exactly as the listing holds it once its NULs are
// shown as symbols.
std::string InvalidNumberInLine(unsigned lineNo, std::u16string_view literal) {
  return "Invalid or out-of-range number encountered in line " + Num(lineNo) + ": " + U8(literal);
}
std::string NothingToSave() {
  return "Nothing to save: the listing holds no program lines";
}

std::string InvalidStep(std::u16string_view text, unsigned lineNo) {
  return "Invalid STEP value (" + U8(text) + ") found in line " + Num(lineNo);
}
std::string InvalidLineDirective(std::u16string_view text, unsigned lineNo) {
  return "Invalid LINE Number (" + U8(text) + ") found in line " + Num(lineNo);
}
std::string LineNumberOverlap(unsigned lineNo, unsigned newNo, const std::string& oldRange,
                              const std::string& newRange) {
  return "Line Number Overlap: Line " + Num(lineNo) + "=>" + Num(newNo) + " overlaps LINE Block " +
         oldRange + "=>" + newRange;
}
std::string DuplicateLineNumber(unsigned lineNo) {
  return "Duplicate Line Number: " + Num(lineNo);
}
std::string LineNumberOverflow(const std::string& oldRange) {
  return "Line Number overflow in block " + oldRange;
}
std::string LineNumberUnderflow(const std::string& oldRange) {
  return "Line Number underflow in block " + oldRange;
}

std::string InvalidLineNumberInSource(std::u16string_view text, unsigned ordinal) {
  return "Invalid Line Number (" + U8(text) + ") found in source line " + Num(ordinal);
}
std::string NoLineNumberInSource(unsigned ordinal) {
  return "No Line Number found in source line " + Num(ordinal);
}
std::string ParseErrorOrder(unsigned lineNo, unsigned previous) {
  return "Parse error: Line " + Num(lineNo) + " encountered AFTER line " + Num(previous);
}
std::string NoCRAtEndOfLine(unsigned lineNo) {
  return "No CR found at end of line " + Num(lineNo);
}
std::string InvalidLineLength(unsigned lineNo) {
  return "Invalid line length in line " + Num(lineNo);
}
std::string NewLineNoNotFound(std::u16string_view oldWord) {
  return "New LineNo for OldLineNo " + U8(oldWord) + " not found!";
}
std::string IllegalTargetInLine(std::u16string_view keyword, unsigned lineNo,
                                std::u16string_view target) {
  return "Illegal " + U8(keyword) + " target in line " + Num(lineNo) + ": \"" + U8(target) + "\"";
}
std::string IllegalTarget(std::u16string_view keyword, std::u16string_view target) {
  return "Illegal " + U8(keyword) + " target: \"" + U8(target) + "\"";
}
std::string DuplicatesNotAllowed() {
  return "Duplicates not allowed";
}
std::string ListIndexOutOfBounds(long long index) {
  return "List index out of bounds (" + Num(index) + ")";
}
// The numbers are joined with ", " placed before every number but the first, so {10, 250} ends in
// ": 10, 250". An empty vector leaves the text ending in ": ".
std::string ComputedReferencesLeft(const std::vector<std::uint16_t>& newLineNumbers) {
  std::string text = "Computed line references left unchanged in line(s): ";
  for (size_t i = 0; i < newLineNumbers.size(); ++i) {
    if (i) text += ", ";
    text += Num(newLineNumbers[i]);
  }
  return text;
}

// The ordinal is printed as the caller gives it, and the quoted text is the rejected part of the
// directive, with NULs shown.
std::string InvalidAutoStart(std::u16string_view text, unsigned ordinal) {
  return "Invalid #autostart line (" + U8(text) + ") found in source line " + Num(ordinal) +
         ": a line number from 0 to 9999, or none for the line after it, was expected";
}
std::string SecondAutoStart(unsigned ordinal) {
  return "A second #autostart found in source line " + Num(ordinal) +
         ": a program starts at one line only";
}
std::string InvalidAutoLine(std::u16string_view text, unsigned ordinal) {
  return "Invalid #autoline numbers (" + U8(text) + ") found in source line " + Num(ordinal) +
         ": START or START,STEP was expected, each from 1 to 9999";
}
// The number is printed whole, so a value beyond 9999, such as 10005, shows as given.
std::string AutoLineAbove9999(unsigned ordinal, unsigned number) {
  return "#autoline gives source line " + Num(ordinal) + " the number " + Num(number) +
         ", above the last line number 9999";
}
// Both numbers come from the caller: the number #autoline would give and the number of the line
// above, for example 50 after 60.
std::string AutoLineNotAfter(unsigned ordinal, unsigned number, unsigned previous) {
  return "#autoline gives source line " + Num(ordinal) + " the number " + Num(number) +
         ", which does not come after line " + Num(previous) + " above it";
}

}  // namespace quorrin::msg
