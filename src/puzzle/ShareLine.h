#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/CalendarDay.h"
#include "puzzle/GameOutcome.h"

namespace kelvo {

// The line a player shares after a game of the day, such as
// "Movra 2027-01-04 · Seven wagons · ✔ 41.3 s · 52 moves (fewest 44)".
// It tells how the game went and names no wagon and no order, so that it
// gives nothing away to those who have not yet played the day.
class ShareLine {
public:
    struct Facts {
        // The day whose order was played; none for an order given to practise.
        std::optional<CalendarDay> day;
        std::string levelName;
        GameOutcome outcome = GameOutcome::Left;
        int tenthsPlayed = 0;
        std::int32_t moves = 0;
        // Known when the order was formed.
        std::optional<std::int32_t> fewest;
    };

    // The line, or none for a game left unfinished, which has nothing to tell.
    static std::optional<std::string> of(const Facts& facts);
};

}  // namespace kelvo
