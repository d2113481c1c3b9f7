#pragma once

#include "puzzle/GameClock.h"

namespace kelvo {

// The time games are played by, and the loop's alarm for the moment the
// game clock next shows another second. The game reads the steady clock and
// sets its play timer; a test keeps the time itself and sends the ticks.
class IClock {
public:
    virtual ~IClock() = default;

    virtual GameClock::Moment now() const = 0;
    // The play timer ticks at about that moment; a later call replaces it.
    virtual void wakeAt(GameClock::Moment when) = 0;
    virtual void stopWaking() = 0;
};

}  // namespace kelvo
