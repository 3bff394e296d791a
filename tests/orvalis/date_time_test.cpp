/*
 * Checks how calendar fields, texts and Unix seconds become date-times whose integer part counts
 * days from 1899-12-30 and whose fraction is the time of day. Each test walks a table and first
 * asserts whether a value was produced, then compares it within kTolerance, so a wrongly accepted
 * or refused input fails before any number is compared. Text and Unix-second results are local
 * times, so those cases convert under a zone rule chosen per case.
 */
#include "orvalis/date_time.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"

namespace quorrin::orvalis {
namespace {

using ScopedTimeZone = testutil::TScopedTimeZone;

constexpr const char* kUtc = "UTC0";
// A POSIX TZ rule one hour ahead of UTC in winter and two in summer, as the "0" and "1719835200"
// cases below show.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr double kHour = 1.0 / 24;
constexpr double kSecond = 1.0 / 86400;
// Sums of kHour and kSecond are not exact in binary, so results are compared within this margin
// and not for equality.
constexpr double kTolerance = 1e-9;

TEST(DateTimeTest, EncodeDateTime) {
  struct Case {
    int year, month, day, hour, minute, second;
    std::optional<double> expected;
  };
  // Day 0 is 1899-12-30, so 1900-01-01 is 2 and 1970-01-01 is 25569; years 1 to 9999 are accepted,
  // and 1900-02-29 fails because 1900 is no leap year.
  const Case kCases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},
      {1900, 1, 1, 0, 0, 0, 2.0},
      {1970, 1, 1, 0, 0, 0, 25569.0},
      {2024, 1, 31, 0, 0, 0, 45322.0},
      {2024, 2, 29, 18, 0, 0, 45351.75},
      {1899, 12, 29, 6, 0, 0, -1.25},  // before the zero date the time still counts forward
      {1, 1, 1, 0, 0, 0, -693593.0},
      {9999, 12, 31, 0, 0, 0, 2958465.0},
      {2023, 2, 29, 0, 0, 0, std::nullopt},
      {1900, 2, 29, 0, 0, 0, std::nullopt},
      {2024, 13, 1, 0, 0, 0, std::nullopt},
      {2024, 4, 31, 0, 0, 0, std::nullopt},
      {2024, 1, 1, 24, 0, 0, std::nullopt},
      {2024, 1, 1, 0, 60, 0, std::nullopt},
      {2024, 1, 1, 0, 0, 60, std::nullopt},
      {0, 1, 1, 0, 0, 0, std::nullopt},
      {10000, 1, 1, 0, 0, 0, std::nullopt},
  };
  for (const Case& c : kCases) {
    const auto result = EncodeDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result) {
      EXPECT_NEAR(*result, *c.expected, kTolerance);
    }
  }
}

TEST(DateTimeTest, TextForms) {
  // 45474 minus 25569 is 19905 days, and 19905 times 86400 is 1719792000, so 1719835200 below is
  // noon UTC on 2024-07-01.
  const double jan31 = 45322.0;
  const double jul1 = 45474.0;
  struct Case {
    const char* zone;
    const char* text;
    std::optional<double> expected;
  };
  // Texts without Z or an offset are local as written; with one they are converted, so 12:00 at
  // -01:30 is 13:30 UTC and 15:30 in Berlin summer time, and 00:30 at +01 is 23:30 UTC the day
  // before. -2209161600 is 25569 times 86400, the zero date-time; one second earlier is 23:59:59
  // on day -1, encoded as -1 minus that fraction. 9223372036854775808 is one past the largest
  // signed 64-bit value.
  const Case kCases[] = {
      // Fixed forms.
      {kBerlin, "20240131", jan31},
      {kBerlin, "12:30", 12.5 * kHour},
      {kBerlin, "00:00", 0.0},
      {kBerlin, "23:59:59", 1.0 - kSecond},
      {kBerlin, "20241301", std::nullopt},
      {kBerlin, "20240230", std::nullopt},
      {kBerlin, "24:00", std::nullopt},
      {kBerlin, "12:60", std::nullopt},
      {kBerlin, "1a:00", std::nullopt},
      {kBerlin, "12:30:60", std::nullopt},
      // Unix seconds, in local time.
      {kUtc, "0", 25569.0},
      {kBerlin, "0", 25569.0 + kHour},
      {kBerlin, "+3600", 25569.0 + 2 * kHour},
      {kUtc, "1719835200", jul1 + 12 * kHour},
      {kBerlin, "1719835200", jul1 + 14 * kHour},  // summer time
      {kUtc, "-2209161600", 0.0},
      {kUtc, "-2209161601", -1.0 - (1.0 - kSecond)},
      {kUtc, "-99999999999999", std::nullopt},
      {kUtc, "9223372036854775808", std::nullopt},
      // ISO 8601.
      {kBerlin, "2024-01-31", jan31},
      {kBerlin, "2024-01-31T12:00", jan31 + 12 * kHour},
      {kBerlin, "2024-01-31T12:00:00", jan31 + 12 * kHour},
      {kUtc, "2024-01-31T12:00:00", jan31 + 12 * kHour},
      {kBerlin, "2024-01-31 12", jan31 + 12 * kHour},
      {kBerlin, "2024-01-31T12:00:00Z", jan31 + 13 * kHour},
      {kBerlin, "2024-01-31T12:00:00.5Z", jan31 + 13 * kHour + 0.5 * kSecond},
      {kBerlin, "20240131T120000Z", jan31 + 13 * kHour},
      {kBerlin, "2024-07-01T12:00:00+02:00", jul1 + 12 * kHour},
      {kBerlin, "2024-07-01T12:00:00-0130", jul1 + 15.5 * kHour},
      {kUtc, "2024-07-01T00:30:00+01", jul1 - 0.5 * kHour},
      {kUtc, "2024-01-31T", std::nullopt},
      {kUtc, "2024-1-31", std::nullopt},
      {kUtc, "2024-01-31T12:0", std::nullopt},
      {kUtc, "2024-01-31T12:00:", std::nullopt},
      {kUtc, "2024-01-31T12:00:00.", std::nullopt},
      {kUtc, "2024-01-31T12:00:00+25:00", std::nullopt},
      {kUtc, "2024-02-30T12:00:00Z", std::nullopt},
      {kUtc, "2024-01-31Z", std::nullopt},
      {kUtc, "2024-01-31T12:00:00 junk", std::nullopt},
      {kUtc, "+-5", std::nullopt},
      {kUtc, "abc", std::nullopt},
      {kUtc, "", std::nullopt},
  };
  for (const Case& c : kCases) {
    ScopedTimeZone zone(c.zone);
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    const auto result = DateTimeFromText(c.text);
    // Streams the produced value, so a wrongly accepted text shows what it became.
    ASSERT_EQ(result.has_value(), c.expected.has_value()) << (result ? *result : 0.0);
    if (result) {
      EXPECT_NEAR(*result, *c.expected, kTolerance);
    }
  }
}

TEST(DateTimeTest, UnixNumbers) {
  ScopedTimeZone zone(kUtc);
  struct Case {
    double seconds;
    std::optional<double> expected;
  };
  // Seconds are rounded half to even, so 0.5 and -0.5 give 0 and 1.5, 2.4999 and 2.5 give 2;
  // -2209161600.4 rounds to the zero date-time and is refused like it.
  const Case kCases[] = {
      {0.0, 25569.0},
      {0.5, 25569.0},                  // halves go to the even neighbour
      {1.5, 25569.0 + 2 * kSecond},
      {2.5, 25569.0 + 2 * kSecond},
      {-0.5, 25569.0},
      {2.4999, 25569.0 + 2 * kSecond},
      {-2209161599.0, kSecond},
      {-2209161600.0, std::nullopt},   // the zero date-time itself is not after it
      {-2209161600.4, std::nullopt},
      {1e300, std::nullopt},
      {-1e300, std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.seconds);
    const auto result = DateTimeFromUnixNumber(c.seconds);
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result) {
      EXPECT_NEAR(*result, *c.expected, kTolerance);
    }
  }
}

}  // namespace
}  // namespace quorrin::orvalis
