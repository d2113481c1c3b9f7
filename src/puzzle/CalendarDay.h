#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace kelvo {

// A day of the calendar, as the world's clocks share it: the date in UTC,
// so that a day begins at the same moment on every machine whatever its
// time zone.
struct CalendarDay {
    std::int32_t year = 1970;
    std::int32_t month = 1;
    std::int32_t day = 1;

    // A real date written YYYY-MM-DD, or none.
    static std::optional<CalendarDay> parse(const std::string& text);
    // The UTC date of a second since 1970 began.
    static CalendarDay ofSecond(std::time_t second);
    // YYYY-MM-DD.
    std::string text() const;
    // The days from 1 January 1970 to this one, so that days a week apart
    // are 7 apart across months and years.
    std::int64_t daysSince1970() const;

    bool operator==(const CalendarDay& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
    bool operator!=(const CalendarDay& other) const { return !(*this == other); }
};

}  // namespace kelvo
