#pragma once

#include <chrono>
#include <optional>

#include "app/IClock.h"

namespace kelvo::test {

// A clock the test keeps: time moves only when the test moves it, and the
// play timer's alarm is only noted, for the test to send its tick when the
// time comes.
class ManualClock final : public IClock {
public:
    GameClock::Moment now() const override { return moment; }
    void wakeAt(GameClock::Moment when) override { alarm = when; }
    void stopWaking() override { alarm.reset(); }

    // Any moment will do; the game only ever measures from one to another.
    GameClock::Moment moment{std::chrono::hours(1)};
    std::optional<GameClock::Moment> alarm;
};

}  // namespace kelvo::test
