#pragma once

#include <chrono>
#include <optional>

#include "app/IClock.h"

namespace kelvo::test {

// A clock the test keeps: time moves only when the test moves it, and the
// timers' alarms and runs are only noted, for the test to send their ticks
// when the time comes.
class ManualClock final : public IClock {
public:
    GameClock::Moment now() const override { return moment; }
    void wakeAt(GameClock::Moment when) override { alarm = when; }
    void stopWaking() override { alarm.reset(); }
    void tickFrames() override {
        frames = true;
        framesFrom = moment;
        frameAlarm.reset();
    }
    void frameAt(GameClock::Moment when) override {
        frames = false;
        frameAlarm = when;
    }
    void stopFrames() override {
        frames = false;
        frameAlarm.reset();
    }
    void runAnimation(bool running) override { animation = running; }

    // Any moment will do; the game only ever measures from one to another.
    GameClock::Moment moment{std::chrono::hours(1)};
    std::optional<GameClock::Moment> alarm;
    // The drawing timer ticks at the frame rate, one period after it was
    // last started, or once at frameAt.
    bool frames = false;
    GameClock::Moment framesFrom{};
    std::optional<GameClock::Moment> frameAlarm;
    bool animation = false;
};

}  // namespace kelvo::test
