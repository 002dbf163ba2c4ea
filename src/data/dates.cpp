/*
 * Converts between calendar days with clock times and a double that counts days from the epoch.
 * Encoding turns the day into a whole number of days since 1970, shifts it to the epoch and adds
 * the time as a fraction; decoding splits the value and runs the same steps backwards. The
 * functions keep no state, and only the one that takes the current moment reads the system clock
 * and time zone.
 */
#include "dates.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace korvanta {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kSecondsPerDay = 86400.0;
// The epoch: 1899-12-30 lies this many days before 1970-01-01.
constexpr std::int64_t kEpochShift = 25569;

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count with the year before, so the leap day ends the counted year.
    // 2000-03-01 gives era 5 and day 0 of it, hence 5 * 146097 - 719468 = 11017.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; otherwise the last days of a leap year would
    // slip into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Whole days of a date-time; values no calendar holds count as the epoch.
std::int64_t wholeDays(double dateTime) {
    // The bound also keeps the cast to an integer within range.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 1e9) return 0;
    return static_cast<std::int64_t>(std::floor(dateTime));
}

}  // namespace

double FnEncodeDate(int year, int month, int day) {
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               kEpochShift);
}

double FnEncodeDate(const CivilDate& date) { return FnEncodeDate(date.year, date.month, date.day); }

double FnEncodeDateTime(const CivilMoment& moment) {
    return FnEncodeDate(moment.date) + (moment.hour * 3600 + moment.minute * 60 + moment.second) / kSecondsPerDay;
}

CivilDate FnDecodeDate(double dateTime) { return civilFromDays(wholeDays(dateTime) - kEpochShift); }

CivilMoment FnDecodeDateTime(double dateTime) {
    const double msTotal = std::isfinite(dateTime) ? std::nearbyint(dateTime * kMsPerDay) : 0.0;
    // Floor, not truncation, keeps the time positive before the epoch: -0.25 is 18:00 on
    // 1899-12-29.
    const std::int64_t days = static_cast<std::int64_t>(std::floor(msTotal / kMsPerDay));
    const std::int64_t ms = static_cast<std::int64_t>(msTotal - static_cast<double>(days) * kMsPerDay);
    const std::int64_t secs = ms / 1000;
    CivilMoment m;
    m.date = civilFromDays(days - kEpochShift);
    m.hour = static_cast<int>(secs / 3600);
    m.minute = static_cast<int>(secs / 60 % 60);
    m.second = static_cast<int>(secs % 60);
    return m;
}

double FnReplaceDay(double dateTime, const CivilDate& day) {
    // Subtracting the floor leaves a fraction from 0 up to 1, for negative values too.
    const double timeOfDay = dateTime - std::floor(dateTime);
    return FnEncodeDate(day) + timeOfDay;
}

double FnNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return FnEncodeDateTime({{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                             local.tm_hour,
                             local.tm_min,
                             local.tm_sec});
}

double FnToday() { return std::floor(FnNow()); }

}  // namespace korvanta
