#pragma once
// The pure decisions of the update check: version values, the size text, what the server's
// answer to "/Query.asp" says, whether an update is wanted, and the log's date form. Nothing
// here touches the network, files or the settings store.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "orvalis/date_time.h"

namespace quorrin::net {

// Our product on the update server, in its 38-character text form (upper-case hex digits in
// groups of 8-4-4-4-12, enclosed in braces).
inline constexpr std::string_view UpdateGUID = "{6F1C2B7E-4A3D-4E59-9B21-7C0D8E5A3F14}";

// True when `text` is a GUID in the text form above.
bool IsGuidText(std::string_view text);

// A version such as "1.9" as one decimal number: "." and "," both count as the decimal
// separator, a trailing separator reads as ".0", and anything that is not one plain decimal
// number counts as 0. So "1.10" (1.1) is lower than "1.9", and "1.2.3" is 0.
double VersionValue(std::string_view version);

// A download size for the question: "512 bytes", "2.00 Kb", "1.46 Mb" ... (up to "Eb").
std::string SizeText(std::uint64_t bytes);

// The log's forms of a date-time: "05 Mar 2023" and "05 Mar 2023 14:03:22".
std::string LogDate(orvalis::TDateTime value);
std::string LogDateTime(orvalis::TDateTime value);

// What a usable answer of the query holds.
struct TQueryAnswer {
  orvalis::TDateTime LastUpdate = 0;
  bool HasFileInfo = false;
  std::optional<std::string> ProductVersion;  // inside "FileInfo"
  std::uint32_t DownloadSize = 0;             // 0 when missing
};

// The answer's meaning; a UTF-8 byte-order mark in front of the document is skipped. Nothing (and
// no log line) when the body is empty or not a JSON object the reader accepts; nothing after
// logging "Unable to read LastUpdate field" when that member is missing or unreadable.
using TLogSink = std::function<void(const std::string&)>;
std::optional<TQueryAnswer> ReadQueryAnswer(std::string_view body, const TLogSink& log);

// The inputs of the decision besides the answer.
struct TUpdateFacts {
  std::string CurrentVersion;      // the running program's version text
  orvalis::TDateTime ExeTime = 0;  // the executable's modification time; 0 when missing
  std::string IgnoredVersion;      // from the settings store; empty when none
  bool Force = false;              // an ignored version is not honoured
  // Asked only when both versions are equal: whether to update anyway (a debugger is attached).
  std::function<bool(const std::string& current)> UpdateSameVersion;
};

struct TUpdateDecision {
  bool Wanted = false;
  std::string LatestVersion;   // empty without "FileInfo"
  std::string CurrentVersion;  // empty without "FileInfo"
};

// Whether to offer the update, logging each step as the unit's log has it.
TUpdateDecision DecideUpdate(const TQueryAnswer& answer, const TUpdateFacts& facts,
                             const TLogSink& log);

// The text of the update question, without its closing "?".
std::string UpdateNotice(const TQueryAnswer& answer, const TUpdateDecision& decision,
                         orvalis::TDateTime exeTime);

}  // namespace quorrin::net
