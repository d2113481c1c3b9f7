#include "records/Records.h"

#include <algorithm>

#include "puzzle/GameClock.h"

namespace kelvo {

bool Records::add(const GameResult& game) {
    GameResult kept = game;
    kept.tenthsPlayed = std::clamp(game.tenthsPlayed, 0, static_cast<int>(GameClock::gameTenths));
    finished.push_back(kept);
    if (isRightAnswer(kept.outcome)) {
        ++rightAnswers;
        ++run;
        longestRun = std::max(longestRun, run);
    } else {
        run = 0;
    }
    // Only a formed order is timed against the others: an impossible order
    // may be called at once, which would make every such call a record.
    if (kept.outcome != GameOutcome::Formed || (fastest && kept.tenthsPlayed >= *fastest)) {
        return false;
    }
    fastest = kept.tenthsPlayed;
    return true;
}

std::string Records::tenthsAsSeconds(int tenths) {
    return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
}

}  // namespace kelvo
