/*
 * Works out the next drawing tick from what the clock was last asked for, and remembers a sent
 * one-frame alarm so it ticks once.
 */
#include "fuzz/DrawingTimer.h"

#include <algorithm>

#include "fuzz/Step.h"
#include "support/ManualClock.h"

namespace kelvo::test {

std::optional<GameClock::Moment> DrawingTimer::nextTick(GameClock::Moment after) const {
    if (clock.frames) {
        const GameClock::Span period = Step::tickTime();
        // Always later than the given moment: with period 20 from 100, 140 gives 160.
        return clock.framesFrom + ((after - clock.framesFrom) / period + 1) * period;
    }
    if (clock.frameAlarm && clock.frameAlarm != spentAlarm) {
        return std::max(*clock.frameAlarm, after);
    }
    return std::nullopt;
}

void DrawingTimer::ticked() {
    if (!clock.frames) {
        spentAlarm = clock.frameAlarm;
    }
}

}  // namespace kelvo::test
