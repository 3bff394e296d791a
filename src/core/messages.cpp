#include "core/messages.h"

#include "core/text.h"

namespace quorrin::msg {

namespace {
// A message travels as a C string (what() of its exception) and would end at a NUL character
// that a quoted text holds: it is shown as the symbol for null instead.
constexpr std::string_view kNulSymbol = "\u2400";

std::string Num(long long n) { return std::to_string(n); }

std::string Visible(std::string text) {
  for (std::size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at)) {
    text.replace(at, 1, kNulSymbol);
    at += kNulSymbol.size();
  }
  return text;
}

std::string U8(std::u16string_view text) { return Visible(Utf16ToUtf8(text)); }
}  // namespace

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
std::string ImageTooLongForBAS(std::size_t length) {
  return "The program is too long for a .BAS file: " + Num(static_cast<long long>(length)) +
         " bytes, at most 65535 fit";
}

std::string NoBasicProgramsOnTape() { return "No BASIC programs found in that .TAP file"; }
std::string TapExists() { return "The .TAP file already exists."; }
std::string ImageTooLongForTAP(std::size_t length) {
  return "The program is too long for a .TAP file: " + Num(static_cast<long long>(length)) +
         " bytes, at most 65533 fit";
}

std::string UnsupportedSourceType(const std::string& path) {
  return "Cannot load \"" + path + "\": the file name must end in .BAS, .TAP or .TXT";
}
std::string NotATapeFile(const std::string& path) {
  return "\"" + path + "\" is not a .TAP file";
}
std::string ChooseTapeProgram(const std::vector<std::u16string>& choices) {
  std::string text = "The .TAP file holds " + Num(static_cast<long long>(choices.size())) +
                     " BASIC programs; choose one with --program N:";
  for (const auto& choice : choices) text += "\n" + U8(choice);
  return text;
}
std::string TapeProgramOutOfRange(long long number, std::size_t count) {
  return "--program " + Num(number) + " is out of range: the .TAP file holds " +
         Num(static_cast<long long>(count)) + (count == 1 ? " BASIC program" : " BASIC programs");
}
std::string StreamNeedsFormat() {
  return "- stands for standard input or output: say what its data is with --format bas, tap or "
         "txt";
}
std::string FormatWithoutStream() {
  return "--format names the data of -, which neither SOURCE nor TARGET is";
}
std::string TooManyFormats() {
  return "--format is given once, or twice when SOURCE and TARGET are both - (the source's "
         "first)";
}
std::string CannotReadStandardInput(const std::string& reason) {
  return "Cannot read standard input. " + reason;
}
std::string CannotWriteStandardOutput() { return "Cannot write standard output"; }
std::string NetworkModuleNotLoaded(const std::string& reason) {
  return "--tokenizer external: cannot load the network part of quorrin-cli: " + reason;
}
std::string NetworkModuleOfOtherBuild(const std::string& path, const std::string& version) {
  return path + " belongs to another build than quorrin-cli " + version;
}

std::string InvalidLineNumberEncountered(long long lineNo) {
  return "Invalid line number encountered: " + Num(lineNo);
}
std::string InvalidNumberInLine(unsigned lineNo, std::u16string_view literal) {
  return "Invalid or out-of-range number encountered in line " + Num(lineNo) + ": " + U8(literal);
}
std::string NothingToSave() { return "Nothing to save: the listing holds no program lines"; }

std::string SavedTo(const std::string& target) {
  return "Renumbered program saved to\r\n" + target;
}
std::string TapExistsCaption() { return "File already exists"; }
std::string TapExistsQuestion() { return TapExists() + "\r\nWhat do you want to do?"; }

std::string UnsavedDataCloseAnyway() { return "You have unsaved data. Close anyway?"; }

std::string CannotConvertToBoolean(const std::string& text) {
  return "Cannot convert \"" + Visible(text) + "\" to BOOLEAN";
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
std::string DuplicateLineNumber(unsigned lineNo) { return "Duplicate Line Number: " + Num(lineNo); }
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
std::string NoCRAtEndOfLine(unsigned lineNo) { return "No CR found at end of line " + Num(lineNo); }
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
std::string DuplicatesNotAllowed() { return "Duplicates not allowed"; }
std::string ListIndexOutOfBounds(long long index) {
  return "List index out of bounds (" + Num(index) + ")";
}
std::string ComputedReferencesLeft(const std::vector<std::uint16_t>& newLineNumbers) {
  std::string text = "Computed line references left unchanged in line(s): ";
  for (size_t i = 0; i < newLineNumbers.size(); ++i) {
    if (i) text += ", ";
    text += Num(newLineNumbers[i]);
  }
  return text;
}

std::string SettingsOutsideBranch(const std::string& section) {
  return "Cannot write settings outside a program's branch: \"" + section + "\"";
}

std::string UpdateNotice(const std::string& latest, const std::string& releasedOn,
                         const std::string& current, const std::string& runningSince,
                         const std::string& sizeText) {
  std::string text = "New version " + latest + " was released on " + releasedOn + ".\r\n\r\n" +
                     "(You're currently running v" + current + " from " + runningSince + ")" +
                     "\r\n\r\nDownload & Install";
  if (!sizeText.empty()) text += " (" + sizeText + ")";
  return text;
}
std::string UpdateDespiteSameVersion(const std::string& current) {
  return "Update Current v" + current + " despite the same version online?";
}
std::string IgnoreThisVersion() { return "Ignore this version?"; }
std::string UnableToUpdate() { return "Unable to update!"; }

std::string InvalidJSONString() { return "Invalid JSON String"; }
std::string InvalidJSONIn(const std::string& streamKind) { return "Invalid JSON in " + streamKind; }
std::string CannotExtractSimpleElement(const std::string& name, const std::string& arrayName) {
  return "Cannot extract simple element \"" + name + "\" from array \"" + arrayName + "\"";
}
std::string JSONNotReadable() { return "JSON instance is not readable!"; }
std::string JSONValueNotText(const std::string& kind) {
  return "Invalid conversion of a JSON " + kind + " to text";
}
std::string JSONValueNotNumber(const std::string& kind) {
  return "Invalid conversion of a JSON " + kind + " to a number";
}

std::string HttpAnswerTooLarge(std::size_t limit) {
  return "The answer is larger than " + std::to_string(limit) + " bytes";
}
std::string HttpPlainRefused(const std::string& url) {
  return "Refused \"" + url + "\": only https addresses are allowed here";
}
std::string HttpRedirectToPlainRefused(const std::string& url) {
  return "Refused the redirect to \"" + url + "\": an https request never goes on over http";
}
std::string HttpSetupFailed(const std::string& reason) {
  return "The request could not be set up: " + reason;
}

std::string BadRequest() { return "Bad Request!"; }
std::string TokenizerErrorDocument(const std::string& document) {
  return "Error:\r\n" + Visible(document);
}
std::string UnspecifiedError() { return "Unspecified error"; }
std::string TokenizerErrorLine(const std::string& lineNumber) { return "Line " + lineNumber + ": "; }
std::string TryInternalTokenizer(const std::string& description, const std::string& internalCaption) {
  return Visible(description) + "\r\n\r\nTry the " + internalCaption + " Tokenizer instead...";
}
std::string LocatingOffendingLines() { return "Tokenizer failure. Locating offending line(s)..."; }
std::string LinesNotTokenized(const std::vector<std::string>& lines) {
  std::string text = "Some lines couldn't to tokenized:\r\n";
  for (const auto& line : lines) text += Visible(line) + "\r\n";
  return text;
}
std::string ExternalTokenizerWarning(const std::string& externalCaption,
                                     const std::string& internalCaption) {
  return "The " + externalCaption +
         " Tokenizer selection will cause the ZX Quorrin Utility to use an external tokenizer, "
         "which may or may not be online anymore. If you get an error when saving the renumbered "
         "file with this option, select the " +
         internalCaption + " Tokenizer instead.";
}
std::string SearchStopped(std::size_t requests, const std::string& firstUnchecked) {
  return "The search stopped after " + std::to_string(requests) + " requests; the lines from " +
         firstUnchecked + " on were not checked.\r\n";
}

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
std::string AutoLineAbove9999(unsigned ordinal, unsigned number) {
  return "#autoline gives source line " + Num(ordinal) + " the number " + Num(number) +
         ", above the last line number 9999";
}
std::string AutoLineNotAfter(unsigned ordinal, unsigned number, unsigned previous) {
  return "#autoline gives source line " + Num(ordinal) + " the number " + Num(number) +
         ", which does not come after line " + Num(previous) + " above it";
}

}  // namespace quorrin::msg
