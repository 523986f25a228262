#include "recovery_names.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <tuple>

namespace quelt::recovery {
namespace {

constexpr std::time_t SecondsPerDay = 24 * 60 * 60;

// The digits of a year in a name: four, or more for years past 9999, up to
// a number of years the days since the epoch still hold in seconds.
constexpr std::size_t MinYearDigits = 4;
constexpr std::size_t MaxYearDigits = 9;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar and
// back (H. Hinnant's algorithms): the names are UTC whatever the platform's
// time functions offer.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

bool Digits(const std::string& text, std::size_t from, std::size_t count, unsigned& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

// `time` (UTC) through `format`, which takes year, month, day, hour, minute
// and second in that order.
std::string FormatUtc(std::time_t time, const char* format) {
    std::int64_t days = time / SecondsPerDay;
    std::int64_t seconds = time % SecondsPerDay;
    if (seconds < 0) {
        seconds += SecondsPerDay;
        --days;
    }
    const Civil date = CivilFromDays(days);
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<long long>(date.year), date.month, date.day,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

}  // namespace

std::string FormatName(const SnapshotName& name) {
    char counter[16];
    std::snprintf(counter, sizeof counter, "%03u", name.counter);
    return FormatUtc(name.time, "%04lld%02u%02uT%02d%02d%02dZ-") + counter + "-" + name.run + ".map";
}

std::string FormatTime(std::time_t time) { return FormatUtc(time, "%04lld-%02u-%02u %02d:%02d:%02d UTC"); }

std::optional<SnapshotName> ParseName(const std::string& fileName) {
    // 20261223T234512Z-000-4d2f1a9c.map: the year's digits, then a fixed tail.
    constexpr std::size_t Tail = 17 + RunIdLength + 4;  // "1223T234512Z-000-" + run + ".map"
    if (fileName.size() < MinYearDigits + Tail || fileName.size() > MaxYearDigits + Tail) return std::nullopt;
    const std::size_t y = fileName.size() - Tail;  // where the month starts
    const std::size_t runAt = y + 17;
    unsigned year, month, day, hour, minute, second, counter;
    if (!Digits(fileName, 0, y, year) || !Digits(fileName, y, 2, month) || !Digits(fileName, y + 2, 2, day) ||
        fileName[y + 4] != 'T' || !Digits(fileName, y + 5, 2, hour) || !Digits(fileName, y + 7, 2, minute) ||
        !Digits(fileName, y + 9, 2, second) || fileName.compare(y + 11, 2, "Z-") != 0 ||
        !Digits(fileName, y + 13, 3, counter) || fileName[y + 16] != '-' ||
        fileName.compare(runAt + RunIdLength, 4, ".map") != 0)
        return std::nullopt;
    SnapshotName name;
    name.run = fileName.substr(runAt, RunIdLength);
    for (const char c : name.run)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    name.time =
        static_cast<std::time_t>(DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second);
    name.counter = counter;
    // A day the month does not have (20260230) would come back as another,
    // and a five-digit year with a leading zero as a four-digit one.
    if (FormatName(name) != fileName) return std::nullopt;
    return name;
}

bool NamedBefore(const SnapshotName& a, const SnapshotName& b) {
    return std::tie(a.time, a.counter, a.run) < std::tie(b.time, b.counter, b.run);
}

std::string NewRunId() {
    std::random_device random;
    const auto id = static_cast<std::uint32_t>(random());
    char text[RunIdLength + 1];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    return text;
}

}  // namespace quelt::recovery
