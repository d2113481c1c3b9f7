#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/CalendarDay.h"
#include "puzzle/Level.h"

namespace kelvo {

// The order of the day: one wanted order for each level on each day, the
// same on every machine and in every version of the game. The day's date
// and the level's key seed the game's own generator, so nothing depends on
// a library's random numbers. A balanced level's day is formable or not
// with one chance in two, then any order of that kind alike; the classic's
// day is any of its orders alike.
class DayOrder {
public:
    static std::vector<std::int32_t> of(const CalendarDay& day, const Level& level);
};

}  // namespace kelvo
