/*
 * Converts between instants, ISO 8601 text and local calendar fields. UTC is worked out here with
 * integer arithmetic on days since 1970-01-01, while local time goes through the C library, which
 * knows the machine's time zone. The parser scans from left to right, checks the ranges, and then
 * takes the arithmetic route when the text names an offset or the C library route when it does
 * not. Divisions of instants round down, so times before 1970 still give non-negative hours,
 * minutes and fractions.
 */
#include "storage/time_text.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace plotwright::storage {
namespace {

using std::chrono::microseconds;

constexpr long long microsPerSecond = 1'000'000;
constexpr long long microsPerDay = 86'400LL * microsPerSecond;
// Instants read from text stay within about ±190,000 years, so microseconds never overflow.
constexpr long long maxSeconds = 6'000'000'000'000LL;

// Division rounding towards minus infinity; the language rounds towards zero. For -1 / 86400 the
// plain quotient is 0 with remainder -1, so this returns -1: one second before the epoch belongs
// to day -1. b must not be zero.
long long floorDiv(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long long daysFromCivil(long long y, int m, int d) {
    // January and February count towards the previous year, which puts the leap day at the very
    // end of the shifted year.
    y -= m <= 2 ? 1 : 0;
    const long long era = floorDiv(y, 400);
    const long long yoe = y - era * 400;
    // Day of the shifted year, with 1 March as 0. For 1970-01-01 the year is now 1969, era 4 and
    // yoe 369; this gives 306, doe becomes 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    long long year;
    int month;
    int day;
};

// The inverse of daysFromCivil, by the same shifted year. For z = 0: era 4, doe 135080, yoe 369,
// doy 306 and mp 10, which is day 1 of month 1; the final + 1 for January and February turns 1969
// back into 1970.
CivilDate civilFromDays(long long z) {
    z += 719468;
    const long long era = floorDiv(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool isLeap(long long y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table unchecked, so it must be within 1..12 before the call.
int daysInMonth(long long y, int m) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : lengths[m - 1];
}

// The two calls into the C library's time zone handling.
bool localCalendar(std::time_t seconds, std::tm& out) {
#ifdef _WIN32
    // This call takes its arguments in the opposite order to localtime_r and returns an error
    // number instead of a pointer.
    return localtime_s(&out, &seconds) == 0;
#else
    return localtime_r(&seconds, &out) != nullptr;
#endif
}

std::optional<std::time_t> fromLocalCalendar(std::tm local) {
    // A negative value asks mktime to find out for itself whether daylight saving time applies on
    // that date.
    local.tm_isdst = -1;
    local.tm_wday = -1;  // mktime sets it on success; -1 is also a valid result, so check this
    std::time_t result = std::mktime(&local);
    if (local.tm_wday == -1) {
        return std::nullopt;
    }
    return result;
}

// A cursor over the text. Each method moves it only on success, so after a failure the position is
// where it was. The text is viewed, not copied, and must outlive the scanner.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c) {
        // peek returns '\0' at the end, so the atEnd test keeps a take('\0') from moving past the
        // text. digits relies on pos_ never exceeding the size, or its subtraction would wrap.
        if (peek() == c && !atEnd()) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Exactly n digits.
    std::optional<long long> digits(std::size_t n) {
        if (text_.size() - pos_ < n) {
            return std::nullopt;
        }
        long long value = 0;
        for (std::size_t i = 0; i < n; ++i) {
            char c = text_[pos_ + i];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        pos_ += n;
        return value;
    }
    // One or more digits as a fraction of a second, in microseconds (cut, not rounded).
    std::optional<long long> fractionMicros() {
        std::size_t start = pos_;
        long long micros = 0;
        int used = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            // Digits after the sixth are passed over but not counted, so "1234567" gives 123456
            // and the scan still ends behind the last digit.
            if (used < 6) {
                micros = micros * 10 + (peek() - '0');
                ++used;
            }
            ++pos_;
        }
        if (pos_ == start) {
            return std::nullopt;
        }
        // Scales a short fraction up to microseconds: "5" becomes 500000 and "12" becomes 120000.
        for (; used < 6; ++used) {
            micros *= 10;
        }
        return micros;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The width is a minimum: longer values are written in full. The value should not be negative,
// because its minus sign would land behind the zeros. The buffer has room for any long long.
void appendPadded(std::string& out, long long value, int width) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    for (int n = static_cast<int>(end - buffer); n < width; ++n) {
        out.push_back('0');
    }
    out.append(buffer, end);
}

}  // namespace

Instant systemNow() {
    return std::chrono::time_point_cast<microseconds>(std::chrono::system_clock::now());
}

long long microsSinceEpoch(Instant when) {
    return when.time_since_epoch().count();
}

std::string isoUtcText(Instant when) {
    const long long micros = microsSinceEpoch(when);
    const long long days = floorDiv(micros, microsPerDay);
    // Always from 0 up to just under one day. One microsecond before the epoch gives day -1 and a
    // rest of 86399999999, which is written as 1969-12-31T23:59:59.999999Z.
    long long rest = micros - days * microsPerDay;
    const CivilDate date = civilFromDays(days);
    const long long hour = rest / (3600 * microsPerSecond);
    rest %= 3600 * microsPerSecond;
    const long long minute = rest / (60 * microsPerSecond);
    rest %= 60 * microsPerSecond;
    const long long second = rest / microsPerSecond;
    const long long fraction = rest % microsPerSecond;

    std::string out;
    out.reserve(32);
    if (date.year >= 0 && date.year <= 9999) {
        appendPadded(out, date.year, 4);
    } else {
        // The sign is what tells parseIsoDateTime to read six year digits instead of four.
        out.push_back(date.year < 0 ? '-' : '+');
        appendPadded(out, date.year < 0 ? -date.year : date.year, 6);
    }
    out.push_back('-');
    appendPadded(out, date.month, 2);
    out.push_back('-');
    appendPadded(out, date.day, 2);
    out.push_back('T');
    appendPadded(out, hour, 2);
    out.push_back(':');
    appendPadded(out, minute, 2);
    out.push_back(':');
    appendPadded(out, second, 2);
    out.push_back('.');
    appendPadded(out, fraction / 1000, 3);
    // A fraction of 120455 is written as 120 and then 455, one of 120000 as 120 alone. The second
    // group is padded too, so 120005 does not lose its zeros.
    if (fraction % 1000 != 0) {
        appendPadded(out, fraction % 1000, 3);
    }
    out.push_back('Z');
    return out;
}

std::optional<Instant> parseIsoDateTime(std::string_view text) {
    Scanner s(text);
    long long year = 0;
    if (s.peek() == '+' || s.peek() == '-') {
        const bool negative = s.peek() == '-';
        s.take(s.peek());
        auto y = s.digits(6);
        // Year zero has no negative form, so -000000 is refused.
        if (!y || (negative && *y == 0)) {
            return std::nullopt;
        }
        year = negative ? -*y : *y;
    } else {
        auto y = s.digits(4);
        if (!y) {
            return std::nullopt;
        }
        year = *y;
    }
    if (!s.take('-')) {
        return std::nullopt;
    }
    auto month = s.digits(2);
    if (!month || !s.take('-')) {
        return std::nullopt;
    }
    auto day = s.digits(2);
    if (!day || !(s.take('T') || s.take('t') || s.take(' '))) {
        return std::nullopt;
    }
    auto hour = s.digits(2);
    if (!hour || !s.take(':')) {
        return std::nullopt;
    }
    auto minute = s.digits(2);
    if (!minute) {
        return std::nullopt;
    }
    long long second = 0;
    long long fraction = 0;
    if (s.take(':')) {
        auto sec = s.digits(2);
        if (!sec) {
            return std::nullopt;
        }
        second = *sec;
        if (s.take('.') || s.take(',')) {
            auto f = s.fractionMicros();
            if (!f) {
                return std::nullopt;
            }
            fraction = *f;
        }
    }
    // The month is tested before daysInMonth uses it as an index, so the order of these conditions
    // matters. A leap second, written as 60, is refused.
    if (*month < 1 || *month > 12 || *day < 1 ||
        *day > daysInMonth(year, static_cast<int>(*month)) || *hour > 23 || *minute > 59 ||
        second > 59) {
        return std::nullopt;
    }

    std::optional<long long> offsetMinutes;  // none: local time
    if (s.take('Z') || s.take('z')) {
        offsetMinutes = 0;
    } else if (s.peek() == '+' || s.peek() == '-') {
        const int sign = s.peek() == '-' ? -1 : 1;
        s.take(s.peek());
        auto oh = s.digits(2);
        if (!oh || *oh > 23) {
            return std::nullopt;
        }
        long long om = 0;
        // Both "+05:30" and "+0530" give 330 minutes, and "+05" alone gives 300. The sign applies
        // to the minutes as well, so "-03:30" is -210.
        if (!s.atEnd()) {
            s.take(':');
            auto m = s.digits(2);
            if (!m || *m > 59) {
                return std::nullopt;
            }
            om = *m;
        }
        offsetMinutes = sign * (*oh * 60 + om);
    }
    if (!s.atEnd()) {
        return std::nullopt;
    }

    if (offsetMinutes) {
        const long long days =
            daysFromCivil(year, static_cast<int>(*month), static_cast<int>(*day));
        // An offset says how far local time is ahead of UTC, so it is subtracted: 14:05+02:00 is
        // 12:05 UTC.
        const long long seconds =
            days * 86400 + *hour * 3600 + *minute * 60 + second - *offsetMinutes * 60;
        // Tested before the multiplication by a million, which would otherwise be where a far year
        // overflows.
        if (seconds > maxSeconds || seconds < -maxSeconds) {
            return std::nullopt;
        }
        return Instant(microseconds(seconds * microsPerSecond + fraction));
    }
    LocalDateTime local{year,
                        static_cast<int>(*month),
                        static_cast<int>(*day),
                        static_cast<int>(*hour),
                        static_cast<int>(*minute),
                        static_cast<int>(second),
                        static_cast<int>(fraction)};
    return fromLocalDateTime(local);
}

LocalDateTime toLocalDateTime(Instant when) {
    const long long micros = microsSinceEpoch(when);
    const long long seconds = floorDiv(micros, microsPerSecond);
    const int fraction = static_cast<int>(micros - seconds * microsPerSecond);
    std::tm tm{};
    if (localCalendar(static_cast<std::time_t>(seconds), tm)) {
        // The C library counts years from 1900 and months from 0.
        return {tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min,           tm.tm_sec,     fraction};
    }
    // Outside what the C library can place: show UTC rather than nothing.
    const long long days = floorDiv(seconds, 86400);
    const long long rest = seconds - days * 86400;
    const CivilDate date = civilFromDays(days);
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60),
            fraction};
}

std::optional<Instant> fromLocalDateTime(const LocalDateTime& local) {
    // Keeps the year within what an int can hold before the cast below.
    if (local.year < -100000 || local.year > 100000) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = static_cast<int>(local.year - 1900);
    // Fields are passed on without range checks, and mktime carries excess over: 30 February would
    // become a day in March. parseIsoDateTime therefore checks the day before it comes here.
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    auto seconds = fromLocalCalendar(tm);
    if (!seconds || *seconds > maxSeconds || *seconds < -maxSeconds) {
        return std::nullopt;
    }
    return Instant(
        microseconds(static_cast<long long>(*seconds) * microsPerSecond + local.microsecond));
}

std::string localMinuteText(Instant when) {
    const LocalDateTime t = toLocalDateTime(when);
    // The year is not padded here, unlike in isoUtcText.
    std::string out = std::to_string(t.year);
    out.push_back('-');
    appendPadded(out, t.month, 2);
    out.push_back('-');
    appendPadded(out, t.day, 2);
    out.push_back(' ');
    appendPadded(out, t.hour, 2);
    out.push_back(':');
    appendPadded(out, t.minute, 2);
    return out;
}

}  // namespace plotwright::storage
