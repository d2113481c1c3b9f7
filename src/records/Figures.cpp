#include "records/Figures.h"

#include <algorithm>

namespace kelvo {

Figures::NewBests Figures::add(const GameResult& game) {
    ++games;
    if (isRightAnswer(game.outcome)) {
        ++rightAnswers;
        ++run;
        longestRun = std::max(longestRun, run);
    } else {
        run = 0;
    }
    if (game.day) {
        days.insert(game.day->daysSince1970());
    }
    // Only a formed order is timed and counted against the others: an
    // impossible order may be called at once, which would make every such
    // call a record.
    NewBests set;
    if (game.outcome != GameOutcome::Formed) {
        return set;
    }
    if (!fastest || game.tenthsPlayed < *fastest) {
        fastest = game.tenthsPlayed;
        set.time = true;
    }
    // Games kept before the moves were counted have none to compare.
    if (game.fewest) {
        const std::int32_t extra = game.moves - *game.fewest;
        if (!leastExtra || extra < *leastExtra) {
            leastExtra = extra;
            set.extraMoves = true;
        }
    }
    return set;
}

int Figures::dayStreak(const CalendarDay& today) const {
    std::int64_t day = today.daysSince1970();
    if (!days.count(day)) {
        --day;
    }
    int streak = 0;
    for (; days.count(day); --day) {
        ++streak;
    }
    return streak;
}

}  // namespace kelvo
