/*
 * Tests of the update check's pure helpers, with no network. ReadQueryAnswer turns the server's
 * JSON into a TQueryAnswer, DecideUpdate weighs it against TUpdateFacts to give a TUpdateDecision,
 * and UpdateNotice words the question from both. Both readers report their log lines through a
 * callback, which here is Collect. That callback appends to the shared Lines, so each test clears
 * Lines before the call whose lines it checks.
 */
#include "net/auto_update_decisions.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/messages.h"

namespace quorrin::net {
namespace {

using orvalis::EncodeDateTime;

// A plain decimal reads as its number, with either a point or a comma as the separator. Any other
// text, including a second dot, a prefix, an exponent or "inf", reads as 0. Because "1.10" reads
// as 1.1, it counts as older than "1.9".
TEST(VersionValue, ReadsVersionsAsOneDecimalNumber) {
  const struct {
    const char* Text;
    double Value;
  } cases[] = {
      {"1.9", 1.9}, {"1.10", 1.1}, {"2,5", 2.5}, {"3.", 3.0}, {" 2.0 ", 2.0}, {"7", 7.0},
      {"1.2.3", 0}, {"", 0},       {"v1.2", 0},  {"1.2a", 0}, {"1e5", 0},     {"inf", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(VersionValue(c.Text), c.Value) << c.Text;
  EXPECT_LT(VersionValue("1.10"), VersionValue("1.9"));
}

// Below 1024 the size is given in bytes; above that it is divided by 1024 until it fits. For
// example, 1536000 / 1024 = 1500, which is still too large, and 1500 / 1024 = 1.4648, shown as
// "1.46 Mb". The value 1048575 / 1024 = 1023.999 stays in Kb but rounds to "1024.00".
TEST(SizeText, BytesThenBinaryMultiplesWithTwoDecimals) {
  const struct {
    std::uint64_t Bytes;
    const char* Text;
  } cases[] = {
      {0, "0 bytes"},          {1023, "1023 bytes"},    {1024, "1.00 Kb"},
      {2048, "2.00 Kb"},       {1536000, "1.46 Mb"},    {1048575, "1024.00 Kb"},
      {1ULL << 30, "1.00 Gb"}, {1ULL << 40, "1.00 Tb"}, {1ULL << 50, "1.00 Pb"},
      {1ULL << 60, "1.00 Eb"}, {~0ULL, "16.00 Eb"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.Bytes), c.Text) << c.Bytes;
}

TEST(LogDate, DayShortMonthYearAndTime) {
  EXPECT_EQ(LogDateTime(*EncodeDateTime(2023, 3, 5, 14, 3, 22)), "05 Mar 2023 14:03:22");
  EXPECT_EQ(LogDate(*EncodeDateTime(2024, 12, 31, 23, 59, 59)), "31 Dec 2024");
  // The zero date-time prints as 30 Dec 1899, the day that orvalis date-times count from.
  EXPECT_EQ(LogDateTime(orvalis::kZeroDateTime), "30 Dec 1899 00:00:00");
}

// Only the braced form with upper-case hex digits in groups of 8-4-4-4-12 passes. The last case
// has the right length but a dash moved by one place.
TEST(IsGuidText, OnlyTheBracedUpperCaseForm) {
  EXPECT_TRUE(IsGuidText(UpdateGUID));
  EXPECT_FALSE(IsGuidText("{6f1c2b7e-4a3d-4e59-9b21-7c0d8e5a3f14}"));
  EXPECT_FALSE(IsGuidText("6F1C2B7E-4A3D-4E59-9B21-7C0D8E5A3F14"));
  EXPECT_FALSE(IsGuidText("{6F1C2B7E-4A3D-4E599-B21-7C0D8E5A3F14}"));
}

// Log lines collected from ReadQueryAnswer and DecideUpdate; the store is shared by every test in
// this file.
std::vector<std::string> Lines;
void Collect(const std::string& line) {
  Lines.push_back(line);
}

// An answer that is not a JSON object, or whose LastUpdate is missing or not a valid date (month
// 13 here), gives no answer. At most one log line is written for it.
TEST(ReadQueryAnswer, UnusableAnswersEndWithoutAWord) {
  for (const char* body : {"", "not json", "\"x\"", "{\"LastUpdate\":", "[1,2]"}) {
    Lines.clear();
    EXPECT_FALSE(ReadQueryAnswer(body, Collect)) << body;
    EXPECT_TRUE(Lines.empty() || Lines[0] == "Unable to read LastUpdate field") << body;
  }
  Lines.clear();
  EXPECT_FALSE(ReadQueryAnswer(R"({"FileInfo":{"ProductVersion":"2.0"}})", Collect));
  EXPECT_EQ(Lines, std::vector<std::string>{"Unable to read LastUpdate field"});
  Lines.clear();
  EXPECT_FALSE(ReadQueryAnswer(R"({"LastUpdate":"20241301"})", Collect));
  EXPECT_EQ(Lines, std::vector<std::string>{"Unable to read LastUpdate field"});
}

// A LastUpdate of "20240131" becomes midnight of that day, and reading it logs exactly one line.
TEST(ReadQueryAnswer, TakesItsMembers) {
  Lines.clear();
  const auto answer = ReadQueryAnswer(
      R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"2.0"},"DownloadSize":2048})",
      Collect);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->LastUpdate, *EncodeDateTime(2024, 1, 31));
  EXPECT_TRUE(answer->HasFileInfo);
  EXPECT_EQ(answer->ProductVersion, "2.0");
  EXPECT_EQ(answer->DownloadSize, 2048u);
  EXPECT_EQ(Lines, std::vector<std::string>{"LastUpdate = 31 Jan 2024 00:00:00"});

  // A "FileInfo" that is no object, or lacks the version, holds no version.
  for (const char* body : {R"({"LastUpdate":"20240131","FileInfo":{}})",
                           R"({"LastUpdate":"20240131","FileInfo":"2.0"})",
                           R"({"LastUpdate":"20240131","FileInfo":[1]})"}) {
    const auto other = ReadQueryAnswer(body, Collect);
    ASSERT_TRUE(other) << body;
    EXPECT_TRUE(other->HasFileInfo) << body;
    EXPECT_FALSE(other->ProductVersion) << body;
  }
  // LastUpdate may also be a number, and a negative DownloadSize reads as 0, meaning no size is
  // announced.
  const auto noSize = ReadQueryAnswer(R"({"LastUpdate":0,"DownloadSize":-5})", Collect);
  ASSERT_TRUE(noSize);
  EXPECT_FALSE(noSize->HasFileInfo);
  EXPECT_EQ(noSize->DownloadSize, 0u);
}

// The ignored version is matched by its exact text, so an ignored "2.00" does not hold back "2.0".
// Force skips the ignored check. The first log line is compared word for word.
TEST(DecideUpdate, ComparesVersionsAndHonoursTheIgnoredOne) {
  const struct {
    const char* Latest;
    const char* Current;
    const char* Ignored;
    bool Force;
    bool Wanted;
  } cases[] = {
      {"2.0", "1.9", "", false, true},      // newer
      {"1.10", "1.9", "", false, false},    // 1.10 reads as 1.1: older
      {"1.9", "2.0", "", false, false},     // older
      {"1.9", "1.9", "", false, false},     // equal, no debugger
      {"2.0", "1.9", "2.0", false, false},  // ignored
      {"2.0", "1.9", "2.0", true, true},    // forced past the ignored version
      {"2.0", "1.9", "2.00", false, true},  // ignored by exact text only
      {"2.1", "1.9", "2.0", false, true},   // another version than the ignored one
  };
  for (const auto& c : cases) {
    TQueryAnswer answer;
    answer.HasFileInfo = true;
    answer.ProductVersion = c.Latest;
    TUpdateFacts facts;
    facts.CurrentVersion = c.Current;
    facts.IgnoredVersion = c.Ignored;
    facts.Force = c.Force;
    Lines.clear();
    const TUpdateDecision decision = DecideUpdate(answer, facts, Collect);
    EXPECT_EQ(decision.Wanted, c.Wanted) << c.Latest << " " << c.Current << " " << c.Ignored;
    EXPECT_EQ(decision.LatestVersion, c.Latest);
    EXPECT_EQ(Lines.at(0), std::string("LatestVersion = \"") + c.Latest + "\", CurrentCersion=\"" +
                               c.Current + "\"");
  }
}

// "1.9" and "1.90" have the same VersionValue, so the UpdateSameVersion question is asked with the
// current text, and its answer decides.
TEST(DecideUpdate, EqualVersionsAskOnlyWhenAQuestionIsGiven) {
  TQueryAnswer answer;
  answer.HasFileInfo = true;
  answer.ProductVersion = "1.9";
  TUpdateFacts facts;
  facts.CurrentVersion = "1.90";
  std::string asked;
  facts.UpdateSameVersion = [&](const std::string& current) {
    asked = current;
    return true;
  };
  EXPECT_TRUE(DecideUpdate(answer, facts, Collect).Wanted);
  EXPECT_EQ(asked, "1.90");
  facts.CurrentVersion = "1.8";
  asked.clear();
  DecideUpdate(answer, facts, Collect);
  EXPECT_EQ(asked, "");  // not asked when the versions differ
}

// Without FileInfo, the update is wanted only when LastUpdate is later than ExeTime. One second
// earlier asks; equal times do not. Both versions stay empty in this case.
TEST(DecideUpdate, WithoutFileInfoTheExecutableTimeDecides) {
  TQueryAnswer answer;
  answer.LastUpdate = *EncodeDateTime(2024, 5, 1);
  TUpdateFacts facts;
  facts.CurrentVersion = "1.9";
  facts.ExeTime = *EncodeDateTime(2024, 4, 30, 23, 59, 59);
  Lines.clear();
  const TUpdateDecision older = DecideUpdate(answer, facts, Collect);
  EXPECT_TRUE(older.Wanted);
  EXPECT_EQ(older.LatestVersion, "");
  EXPECT_EQ(older.CurrentVersion, "");
  EXPECT_EQ(Lines, (std::vector<std::string>{"Unable to read FileInfo Element",
                                             "EXE TimeStamp: 30 Apr 2024 23:59:59"}));
  facts.ExeTime = answer.LastUpdate;
  EXPECT_FALSE(DecideUpdate(answer, facts, Collect).Wanted);

  // A FileInfo without a version neither wants an update nor falls back to the time check, and it
  // logs its own line instead.
  answer.HasFileInfo = true;  // but no version inside
  Lines.clear();
  facts.ExeTime = 0;
  EXPECT_FALSE(DecideUpdate(answer, facts, Collect).Wanted);
  EXPECT_EQ(Lines,
            std::vector<std::string>{"Unable to read ProductVersion field from FileInfo Element"});
}

// UpdateNotice leaves off the closing "?". The size part appears only when DownloadSize is
// nonzero; here 2048 gives "2.00 Kb". The executable's time shows as its date alone.
TEST(UpdateNotice, WordForWord) {
  TQueryAnswer answer;
  answer.LastUpdate = *EncodeDateTime(2024, 1, 31, 10, 0, 0);
  answer.DownloadSize = 2048;
  TUpdateDecision decision{true, "2.0", "1.9"};
  EXPECT_EQ(UpdateNotice(answer, decision, *EncodeDateTime(2023, 3, 5, 8, 0, 0)) + "?",
            "New version 2.0 was released on 31 Jan 2024.\r\n\r\n"
            "(You're currently running v1.9 from 05 Mar 2023)\r\n\r\n"
            "Download & Install (2.00 Kb)?");
  answer.DownloadSize = 0;
  EXPECT_EQ(UpdateNotice(answer, TUpdateDecision{true, "", ""}, *EncodeDateTime(2023, 3, 5)),
            "New version  was released on 31 Jan 2024.\r\n\r\n"
            "(You're currently running v from 05 Mar 2023)\r\n\r\n"
            "Download & Install");
  EXPECT_EQ(msg::UpdateDespiteSameVersion("1.9"),
            "Update Current v1.9 despite the same version online?");
  EXPECT_EQ(msg::IgnoreThisVersion(), "Ignore this version?");
  EXPECT_EQ(msg::UnableToUpdate(), "Unable to update!");
}

}  // namespace
}  // namespace quorrin::net
