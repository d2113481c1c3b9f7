#include "records/Records.h"

#include <algorithm>

#include "puzzle/Countdown.h"

namespace kelvo {

bool Records::add(const GameResult& game) {
    GameResult kept = game;
    kept.secondsLeft = std::clamp(game.secondsLeft, 0, static_cast<int>(Countdown::gameSeconds));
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
    if (kept.outcome != GameOutcome::Formed || (bestLeft && kept.secondsLeft <= *bestLeft)) {
        return false;
    }
    bestLeft = kept.secondsLeft;
    return true;
}

}  // namespace kelvo
