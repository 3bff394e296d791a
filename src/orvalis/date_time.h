#pragma once
// Date-time values as the rest of the system keeps them: days since 1899-12-30 00:00 (the zero
// date-time) as a double, the time of day as the fraction. Before the zero date the whole part
// counts days back and the fraction still adds the time of day, so 1899-12-29 06:00 is -1.25.
// Values are local time (the TZ of the process); valid years are 1 to 9999.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorrin::orvalis {

using TDateTime = double;

inline constexpr TDateTime kZeroDateTime = 0.0;

// Nothing for a date or time that does not exist (month 13, 30 February, hour 24).
std::optional<TDateTime> EncodeDateTime(int year, int month, int day, int hour = 0,
                                        int minute = 0, int second = 0, double fraction = 0.0);

// A moment given in seconds since 1970-01-01 00:00 UTC, in local time.
std::optional<TDateTime> UnixToLocal(std::int64_t seconds, double fraction = 0.0);

// The text forms of a date-time member, tried in this order:
//   "yyyymmdd"                 a date (eight digits)
//   "hh:nn", "hh:nn:ss"        a time of day on the zero date
//   a signed decimal integer   seconds since 1970-01-01 00:00 UTC, in local time
//   anything else              ISO 8601: yyyy-mm-dd or yyyymmdd, then optionally "T" (or a blank)
//                              and hh, hh:nn, hh:nn:ss, hhnn or hhnnss with an optional fraction
//                              of a second, then optionally "Z", ±hh, ±hh:nn or ±hhnn. A zone is
//                              converted to local time; without one the time is local already.
std::optional<TDateTime> DateTimeFromText(std::string_view text);

// A number of seconds since 1970-01-01 00:00 UTC, rounded to whole seconds (halves to even), in
// local time; only moments after the zero date-time count.
std::optional<TDateTime> DateTimeFromUnixNumber(double seconds);

}  // namespace quorrin::orvalis
