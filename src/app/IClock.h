#pragma once

#include "puzzle/GameClock.h"

namespace kelvo {

// The time games are played by, and the loop's timers: the play timer's
// alarm for the moment the game clock next shows another second, and the
// drawing and animation timers, which tick only while something needs them.
// The game reads the steady clock and runs its timers; a test keeps the time
// itself and sends the ticks.
class IClock {
public:
    virtual ~IClock() = default;

    virtual GameClock::Moment now() const = 0;
    // The play timer ticks at about that moment; a later call replaces it.
    virtual void wakeAt(GameClock::Moment when) = 0;
    virtual void stopWaking() = 0;

    // The drawing timer ticks at the frame rate from now on,
    virtual void tickFrames() = 0;
    // or once at about the given moment,
    virtual void frameAt(GameClock::Moment when) = 0;
    // or not at all.
    virtual void stopFrames() = 0;
    // The animation timer ticks at its rate, its first tick one period on, or stands.
    virtual void runAnimation(bool running) = 0;
};

}  // namespace kelvo
