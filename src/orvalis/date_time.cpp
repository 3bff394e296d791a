/*
 * Converts calendar fields, text and Unix seconds into the day-count date-time. EncodeDateTime
 * checks the fields and counts days through DaysFromCivil. UnixToLocal goes through the process's
 * time zone and back into EncodeDateTime. DateTimeFromText tries the short forms before the
 * integer and ISO 8601 forms; TIsoReader reads the ISO form, which is shifted to local time when
 * it carries a zone. DateTimeFromUnixNumber first rounds to whole seconds.
 */
#include "orvalis/date_time.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace quorrin::orvalis {

namespace {

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kUnixEpochDays = 25569;  // 1970-01-01 counted from the zero date

// Days since 1970-01-01 of a civil date (proleptic Gregorian), for any year in range.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Counting years from March puts any 29 February at the end of a year, so the leap day needs no
  // special case.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // Days before the month, counted from March: March gives 0, January (10) gives (1530 + 2) / 5 =
  // 306.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Example: 1970-01-01 becomes year 1969, era 4, year of era 369 and day of era 135080; 4 *
  // 146097 + 135080 = 719468, so the result is 0.
  return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `count` digits at `pos` as a number, or -1.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
  // -1 covers both a short text and a non-digit, so ReadDate can keep advancing and check month
  // and day once at the end.
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<std::int64_t> SignedInteger(std::string_view text) {
  // from_chars takes a minus sign but no plus, so a plus is stripped here and must be followed by
  // a digit: "+" and "+-5" are refused, "-5" is left to from_chars.
  const bool plus = text.starts_with('+');
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && !IsDigit(text.front()))) return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Trailing characters and values beyond int64 both give nothing, so such texts fall through to
  // ISO 8601.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<TDateTime> TimeOnZeroDate(int hour, int minute, int second) {
  // Digits gives -1 for a non-digit, which is refused here; the upper bounds are left to
  // EncodeDateTime.
  if (hour < 0 || minute < 0 || second < 0) return std::nullopt;
  return EncodeDateTime(1899, 12, 30, hour, minute, second);
}

// The fields of an ISO 8601 date and time, as written.
struct TIsoFields {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  double Fraction = 0.0;
  std::optional<int> OffsetSeconds;  // east of UTC; nothing when the text has no zone
};

class TIsoReader {
 public:
  explicit TIsoReader(std::string_view text) : text_(text) {}

  std::optional<TIsoFields> Read() {
    if (!ReadDate()) return std::nullopt;
    if (pos_ < text_.size() && (text_[pos_] == 'T' || text_[pos_] == 't' || text_[pos_] == ' ')) {
      ++pos_;
      if (!ReadTime() || !ReadZone()) return std::nullopt;
    }
    if (pos_ != text_.size()) return std::nullopt;
    return fields_;
  }

 private:
  bool ReadDate() {
    fields_.Year = Digits(text_, 0, 4);
    if (fields_.Year < 0) return false;
    // The extended form is chosen by a '-' after the year and then needs the second '-' too, so
    // "2024-0101" fails.
    const bool extended = text_.size() > 4 && text_[4] == '-';
    pos_ = extended ? 5 : 4;
    fields_.Month = Digits(text_, pos_, 2);
    pos_ += 2;
    if (extended && (pos_ >= text_.size() || text_[pos_] != '-')) return false;
    pos_ += extended ? 1 : 0;
    fields_.Day = Digits(text_, pos_, 2);
    pos_ += 2;
    return fields_.Month >= 0 && fields_.Day >= 0;
  }

  // hh, then nn and ss, each after ":" in the extended form; a fraction only after seconds.
  bool ReadTime() {
    fields_.Hour = Digits(text_, pos_, 2);
    if (fields_.Hour < 0) return false;
    pos_ += 2;
    const bool extended = Peek(':');
    if (!extended && !PeekDigit()) return true;
    pos_ += extended ? 1 : 0;
    fields_.Minute = Digits(text_, pos_, 2);
    if (fields_.Minute < 0) return false;
    pos_ += 2;
    // Seconds are read only when the same separator style goes on; "12:3045" stops after the
    // minutes and then fails in ReadZone on '4'.
    if (extended ? !Peek(':') : !PeekDigit()) return true;
    pos_ += extended ? 1 : 0;
    fields_.Second = Digits(text_, pos_, 2);
    if (fields_.Second < 0) return false;
    pos_ += 2;
    return ReadFraction();
  }

  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool PeekDigit() const { return pos_ < text_.size() && IsDigit(text_[pos_]); }

  bool ReadFraction() {
    if (pos_ >= text_.size() || (text_[pos_] != '.' && text_[pos_] != ',')) return true;
    ++pos_;
    // Example: ".25" adds 2 * 0.1 and 5 * 0.01, giving 0.25; a "." with no digit after it fails.
    double scale = 0.1;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      fields_.Fraction += (text_[pos_] - '0') * scale;
      scale /= 10;
      ++pos_;
    }
    return pos_ > start;
  }

  bool ReadZone() {
    if (pos_ == text_.size()) return true;
    const char sign = text_[pos_];
    if (sign == 'Z' || sign == 'z') {
      ++pos_;
      fields_.OffsetSeconds = 0;
      return true;
    }
    if (sign != '+' && sign != '-') return false;
    ++pos_;
    const int hours = Digits(text_, pos_, 2);
    pos_ += 2;
    int minutes = 0;
    // Minutes are read only when text follows the hours, with an optional ':'; "+05:30" and
    // "+0530" give 19800 seconds, "-05" gives -18000.
    if (pos_ < text_.size()) {
      pos_ += text_[pos_] == ':' ? 1 : 0;
      minutes = Digits(text_, pos_, 2);
      pos_ += 2;
    }
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return false;
    fields_.OffsetSeconds = (sign == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  TIsoFields fields_;
};

std::optional<TDateTime> FromIso8601(std::string_view text) {
  const std::optional<TIsoFields> fields = TIsoReader(text).Read();
  if (!fields) return std::nullopt;
  // Checks the fields whether or not a zone follows.
  const std::optional<TDateTime> asWritten =
      EncodeDateTime(fields->Year, fields->Month, fields->Day, fields->Hour, fields->Minute,
                     fields->Second, fields->Fraction);
  if (!asWritten || !fields->OffsetSeconds) return asWritten;
  // Example: "1970-01-01T05:30+05:30" gives 0 + 19800 - 19800 = 0 seconds, which UnixToLocal turns
  // into that moment's local time.
  const std::int64_t utc = DaysFromCivil(fields->Year, fields->Month, fields->Day) * kSecondsPerDay +
                           fields->Hour * 3600 + fields->Minute * 60 + fields->Second -
                           *fields->OffsetSeconds;
  return UnixToLocal(utc, fields->Fraction);
}

}  // namespace

std::optional<TDateTime> EncodeDateTime(int year, int month, int day, int hour, int minute,
                                        int second, double fraction) {
  if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || !(fraction >= 0.0 && fraction < 1.0)) {
    return std::nullopt;
  }
  // Adding kUnixEpochDays turns days since 1970 into days since the zero date, so 1899-12-30 gives
  // 0.
  const auto days = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDays);
  const double time = (hour * 3600 + minute * 60 + second + fraction) / kSecondsPerDay;
  // Before the zero date the time of day is subtracted from the negative day count: 1899-12-29
  // 06:00 is -1 - 0.25.
  return days >= 0 ? days + time : days - time;
}

std::optional<TDateTime> UnixToLocal(std::int64_t seconds, double fraction) {
  // Far beyond the years a date-time can hold; keeps time_t and tm_year away from overflow.
  constexpr std::int64_t kLimit = 400LL * 1000 * 366 * kSecondsPerDay;
  if (seconds < -kLimit || seconds > kLimit) return std::nullopt;
  const auto moment = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (::localtime_r(&moment, &local) == nullptr) return std::nullopt;
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec == 60 ? 59 : local.tm_sec, fraction);
}

std::optional<TDateTime> DateTimeFromText(std::string_view text) {
  // Eight digits are taken as a date before the integer test, so "19700101" never means seconds.
  if (text.size() == 8 && Digits(text, 0, 8) >= 0) {
    return EncodeDateTime(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2));
  }
  // A five-character text with ':' at 2 is decided here: "12:xx" gives nothing rather than falling
  // through to ISO 8601.
  if (text.size() == 5 && text[2] == ':') {
    return TimeOnZeroDate(Digits(text, 0, 2), Digits(text, 3, 2), 0);
  }
  if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
    return TimeOnZeroDate(Digits(text, 0, 2), Digits(text, 3, 2), Digits(text, 6, 2));
  }
  if (const std::optional<std::int64_t> seconds = SignedInteger(text)) return UnixToLocal(*seconds);
  return FromIso8601(text);
}

std::optional<TDateTime> DateTimeFromUnixNumber(double seconds) {
  // The 1e15 bound keeps the cast to int64 in range; UnixToLocal applies its own tighter limit.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return std::nullopt;
  double whole = std::floor(seconds);
  const double rest = seconds - whole;
  // Halves round to even: 2.5 stays 2, 3.5 becomes 4, and -2.5 (floor -3, odd) becomes -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  const std::optional<TDateTime> local = UnixToLocal(static_cast<std::int64_t>(whole));
  if (!local || *local <= kZeroDateTime) return std::nullopt;
  return local;
}

}  // namespace quorrin::orvalis
