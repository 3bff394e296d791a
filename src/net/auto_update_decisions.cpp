/*
 * Turns the update server's query answer and the local facts into a yes-or-no decision, together
 * with the texts logged or shown around it. ReadQueryAnswer parses the body into a TQueryAnswer.
 * DecideUpdate weighs that answer against TUpdateFacts: it compares versions through VersionValue,
 * or timestamps when there is no FileInfo. UpdateNotice then builds the question from both
 * results. Date-times, a day count plus a fraction of a day, are decoded into calendar parts for
 * the log, and no state is kept between calls.
 */
#include "net/auto_update_decisions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "net/messages.h"
#include "orvalis/json.h"

namespace quorrin::net {

namespace {

// Indexed by Month - 1, because CivilFromDays yields months 1 to 12.
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by the number of divisions by 1024 minus one: "K" after one division up to "E" after
// six.
constexpr const char* kSizeLetters = "KMGTPE";
constexpr std::string_view kUtf8BOM = "\xEF\xBB\xBF";
constexpr int kSecondsPerDay = 86400;
// Days from the zero date-time (1899-12-30) to 1970-01-01.
constexpr long long kUnixEpochDays = 25569;

struct TCivil {
  long long Year;
  unsigned Month, Day, Hour, Minute, Second;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void CivilFromDays(long long z, long long& year, unsigned& month, unsigned& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // The computed year starts in March, so January and February (month <= 2) belong to the
  // following calendar year.
  year = static_cast<long long>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

// The whole part counts days (back, before the zero date), the fraction is the time of day.
TCivil Decode(orvalis::TDateTime value) {
  // Truncation toward zero keeps the day part of a negative value, whose fraction still reads as a
  // positive time of day through fabs. For example, 1.5 decodes as 1899-12-31 12:00:00.
  long long days = static_cast<long long>(std::trunc(value));
  long long seconds = std::llround(std::fabs(value - static_cast<double>(days)) * kSecondsPerDay);
  // Rounding can reach a whole day: a fraction of 0.999999 rounds to 86400 seconds, which becomes
  // midnight of the next day.
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    ++days;
  }
  TCivil c{};
  CivilFromDays(days - kUnixEpochDays, c.Year, c.Month, c.Day);
  c.Hour = static_cast<unsigned>(seconds / 3600);
  c.Minute = static_cast<unsigned>(seconds / 60 % 60);
  c.Second = static_cast<unsigned>(seconds % 60);
  return c;
}

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool IsHexUpper(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool IsGuidText(std::string_view text) {
  // A brace, 36 characters and a brace; dashes at positions 9, 14, 19 and 24 give the 8-4-4-4-12
  // groups, and lower-case hex digits are refused.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  for (std::size_t i = 1; i < 37; ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : !IsHexUpper(text[i])) return false;
  }
  return true;
}

double VersionValue(std::string_view version) {
  std::string text = Trimmed(version);
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  if (!text.empty() && text.back() == '.') text += '0';
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // The whole text must be consumed: "1.2.3" stops at the second dot and yields 0, as do an empty
  // text, a text that does not parse and an infinite value.
  if (error != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  return value;
}

std::string SizeText(std::uint64_t bytes) {
  // Below 1024 the count stays exact. Above, 1536000 bytes divide twice to 1.46 and read "1.46
  // Mb"; divisions is then at least 1, so the letter index is never negative.
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  double size = static_cast<double>(bytes);
  int divisions = 0;
  // The cap of six keeps the index within the six letters.
  while (size >= 1024 && divisions < 6) {
    size /= 1024;
    ++divisions;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %cb", size, kSizeLetters[divisions - 1]);
  return text;
}

std::string LogDate(orvalis::TDateTime value) {
  const TCivil c = Decode(value);
  char text[32];
  std::snprintf(text, sizeof text, "%02u %s %04lld", c.Day, kMonths[c.Month - 1].data(), c.Year);
  return text;
}

std::string LogDateTime(orvalis::TDateTime value) {
  const TCivil c = Decode(value);
  char text[32];
  std::snprintf(text, sizeof text, " %02u:%02u:%02u", c.Hour, c.Minute, c.Second);
  return LogDate(value) + text;
}

std::optional<TQueryAnswer> ReadQueryAnswer(std::string_view body, const TLogSink& log) {
  // A server that writes its answer as a UTF-8 text file may put a byte-order mark in front.
  if (body.starts_with(kUtf8BOM)) body.remove_prefix(kUtf8BOM.size());
  // An empty body, including one that held only the mark, ends the check without a log line.
  if (body.empty()) return std::nullopt;
  std::unique_ptr<orvalis::TJSON> json;
  try {
    json = std::make_unique<orvalis::TJSON>(body);
  } catch (const std::exception&) {
    return std::nullopt;  // not a JSON object: the check ends without a word
  }
  TQueryAnswer answer;
  // Without a readable LastUpdate the answer is unusable, whatever else it holds.
  if (!json->TryGetDateTime("LastUpdate", answer.LastUpdate)) {
    log("Unable to read LastUpdate field");
    return std::nullopt;
  }
  log("LastUpdate = " + LogDateTime(answer.LastUpdate));
  orvalis::TJSONElement* fileInfo = nullptr;
  if (json->TryGetElement("FileInfo", fileInfo)) {
    answer.HasFileInfo = true;
    // A "FileInfo" that is not an object holds no version either.
    const bool isObject = !(fileInfo->IsArray() || fileInfo->IsString() || fileInfo->IsNumber() ||
                            fileInfo->IsBool() || fileInfo->IsNull());
    std::string version;
    // A FileInfo without a string ProductVersion still counts as present, which DecideUpdate
    // reports apart from a missing FileInfo.
    if (isObject && fileInfo->TryGetString("ProductVersion", version)) {
      answer.ProductVersion = version;
    }
  }
  // A missing or unreadable size becomes 0, which UpdateNotice treats as unknown and leaves out.
  if (!json->TryGetWord("DownloadSize", answer.DownloadSize)) answer.DownloadSize = 0;
  return answer;
}

TUpdateDecision DecideUpdate(const TQueryAnswer& answer, const TUpdateFacts& facts,
                             const TLogSink& log) {
  TUpdateDecision decision;
  // Without FileInfo only the timestamps decide: an executable older than LastUpdate gets the
  // update (so does an ExeTime of 0), and the ignored version is not consulted.
  if (!answer.HasFileInfo) {
    log("Unable to read FileInfo Element");
    log("EXE TimeStamp: " + LogDateTime(facts.ExeTime));
    decision.Wanted = facts.ExeTime < answer.LastUpdate;
    return decision;
  }
  // A FileInfo without a version offers nothing, and both versions stay empty.
  if (!answer.ProductVersion) {
    log("Unable to read ProductVersion field from FileInfo Element");
    return decision;
  }
  decision.LatestVersion = *answer.ProductVersion;
  decision.CurrentVersion = facts.CurrentVersion;
  log("LatestVersion = \"" + decision.LatestVersion + "\", CurrentCersion=\"" +
      decision.CurrentVersion + "\"");
  const double current = VersionValue(decision.CurrentVersion);
  const double latest = VersionValue(decision.LatestVersion);
  // Versions compare as numbers: current "1.9" against latest "1.10" is 1.9 against 1.1, so
  // nothing is offered.
  if (current < latest) {
    decision.Wanted = true;
  } else if (current == latest && facts.UpdateSameVersion) {
    decision.Wanted = facts.UpdateSameVersion(decision.CurrentVersion);
  }
  if (!facts.Force) {
    if (!facts.IgnoredVersion.empty()) {
      log("IgnoredVersion=\"" + facts.IgnoredVersion + "\"");
      // The comparison is on text, so an ignored "1.9" does not hold back a "1.90" of the same
      // value.
      if (facts.IgnoredVersion == decision.LatestVersion) decision.Wanted = false;
    }
  }
  return decision;
}

std::string UpdateNotice(const TQueryAnswer& answer, const TUpdateDecision& decision,
                         orvalis::TDateTime exeTime) {
  // A size of 0 passes an empty size text.
  const std::string size = answer.DownloadSize ? SizeText(answer.DownloadSize) : std::string();
  return msg::UpdateNotice(decision.LatestVersion, LogDate(answer.LastUpdate),
                           decision.CurrentVersion, LogDate(exeTime), size);
}

}  // namespace quorrin::net
