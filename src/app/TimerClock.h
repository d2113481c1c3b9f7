#pragma once

#include <allegro5/allegro.h>

#include "app/IClock.h"

namespace kelvo {

// The steady clock, and the play timer set to tick once when the game
// clock's next second is due. The application owns the timer.
class TimerClock final : public IClock {
public:
    explicit TimerClock(ALLEGRO_TIMER* playTimer) : timer(playTimer) {}

    GameClock::Moment now() const override { return GameClock::Moment::clock::now(); }
    void wakeAt(GameClock::Moment when) override;
    void stopWaking() override;

private:
    ALLEGRO_TIMER* timer;
};

}  // namespace kelvo
