#pragma once

#include <allegro5/allegro.h>

#include "app/IClock.h"

namespace kelvo {

// The steady clock and the game's three timers: the play timer set to tick
// once when the game clock's next second is due, the drawing timer at the
// frame rate or once when a frame is due, and the animation timer. The
// application owns the timers.
class TimerClock final : public IClock {
public:
    TimerClock(ALLEGRO_TIMER* playTimer, ALLEGRO_TIMER* drawTimer, ALLEGRO_TIMER* animTimer, double framePeriod)
        : playTimer(playTimer), drawTimer(drawTimer), animTimer(animTimer), framePeriod(framePeriod) {}

    GameClock::Moment now() const override { return GameClock::Moment::clock::now(); }
    void wakeAt(GameClock::Moment when) override;
    void stopWaking() override;
    void tickFrames() override;
    void frameAt(GameClock::Moment when) override;
    void stopFrames() override;
    void runAnimation(bool running) override;

private:
    void tickAfter(ALLEGRO_TIMER* timer, double seconds);
    double secondsUntil(GameClock::Moment when) const;

    ALLEGRO_TIMER* playTimer;
    ALLEGRO_TIMER* drawTimer;
    ALLEGRO_TIMER* animTimer;
    double framePeriod;
};

}  // namespace kelvo
