#pragma once

#include <optional>

#include "puzzle/GameClock.h"

namespace kelvo::test {

class ManualClock;

// When the game's drawing timer ticks, as the runner brings its ticks
// during frames: from what the game last asked of the clock. A timer set to
// tick at the frame rate ticks one period after it was started and every
// period on; one set for one frame ticks once, at that moment, or as soon
// as a frame comes if the moment passed outside the frames.
class DrawingTimer {
public:
    explicit DrawingTimer(const ManualClock& clock) : clock(clock) {}

    // The moment of its first tick after the given one, if it ticks.
    std::optional<GameClock::Moment> nextTick(GameClock::Moment after) const;
    // The tick now due has been sent.
    void ticked();

private:
    const ManualClock& clock;
    // The one frame whose tick was sent.
    std::optional<GameClock::Moment> spentAlarm;
};

}  // namespace kelvo::test
