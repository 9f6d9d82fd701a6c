#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace plotwright::storage {

// A point in time in UTC with microsecond resolution.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// The current time, read from the system clock.
Instant systemNow();

// Microseconds since the Unix epoch.
long long microsSinceEpoch(Instant when);

// The instant in UTC as ISO 8601: 2025-03-07T14:05:09.120Z, or ...09.120455Z when the
// microseconds are not zero. Years outside 0..9999 use the expanded form +012025 / -000001 so
// that every instant can be read back.
std::string isoUtcText(Instant when);

// Reads an ISO 8601 date-time: YYYY-MM-DD (or ±YYYYYY-MM-DD), "T" or a space, hh:mm[:ss[.f…]],
// then "Z", ±hh, ±hh:mm or ±hhmm, or nothing for local time. Fractions beyond microseconds are
// cut. nullopt when the text is not such a date-time or names a day or time that does not exist.
std::optional<Instant> parseIsoDateTime(std::string_view text);

// Calendar fields of an instant in the machine's local time zone.
struct LocalDateTime {
    long long year;
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
    int microsecond;
};

// The instant as local calendar time.
LocalDateTime toLocalDateTime(Instant when);

// The local calendar time as an instant; nullopt when the C library cannot place it.
std::optional<Instant> fromLocalDateTime(const LocalDateTime& local);

// "{year}-{MM}-{DD} {hh}:{mm}" in local time: the history's display form.
std::string localMinuteText(Instant when);

}  // namespace plotwright::storage
