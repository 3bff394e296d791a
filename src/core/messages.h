#pragma once
// Every message the core raises, word for word as the user reads it, built in one place. The
// other layers keep theirs beside them (<layer>/messages.h).
// Numbers are plain decimal; texts taken from a listing are given as UTF-16 and come out UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorrin::msg {

// For the messages of the other layers: a text as a message carries it, with any NUL character
// shown as the symbol for null (a message travels as a C string); a UTF-16 text the same, in UTF-8.
std::string Visible(std::string text);
std::string VisibleUtf8(std::u16string_view text);

// Integer conversion, as the platform words it: "'%s' is not a valid integer value".
std::string NotValidInteger(std::u16string_view text);

// The file layer. `reason` is the system's wording of the error ("No such file or directory").
std::string CannotOpenFile(const std::string& path, const std::string& reason);
std::string CannotReadFile(const std::string& path, const std::string& reason);
std::string CannotCreateFile(const std::string& path, const std::string& reason);
std::string CannotWriteFile(const std::string& path, const std::string& reason);

// .BAS header checks.
std::string InvalidHeaderIssue(unsigned issue);
std::string InvalidHeaderVersion(unsigned version);
std::string RecordLengthBiggerThanFile();
std::string FileLengthNotSectorMultiple();
std::string NotBasicProgram(unsigned dataType);
std::string InvalidHeaderFileLength(unsigned fileLen);
std::string ImageTooLongForBAS(std::size_t length);

// Tapes.
std::string NoBasicProgramsOnTape();
std::string TapExists();
std::string ImageTooLongForTAP(std::size_t length);

// Loading by the file name's extension.
std::string UnsupportedSourceType(const std::string& path);

// Tokenizer.
std::string InvalidLineNumberEncountered(long long lineNo);
std::string InvalidNumberInLine(unsigned lineNo, std::u16string_view literal);
std::string NothingToSave();

// Numbering pass (both renumbering engines).
std::string InvalidStep(std::u16string_view text, unsigned lineNo);
std::string InvalidLineDirective(std::u16string_view text, unsigned lineNo);
std::string LineNumberOverlap(unsigned lineNo, unsigned newNo, const std::string& oldRange,
                              const std::string& newRange);
std::string DuplicateLineNumber(unsigned lineNo);
std::string LineNumberOverflow(const std::string& oldRange);
std::string LineNumberUnderflow(const std::string& oldRange);

// Renumbering engines.
std::string InvalidLineNumberInSource(std::u16string_view text, unsigned ordinal);
std::string NoLineNumberInSource(unsigned ordinal);
std::string ParseErrorOrder(unsigned lineNo, unsigned previous);
std::string NoCRAtEndOfLine(unsigned lineNo);
std::string InvalidLineLength(unsigned lineNo);
std::string NewLineNoNotFound(std::u16string_view oldWord);
std::string IllegalTargetInLine(std::u16string_view keyword, unsigned lineNo,
                                std::u16string_view target);
std::string IllegalTarget(std::u16string_view keyword, std::u16string_view target);
std::string DuplicatesNotAllowed();
std::string ListIndexOutOfBounds(long long index);
std::string ComputedReferencesLeft(const std::vector<std::uint16_t>& newLineNumbers);

// Directive lines of a listing (#autostart, #autoline), named by their place in the listing.
std::string InvalidAutoStart(std::u16string_view text, unsigned ordinal);
std::string SecondAutoStart(unsigned ordinal);
std::string InvalidAutoLine(std::u16string_view text, unsigned ordinal);
std::string AutoLineAbove9999(unsigned ordinal, unsigned number);
std::string AutoLineNotAfter(unsigned ordinal, unsigned number, unsigned previous);

}  // namespace quorrin::msg
