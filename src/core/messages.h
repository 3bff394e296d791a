#pragma once
// Every message the core raises, word for word as the user reads it, built in one place.
// Numbers are plain decimal; texts taken from a listing are given as UTF-16 and come out UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorrin::msg {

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

// Choosing files and programs on the command line.
std::string UnsupportedSourceType(const std::string& path);
std::string NotATapeFile(const std::string& path);
// The tape holds several programs and none was chosen; `choices` are their selection-list texts.
std::string ChooseTapeProgram(const std::vector<std::u16string>& choices);
std::string TapeProgramOutOfRange(long long number, std::size_t count);
// "-" as SOURCE or TARGET (standard input, standard output) and --format, which names its data.
std::string StreamNeedsFormat();
std::string FormatWithoutStream();
std::string TooManyFormats();
std::string CannotReadStandardInput(const std::string& reason);
std::string CannotWriteStandardOutput();
// --tokenizer external when the network part of quorrin-cli, a module of its own, cannot be used;
// `reason` names the module's file.
std::string NetworkModuleNotLoaded(const std::string& reason);
std::string NetworkModuleOfOtherBuild(const std::string& path, const std::string& version);

// Tokenizer.
std::string InvalidLineNumberEncountered(long long lineNo);
std::string InvalidNumberInLine(unsigned lineNo, std::u16string_view literal);
std::string NothingToSave();

// Saving.
std::string SavedTo(const std::string& target);
// The question about an existing .TAP target: its window caption and its text.
std::string TapExistsCaption();
std::string TapExistsQuestion();

// The window.
std::string UnsavedDataCloseAnyway();
// A stored switch of a window control that reads as neither true nor false.
std::string CannotConvertToBoolean(const std::string& text);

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

// Settings store.
std::string SettingsOutsideBranch(const std::string& section);

// Self-update. Line breaks inside these texts are CR LF, as the window shows them.
// The update question without its closing "?"; `sizeText` empty when the size is not known.
std::string UpdateNotice(const std::string& latest, const std::string& releasedOn,
                         const std::string& current, const std::string& runningSince,
                         const std::string& sizeText);
std::string UpdateDespiteSameVersion(const std::string& current);
std::string IgnoreThisVersion();
std::string UnableToUpdate();

// JSON reader.
std::string InvalidJSONString();
std::string InvalidJSONIn(const std::string& streamKind);
std::string CannotExtractSimpleElement(const std::string& name, const std::string& arrayName);
std::string JSONNotReadable();
std::string JSONValueNotText(const std::string& kind);
std::string JSONValueNotNumber(const std::string& kind);

// HTTP client.
std::string HttpAnswerTooLarge(std::size_t limit);
std::string HttpPlainRefused(const std::string& url);            // http where https is required
std::string HttpRedirectToPlainRefused(const std::string& url);  // https redirected to http
std::string HttpSetupFailed(const std::string& reason);          // curl refused an option

// External tokenizer service. Line breaks inside these texts are CR LF, as the window shows them.
std::string BadRequest();
std::string TokenizerErrorDocument(const std::string& document);  // not a JSON document
std::string UnspecifiedError();
std::string TokenizerErrorLine(const std::string& lineNumber);  // prefix of a described error
std::string TryInternalTokenizer(const std::string& description, const std::string& internalCaption);
std::string LocatingOffendingLines();
std::string LinesNotTokenized(const std::vector<std::string>& lines);
std::string ExternalTokenizerWarning(const std::string& externalCaption,
                                     const std::string& internalCaption);
// The search for offending lines ended at its bound; `firstUnchecked` is that line's number.
std::string SearchStopped(std::size_t requests, const std::string& firstUnchecked);

// Directive lines of a listing (#autostart, #autoline), named by their place in the listing.
std::string InvalidAutoStart(std::u16string_view text, unsigned ordinal);
std::string SecondAutoStart(unsigned ordinal);
std::string InvalidAutoLine(std::u16string_view text, unsigned ordinal);
std::string AutoLineAbove9999(unsigned ordinal, unsigned number);
std::string AutoLineNotAfter(unsigned ordinal, unsigned number, unsigned previous);

}  // namespace quorrin::msg
