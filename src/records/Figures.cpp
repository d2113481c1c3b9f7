#include "records/Figures.h"

#include <algorithm>

namespace kelvo {

bool Figures::add(const GameResult& game) {
    ++games;
    if (isRightAnswer(game.outcome)) {
        ++rightAnswers;
        ++run;
        longestRun = std::max(longestRun, run);
    } else {
        run = 0;
    }
    // Only a formed order is timed against the others: an impossible order
    // may be called at once, which would make every such call a record.
    if (game.outcome != GameOutcome::Formed || (fastest && game.tenthsPlayed >= *fastest)) {
        return false;
    }
    fastest = game.tenthsPlayed;
    return true;
}

}  // namespace kelvo
