#include "puzzle/CalendarDay.h"

#include <cctype>
#include <cstdio>

namespace kelvo {

namespace {

constexpr std::int64_t secondsPerDay = 24 * 60 * 60;

bool isLeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int32_t daysInMonth(std::int32_t year, std::int32_t month) {
    constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The digits of text from `from`, `count` of them, as a number; none where
// any is not a digit.
std::optional<std::int32_t> digits(const std::string& text, std::size_t from, std::size_t count) {
    std::int32_t value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<CalendarDay> CalendarDay::parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const std::optional<std::int32_t> year = digits(text, 0, 4);
    const std::optional<std::int32_t> month = digits(text, 5, 2);
    const std::optional<std::int32_t> day = digits(text, 8, 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) {
        return std::nullopt;
    }
    return CalendarDay{*year, *month, *day};
}

// The days since 1970 turned into a date by the proleptic Gregorian
// calendar's 400-year eras, which begin on 1 March so that a leap day ends
// its year (after Howard Hinnant's civil_from_days). The local time zone
// is never asked.
CalendarDay CalendarDay::ofSecond(std::time_t second) {
    const std::int64_t seconds = static_cast<std::int64_t>(second);
    std::int64_t days = seconds / secondsPerDay;
    if (seconds % secondsPerDay < 0) {
        --days;
    }
    const std::int64_t fromEra0 = days + 719468;
    const std::int64_t era = (fromEra0 >= 0 ? fromEra0 : fromEra0 - 146096) / 146097;
    const std::int64_t dayOfEra = fromEra0 - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return CalendarDay{static_cast<std::int32_t>(year), static_cast<std::int32_t>(month),
                       static_cast<std::int32_t>(day)};
}

// The inverse of ofSecond's eras (after Hinnant's days_from_civil).
std::int64_t CalendarDay::daysSince1970() const {
    const std::int64_t fromMarch = month <= 2 ? year - 1 : year;
    const std::int64_t era = (fromMarch >= 0 ? fromMarch : fromMarch - 399) / 400;
    const std::int64_t yearOfEra = fromMarch - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::string CalendarDay::text() const {
    char written[16];
    std::snprintf(written, sizeof written, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day));
    return written;
}

}  // namespace kelvo
